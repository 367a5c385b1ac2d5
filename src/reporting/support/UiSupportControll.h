#pragma once
// The support entry: opens the mail app with a support request addressed to us, its body naming the
// device and the game's version so that a reply can be to the point; then reports the click.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "reporting/ReportingSettings.h"

namespace Vantu::Keyfall {

class UiSupportControll : public Platform::Behaviour {
public:
    std::string email_string = ReportingSettings::supportAddress;  // from the configuration
    std::vector<std::string> email_string_array;
    std::string subject_string = "MUVRA - Customer Support Ticket";
    std::string body_string;

    void sendEMailToSingleRecipient();
    void sendEMailToMultypleRecipient();

    // "mailto:" + recipients + "?subject=" + escaped subject + "&body=" + escaped body.
    static std::string MailAddress(const std::string& recipients, const std::string& subject,
                                   const std::string& body);
    // URL escaping with "%20" for spaces, as mail apps read them.
    static std::string EscapeMailText(const std::string& text);

protected:
    void Awake() override;

private:
    void SendEmail(const std::string& recipients);
};

}  // namespace Vantu::Keyfall
