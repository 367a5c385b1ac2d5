/*
 * Builds a mailto address from the support recipients, a subject and a prepared body, opens it,
 * and then logs the click with the device's details. Awake has to come before a send, because it
 * is what fills body_string; both public send methods end in SendEmail.
 */
#include "reporting/support/UiSupportControll.h"

#include "platform/core/World.h"
#include "platform/net/UrlEscape.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/UrlOpener.h"
#include "reporting/analytics/AnalyticsHelper.h"

using namespace Platform;

namespace Vantu::Keyfall {

void UiSupportControll::Awake() {
    const DeviceInfo& device = world().Service<DeviceInfo>();
    body_string = "Type your message ... \r\n \r\n \r\n \r\n  Device ID : " + device.uniqueIdentifier +
                  "\r\n  Device Name :" + device.name + "\r\n  Device Model : " + device.model +
                  "\r\n  Device OS : " + device.operatingSystem +
                  "\r\n  OS Version : " + device.operatingSystemFamily + "\r\n  App Version Name : v" +
                  device.appVersion;
}

// EscapeURL writes a space as "+", so "a + b" is "a+%2B+b" after it and "a%20%2B%20b" at the end.
std::string UiSupportControll::EscapeMailText(const std::string& text) {
    // A "+" of the text itself is already "%2B" here, so only the spaces turn into "%20".
    std::string escaped = EscapeURL(text);
    std::string out;
    // Each space grows by two characters, so the extra half is enough while at most a quarter of
    // them are spaces.
    out.reserve(escaped.size() + escaped.size() / 2);
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string UiSupportControll::MailAddress(const std::string& recipients, const std::string& subject,
                                           const std::string& body) {
    // Recipients go in as given, which keeps the commas between several addresses as separators.
    return "mailto:" + recipients + "?subject=" + EscapeMailText(subject) + "&body=" + EscapeMailText(body);
}

void UiSupportControll::sendEMailToSingleRecipient() {
    SendEmail(email_string);
}

void UiSupportControll::sendEMailToMultypleRecipient() {
    std::string recipients;
    for (const auto& address : email_string_array) recipients += address + ",";
    SendEmail(recipients);
}

void UiSupportControll::SendEmail(const std::string& recipients) {
    UrlOpener::Get().OpenURL(MailAddress(recipients, subject_string, body_string));
    const DeviceInfo& device = world().Service<DeviceInfo>();
    // Counts the click, not a sent mail: nothing here tells whether the player went on to send it.
    Vantu::Utils::AnalyticsHelper::Instance().LogSupportClick(device.uniqueIdentifier, device.name,
                                                              device.model, device.operatingSystem);
}

}  // namespace Vantu::Keyfall
