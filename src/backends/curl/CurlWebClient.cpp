/*
 * Runs web transfers on one curl multi handle without threads of its own. Get builds a Request
 * around an easy handle, attaches it and returns at once; bytes move only while Poll runs, when
 * curl calls the Request's static callbacks. Poll then turns curl's finished messages into results
 * and detaches requests that are done. `active_` shares ownership with the caller, so a Request
 * outlives its attachment to the multi handle.
 */
#include "backends/curl/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/Log.h"

namespace Backends {
namespace {
// Words for the error text Complete builds from the status code alone. A code outside the list
// still gets a text: 418 becomes "HTTP/1.1 418 Error".
const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Error";
    }
}
}  // namespace

// One transfer and its easy handle. Curl keeps raw pointers to this object and its error buffer,
// so it must stay at one address until the handle is cleaned up.
class CurlWebClient::Request : public Platform::WebRequest {
public:
    Request(const std::string& url, const Platform::WebRequestOptions& options) {
        url_ = url;
        easy = curl_easy_init();
        errorBuffer[0] = 0;
        // Leaves `easy` null, which Get tests before anything is attached.
        if (!easy) return;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Curl leaves the progress callback uncalled unless this is switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Request::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A file URL works only when asked for directly; a server cannot redirect a request to a
        // local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals, which do not suit a program with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Muvra/0.1");
        maxBytes = options.maxBytes;
        // An announced length over the limit fails before any byte is taken.
        if (maxBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        // No connect time-out of curl's own (its default is minutes): a connection that does not come
        // is a stall, and the caller's stall clock ends it with the same words as any other stall.
    }
    ~Request() override {
        if (easy) curl_easy_cleanup(easy);
    }

    // Marks the request done at once, while the easy handle stays attached until a later Poll or
    // the client's destructor. Until then the callbacks see `aborted` and stop the transfer. A
    // request that is already done keeps its result.
    void Abort() override {
        if (done_) return;
        aborted = true;
        Finish("Request aborted");
    }

    // An empty error means success, and only then does progress reach 1.
    void Finish(std::string error) {
        done_ = true;
        error_ = std::move(error);
        if (error_.empty()) progress_ = 1;
    }

    void Complete(CURLcode result) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        statusCode_ = code;
        // Tested first, because a body cut off by OnBody reaches here as curl's write error and
        // would otherwise be reported as that.
        if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            data_.clear();
            data_.shrink_to_fit();
            Finish(Platform::TooLargeError(maxBytes));
        } else if (result != CURLE_OK) {
            Finish(errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result)));
        } else if (code >= 400) {
            Finish("HTTP/1.1 " + std::to_string(code) + " " + ReasonPhrase(code));
        } else {
            // Codes below 400 succeed, including the 0 that a file URL leaves.
            Finish({});
        }
    }

    // Returning fewer bytes than were offered makes curl fail the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* r = static_cast<Request*>(self);
        if (r->aborted) return 0;
        // A body with no length (or a wrong one) that goes on and on is cut at the limit.
        if (r->maxBytes > 0 && size * count > r->maxBytes - r->data_.size()) {
            r->tooLarge = true;
            return 0;
        }
        r->data_.insert(r->data_.end(), data, data + size * count);
        return size * count;
    }

    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* r = static_cast<Request*>(self);
        // A non-zero return makes curl abort the transfer.
        if (r->aborted) return 1;
        // Never 1 before the transfer is done: "done" is what a full bar means to the caller.
        if (total > 0) r->progress_ = std::min(0.999f, static_cast<float>(static_cast<double>(now) / total));
        return 0;
    }

    CURL* easy = nullptr;
    bool aborted = false;
    bool tooLarge = false;
    size_t maxBytes = 0;
    char errorBuffer[CURL_ERROR_SIZE];
};

CurlWebClient::CurlWebClient() {
    // Curl's global set-up runs once per process, however many clients are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlWebClient::~CurlWebClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& r : active_) {
        // Each handle is detached before its Request can be freed and before the multi handle
        // goes. Callers still holding an unfinished request see it end as aborted.
        curl_multi_remove_handle(multi, r->easy);
        r->Abort();
    }
    active_.clear();
    if (multi) curl_multi_cleanup(multi);
}

std::shared_ptr<Platform::WebRequest> CurlWebClient::Get(const std::string& url,
                                                         const Platform::WebRequestOptions& options) {
    auto request = std::make_shared<Request>(url, options);
    auto* multi = static_cast<CURLM*>(multi_);
    if (!request->easy || !multi || curl_multi_add_handle(multi, request->easy) != CURLM_OK) {
        // A failed start returns a finished request with an error, not null, so callers handle it
        // like any failed transfer.
        request->Finish("Could not start the request");
        return request;
    }
    active_.push_back(request);
    return request;
}

void CurlWebClient::Poll(int milliseconds) {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi || active_.empty()) return;
    if (milliseconds > 0) curl_multi_poll(multi, nullptr, 0, milliseconds, nullptr);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    // Handles are not removed inside this loop, since removing one invalidates its message.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Request* r = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &r);
        // An aborted request may still have a message queued; skipping it keeps the abort error.
        if (r && !r->isDone()) r->Complete(message->data.result);
    }
    // Finished and aborted transfers leave the multi handle; the caller keeps the result.
    auto finished =
        std::stable_partition(active_.begin(), active_.end(), [](auto& r) { return !r->isDone(); });
    // Must precede the erase, which may drop the last reference and clean up the easy handle.
    for (auto it = finished; it != active_.end(); ++it) curl_multi_remove_handle(multi, (*it)->easy);
    active_.erase(finished, active_.end());
}

}  // namespace Backends
