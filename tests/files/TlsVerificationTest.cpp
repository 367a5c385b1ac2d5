// TLS peers are verified: a server on loopback with a self-signed certificate is refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "files/DownloadFixture.h"

namespace MuvraTest {
namespace {

// Accepts TLS handshakes on 127.0.0.1 with a certificate nobody trusts.
class SelfSignedTlsServer {
public:
    // Makes the key and certificate, then the listening socket, and starts the thread last,
    // because Serve uses both ctx_ and listener_ from its first round.
    SelfSignedTlsServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from now for 3600 seconds, so the dates give the client no reason to refuse it.
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        // This pointer refers to the name inside the certificate: the entry added below changes
        // cert_ directly, and the name is not freed separately.
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject, signed with the certificate's own key, is what makes it
        // self-signed. Signing comes after the other fields because the signature covers them.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);

        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays 0 from the initialiser, so the kernel picks a free one and getsockname
        // reads it back.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread must be joined before anything is released, since Serve may still be using the
    // listener and the context.
    ~SelfSignedTlsServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    int port() const { return port_; }

private:
    void Serve() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // Waiting at most 20 ms lets the loop look at stopping_ again even when no client
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, fd);
            SSL_accept(ssl);  // the client gives up on the certificate
            // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it and
            // the close below is needed.
            SSL_free(ssl);
            ::close(fd);
        }
    }
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

using TlsVerification = DownloadTest;

TEST_F(TlsVerification, ASelfSignedServerIsRefused) {
    SelfSignedTlsServer tls;
    Outcome o;
    downloader().DownloadAsset("https://127.0.0.1:" + std::to_string(tls.port()) + "/version.txt", nullptr,
                               o.Fail(), o.Finished(), 15);
    ASSERT_TRUE(Pump([&] { return o.Ended(); }));
    ASSERT_EQ(o.failures.size(), 1u);
    // The text tells a refused certificate from other failures, such as a connection that was not
    // made.
    EXPECT_NE(o.failures[0].find("SSL certificate problem"), std::string::npos) << o.failures[0];
    EXPECT_FALSE(o.finished);
}

}  // namespace
}  // namespace MuvraTest
