// The store pages, the support address and the push topic come from the game configuration: what it
// sets reaches the share message, the support mail and the push subscription; what it leaves empty
// keeps the services' own values.
#include <gtest/gtest.h>

#include "core/game/GameConfigModel.h"
#include "core/game/GameManager.h"
#include "platform/core/GameObject.h"
#include "reporting/ReportingSettings.h"
#include "reporting/push/FirebaseCloudMessaging.h"
#include "reporting/sharing/NewShareManager.h"
#include "reporting/support/UiSupportControll.h"
#include "support/HeadlessFixture.h"

namespace {

using Vantu::Keyfall::GameConfigModel;
using Vantu::Keyfall::GameManager;
using Vantu::Keyfall::ReportingSettings;

// Checks how reporting values travel: a GameConfigModel goes through
// GameManager::ApplyReportingSettings into the static fields of ReportingSettings, and services
// created later take their own members from there. Static fields outlive a single test, so the
// fixture copies them into `saved` while it is being constructed and TearDown writes the copies
// back. The tests feed a filled configuration, an empty one and the one loaded from local data,
// and compare the statics or the service members with what went in.
class ReportingSettingsTest : public MuvraTest::HeadlessTest {
protected:
    void TearDown() override {
        ReportingSettings::androidStoreUrl = saved.android;
        ReportingSettings::iosStoreUrl = saved.ios;
        ReportingSettings::supportAddress = saved.support;
        ReportingSettings::pushTopic = saved.topic;
    }
    // gtest builds a new fixture object per test, so these initialisers read the static fields
    // before the test body can change them. The second test also uses the copy as its expected
    // values.
    struct Saved {
        std::string android = ReportingSettings::androidStoreUrl;
        std::string ios = ReportingSettings::iosStoreUrl;
        std::string support = ReportingSettings::supportAddress;
        std::string topic = ReportingSettings::pushTopic;
    } saved;
};

TEST_F(ReportingSettingsTest, TheConfigurationsValuesReachTheServicesMadeAfterIt) {
    GameConfigModel config;
    config.androidStoreURL = "https://store.example/a";
    config.iosStoreURL = "https://store.example/i";
    config.supportEmail = "help@store.example";
    config.pushTopic = "everyone";
    // Has to run before the components are added below: the expectations are about services made
    // after the settings were applied.
    GameManager::ApplyReportingSettings(config);

    auto& o = world().CreateObject("services");
    o.SetActive(false);  // no registration, no panel: only the values are read
    auto& share = o.AddComponent<Vantu::Keyfall::NewShareManager>();
    auto& support = o.AddComponent<Vantu::Keyfall::UiSupportControll>();
    auto& push = o.AddComponent<Vantu::Keyfall::FirebaseCloudMessaging>();
    EXPECT_EQ(share.androidStoreUrl, "https://store.example/a");
    EXPECT_EQ(share.iosStoreUrl, "https://store.example/i");
    // The 1 and "s" are filler; what counts is the tail with both addresses. The space before the
    // line break and the missing one after "iOS :" belong to the expected text.
    EXPECT_NE(
        Vantu::Keyfall::NewShareManager::BuildShareMessage(1, "s", share.androidStoreUrl, share.iosStoreUrl)
            .find("Android : https://store.example/a \niOS :https://store.example/i"),
        std::string::npos);
    EXPECT_EQ(support.email_string, "help@store.example");
    EXPECT_EQ(push.topic, "everyone");
}

TEST_F(ReportingSettingsTest, EmptyValuesKeepTheServicesOwn) {
    // A default-constructed model plays the configuration that sets nothing, so the statics must
    // still equal the copies taken at construction.
    GameManager::ApplyReportingSettings(GameConfigModel{});
    EXPECT_EQ(ReportingSettings::androidStoreUrl, saved.android);
    EXPECT_EQ(ReportingSettings::supportAddress, saved.support);
    EXPECT_EQ(ReportingSettings::pushTopic, saved.topic);
}

TEST_F(ReportingSettingsTest, TheBuiltInConfigurationNamesThemAll) {
    GameManager::Instance().LoadGameConfigDataFromLocal();
    const GameConfigModel& config = *GameManager::Instance().GameConfigs();
    EXPECT_FALSE(config.androidStoreURL.empty());
    EXPECT_FALSE(config.iosStoreURL.empty());
    EXPECT_FALSE(config.supportEmail.empty());
    EXPECT_FALSE(config.pushTopic.empty());
    // The test does not call ApplyReportingSettings itself, so right after the load the static
    // topic has to agree with the loaded configuration.
    EXPECT_EQ(ReportingSettings::pushTopic, config.pushTopic);
}

}  // namespace
