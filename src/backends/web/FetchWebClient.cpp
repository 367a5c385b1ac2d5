/*
 * Runs GET requests through Emscripten's fetch and hands the game a WebRequest that the browser's
 * callbacks fill in. Get creates two objects: the request, owned by the caller, and a Flight,
 * owned by the client's flights_ map and reached by the callbacks through userData. The flight
 * refers to the request weakly and the request to the flight by a bare pointer, so that pointer
 * must be cleared before the flight goes. End settles the request, closes the fetch and has the
 * client forget the flight.
 */
#include "backends/web/FetchWebClient.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace Platform {

namespace {
class FetchRequest : public WebRequest {
public:
    explicit FetchRequest(std::string url) { url_ = std::move(url); }
    void Abort() override;
    void Finish(long status, std::string error) {
        statusCode_ = status;
        error_ = std::move(error);
        progress_ = 1;
        done_ = true;
    }
    void Progress(float p) { progress_ = p; }
    std::vector<uint8_t>& bytes() { return data_; }
    FetchWebClient::Flight* flight = nullptr;
};
}  // namespace

// One request in the air: what the browser's callbacks reach. It outlives the game's handle, so an
// answer to a request the game let go of lands nowhere.
struct FetchWebClient::Flight {
    FetchWebClient* client = nullptr;
    std::weak_ptr<FetchRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    size_t maxBytes = 0;

    static Flight* Of(emscripten_fetch_t* f) { return static_cast<Flight*>(f->userData); }
    void End(emscripten_fetch_t* f, bool ok) {
        if (auto r = request.lock()) {
            r->flight = nullptr;
            const long status = f->status;
            if (ok && status >= 200 && status < 300) {
                // A limit of 0 means no limit, and a body exactly at the limit passes. The check
                // is repeated here because the progress callback can judge only downloads whose
                // total size is known.
                if (maxBytes && f->numBytes > maxBytes) {
                    r->Finish(status, TooLargeError(maxBytes));
                } else {
                    // The body is copied because closing the fetch below frees its buffer.
                    r->bytes().assign(reinterpret_cast<const uint8_t*>(f->data),
                                      reinterpret_cast<const uint8_t*>(f->data) + f->numBytes);
                    r->Finish(status, {});
                }
            } else if (status == 0) {
                r->Finish(0, "Could not reach " + r->url());
            } else {
                r->Finish(status, "HTTP " + std::to_string(status) + " for " + r->url());
            }
        }
        emscripten_fetch_close(f);
        fetch = nullptr;
        if (client) client->Forget(this);  // last: this may go with it
    }
};

void FetchRequest::Abort() {
    if (done_) return;
    if (flight && flight->fetch) {
        emscripten_fetch_t* f = flight->fetch;
        flight->fetch = nullptr;
        flight->request.reset();
        emscripten_fetch_close(f);  // cancels: no callback follows
        if (flight->client) flight->client->Forget(flight);
    }
    flight = nullptr;
    Finish(0, "Aborted");
}

FetchWebClient::FetchWebClient() = default;

FetchWebClient::~FetchWebClient() {
    for (auto& [key, flight] : flights_) {
        // Clearing the client first keeps End from calling Forget on a map that is being walked.
        flight->client = nullptr;
        if (flight->fetch) emscripten_fetch_close(flight->fetch);
    }
}

int FetchWebClient::activeCount() const {
    return static_cast<int>(flights_.size());
}

std::shared_ptr<WebRequest> FetchWebClient::Get(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<FetchRequest>(url);
    auto flight = std::make_shared<Flight>();
    flight->client = this;
    flight->request = request;
    flight->maxBytes = options.maxBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = flight.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { Flight::Of(f)->End(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Flight::Of(f)->End(f, false); };
    attr.onprogress = [](emscripten_fetch_t* f) {
        auto* flight = Flight::Of(f);
        auto r = flight->request.lock();
        if (!r) return;
        // The total is 0 while the size is unknown; progress then stays put until Finish sets it
        // to 1.
        if (f->totalBytes > 0) r->Progress(static_cast<float>(f->dataOffset + f->numBytes) / f->totalBytes);
        // A download past its limit is stopped as soon as it is known to be.
        if (flight->maxBytes && f->totalBytes > flight->maxBytes) {
            // The request is settled here and the weak link dropped, so a later End finds no
            // request and cannot replace this error.
            r->flight = nullptr;
            r->Finish(0, TooLargeError(flight->maxBytes));
            flight->request.reset();
        }
    };
    // Both links are set before the fetch starts. userData is a bare pointer, and the map's entry
    // keeps the flight alive after this method returns.
    request->flight = flight.get();
    flights_[flight.get()] = flight;
    flight->fetch = emscripten_fetch(&attr, url.c_str());
    return request;
}

}  // namespace Platform
