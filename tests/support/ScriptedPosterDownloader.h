#pragma once
// Poster downloads answered from memory when the test says so: Answer() plays the part of the later
// frame in which a real download finishes. Png() makes the header of a picture of a given size.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/posters/PosterDownloader.h"

namespace MuvraTest {

// The signature and header chunk of a PNG file: enough for its size to be read.
inline std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

class ScriptedPosterDownloader : public Vantu::Keyfall::PosterDownloader {
public:
    struct Request {
        std::string url;
        int version;
        bool hideRealFileName;
        float timeout;
        FailCallback fail;
        FinishedCallback finished;
    };
    void DownloadAndCacheAsset(const std::string& url, int version, FailCallback fail,
                               FinishedCallback finished, bool hideRealFileName, float timeout) override {
        requests.push_back({url, version, hideRealFileName, timeout, std::move(fail), std::move(finished)});
        pending.push_back(requests.size() - 1);
    }
    void Answer() {
        auto due = std::move(pending);
        pending.clear();
        for (size_t i : due) {
            auto& r = requests[i];
            auto it = files.find(r.url);
            if (it == files.end())
                r.fail("HTTP/1.1 404 Not Found");
            else
                r.finished(it->second);
        }
    }
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<Request> requests;
    std::vector<size_t> pending;
};

}  // namespace MuvraTest
