#pragma once
// Hands an address to the system: the browser for http(s), the mail app for mailto:, the messages app
// for sms:. Other schemes are refused, so text from outside (a remote setting, a song record) cannot
// make the device open files or launch arbitrary handlers.
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the system took it.
    bool OpenURL(std::string_view url);
    static bool IsAllowed(std::string_view url);

    // The installed opener (one that only logs until a backend installs its own).
    static UrlOpener& Get();
    static void Install(std::shared_ptr<UrlOpener> opener);

protected:
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace Platform
