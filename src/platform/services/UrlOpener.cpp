/*
 * Filters addresses by scheme and control characters before they reach the installed opener.
 * OpenURL runs IsAllowed first and only then calls the protected Open that a backend overrides;
 * until one is installed, Open logs the address and returns false.
 */
#include "platform/services/UrlOpener.h"

#include <cctype>

#include "platform/Log.h"

namespace Platform {
namespace {

class LoggingUrlOpener : public UrlOpener {
protected:
    bool Open(const std::string& url) override {
        Log::Info("No system to open " + url);
        return false;
    }
};

std::shared_ptr<UrlOpener>& Slot() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<LoggingUrlOpener>();
    return opener;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view scheme : {"http://", "https://", "mailto:", "sms:"})
        if (lower.starts_with(scheme)) {
            // Control characters never belong in an address handed to another program.
            for (char c : url)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            // A bare scheme is refused: "sms:" has 4 characters, so such an address needs at least
            // 5.
            return url.size() > scheme.size();
        }
    return false;
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refused to open an address of an unknown kind: " + std::string(url.substr(0, 64)));
        return false;
    }
    return Open(std::string(url));
}

UrlOpener& UrlOpener::Get() {
    return *Slot();
}

void UrlOpener::Install(std::shared_ptr<UrlOpener> opener) {
    if (opener) Slot() = std::move(opener);
}

}  // namespace Platform
