// The support mail: the body names the device, the address escapes spaces as "%20" and line breaks as
// percent codes, and a click opens the mail app and is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/local/LocalMobileAnalytics.h"
#include "platform/Json.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIInput.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "reporting/support/UiSupportControll.h"
#include "scenes/SupportEntryScene.h"
#include "sharing/ShareTestSupport.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;
using Vantu::Keyfall::UiSupportControll;

namespace {

// Tests the support mail in growing steps: the escaping of a single text, the whole mailto
// address, and then the component in a world whose address opener records instead of opening. The
// fixture fills in DeviceInfo before adding the component, since the mail body is put together
// from it, and points the AnalyticsHelper instance at a local file. Sending then leaves two traces
// to compare, the recorded address and a line of JSON in that file.
struct EscapeCase {
    const char* description;
    const char* text;
    const char* escaped;
};

class MailEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(MailEscaping, EscapesForTheMailApp) {
    EXPECT_EQ(UiSupportControll::EscapeMailText(GetParam().text), GetParam().escaped);
}

// Escaping works byte by byte: "\r" gives %0D and "\n" gives %0A, so a lone "\n" is not widened to
// a pair, and the two UTF-8 bytes of the accented letter give two codes. A literal plus has to
// become %2B, or a reader that takes "+" for a space would change the text. The last argument
// turns each description into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailEscaping,
    testing::Values(EscapeCase{"spaces become percent twenty", "MUVRA - Customer Support Ticket",
                               "MUVRA%20-%20Customer%20Support%20Ticket"},
                    EscapeCase{"line breaks are percent codes", "a\r\nb\nc", "a%0D%0Ab%0Ac"},
                    EscapeCase{"a plus of the text is not taken for a space", "1+1 = 2", "1%2B1%20%3D%202"},
                    EscapeCase{"address characters are escaped", "a&b?c=d#e", "a%26b%3Fc%3Dd%23e"},
                    EscapeCase{"letters beyond ascii by their bytes", "caf\xc3\xa9", "caf%C3%A9"}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.description); });

TEST(MailAddress, SubjectWithSpacesAndLineBreaks) {
    // Subject and body are escaped, while the recipient goes in unchanged and keeps its "@".
    EXPECT_EQ(UiSupportControll::MailAddress("help@muvra.example", "Ticket for\r\nmy account", "Hi there"),
              "mailto:help@muvra.example?subject=Ticket%20for%0D%0Amy%20account&body=Hi%20there");
}

class SupportMail : public MuvraTest::HeadlessTest {
protected:
    // The device fields have to be set before the component is added: the body test reads
    // body_string straight afterwards and expects these values in it.
    void SetUp() override {
        DeviceInfo& device = world().Service<DeviceInfo>();
        device.uniqueIdentifier = "dev-42";
        device.name = "desk";
        device.model = "x86_64";
        device.operatingSystem = "Linux 6.1";
        device.operatingSystemFamily = "Linux";
        device.appVersion = "0.1.0";
        UrlOpener::Install(urls);
        // The first two services stay null, so the click event is looked for in the local file
        // alone.
        Vantu::Utils::AnalyticsHelper::Instance().SetServices(nullptr, nullptr, &mobile);
        support = &world().CreateObject("support").AddComponent<UiSupportControll>();
    }
    // AnalyticsHelper is a shared instance that holds the address of this fixture's `mobile`; it
    // is cleared before that member is destroyed.
    void TearDown() override {
        Vantu::Utils::AnalyticsHelper::Instance().SetServices(nullptr, nullptr, nullptr);
    }

    // Must stay above `mobile`, which is constructed from its path and, by reverse order of
    // destruction, goes before the folder does.
    MuvraTest::TempDirectory dir;
    LocalMobileAnalytics mobile{dir.path()};
    std::shared_ptr<MuvraTest::RecordingUrlOpener> urls = std::make_shared<MuvraTest::RecordingUrlOpener>();
    UiSupportControll* support = nullptr;
};

TEST_F(SupportMail, TheBodyNamesTheDevice) {
    // Spacing is compared exactly, including the four blank lines left for the user's message. The
    // version gets a "v" in front: 0.1.0 becomes v0.1.0.
    EXPECT_EQ(
        support->body_string,
        "Type your message ... \r\n \r\n \r\n \r\n  Device ID : dev-42\r\n  Device Name :desk\r\n  Device "
        "Model : x86_64\r\n  Device OS : Linux 6.1\r\n  OS Version : Linux\r\n  App Version Name : v0.1.0");
}

TEST_F(SupportMail, SendingOpensTheMailAppAndReportsTheClick) {
    // Changing the body after the component was set up shows that the address is put together at
    // the moment of sending.
    support->body_string = "Hello\r\nthere";
    support->sendEMailToSingleRecipient();
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0],
              "mailto:support@muvra.example?subject=MUVRA%20-%20Customer%20Support%20Ticket"
              "&body=Hello%0D%0Athere");

    mobile.Flush();  // the analytics file is written off the frame loop
    std::ifstream in(mobile.path());
    std::string line;
    // Events are stored as one JSON object per line, and the click is the first one in this test's
    // fresh folder.
    ASSERT_TRUE(std::getline(in, line));
    auto event = Json::Parse(line);
    ASSERT_TRUE(event.has_value()) << line;
    EXPECT_EQ((*event)["event"].get<std::string>(), "click_on_support");
    // Searches the raw line, so the test does not depend on which field carries the identifier or
    // the system's name.
    EXPECT_NE(line.find("dev-42"), std::string::npos) << line;
    EXPECT_NE(line.find("Linux 6.1"), std::string::npos) << line;
    EXPECT_EQ(line.find("x86_64"), std::string::npos) << "the model is not reported: " << line;
}

TEST_F(SupportMail, SeveralRecipientsEachEndInAComma) {
    support->email_string_array = {"a@muvra.example", "b@muvra.example"};
    support->sendEMailToMultypleRecipient();
    // Both recipients go into a single address, so the mail app is opened once.
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_TRUE(urls->opened[0].starts_with("mailto:a@muvra.example,b@muvra.example,?subject="))
        << urls->opened[0];
}

TEST_F(SupportMail, TheSettingsEntryOpensTheMailApp) {
    world().Service<UIInput>();
    auto& settings = UICanvas::Create(world(), "settings");
    // From here the mail is sent through the button of the settings entry, not by a direct call as
    // in the tests above.
    SupportEntryRefs entry = SupportEntryScene::Build(settings);
    host.Step();
    ASSERT_TRUE(host.TapObject("btnSupport", &UICanvas::UICamera(world())));
    // The tap needs two frames, a press and a release, before the click counts.
    host.Step(2);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_TRUE(urls->opened[0].starts_with("mailto:support@muvra.example?subject=MUVRA%20-%20Customer"))
        << urls->opened[0];
    // The same body as above in escaped form: spaces are %20 and the colon is %3A.
    EXPECT_NE(urls->opened[0].find("Device%20ID%20%3A%20dev-42"), std::string::npos) << urls->opened[0];
    EXPECT_EQ(entry.button->clickCount(), 1);
}

}  // namespace
