#pragma once
// What the sharing tests share: an address opener that keeps what it was given.
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace MuvraTest {

class RecordingUrlOpener : public Platform::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

}  // namespace MuvraTest
