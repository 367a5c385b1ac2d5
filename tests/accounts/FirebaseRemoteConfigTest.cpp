// Remote settings from the content server's file, with the built-in defaults until a fetch succeeds.
#include <gtest/gtest.h>

#include "AccountsFixture.h"
#include "backends/curl/CurlWebClient.h"
#include "backends/local/ContentRemoteSettings.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebClient.h"
#include "platform/storage/ContentSettings.h"
#include "reporting/push/FirebaseCloudMessaging.h"

namespace MuvraTest {
namespace {

using Vantu::Framework::PlatformServices::FirebaseRemoteConfig;

class FirebaseRemoteConfigTest : public AccountsTest {
protected:
    FirebaseRemoteConfigTest() {
        // The settings are static and outlive a test, so they are reset both here and in the
        // destructor.
        FirebaseRemoteConfig::ResetToDefaults();
        // The old base address has to be read before it is replaced, or the destructor could not
        // put it back.
        previousBase = Platform::ContentSettings::BaseUrl();
        // The content comes from a folder inside the test's temporary directory, the same one
        // Serve writes to, so no real server is needed.
        Platform::ContentSettings::SetBaseUrl(
            Platform::ContentSettings::FolderUrl((folder.path() / "cdn").string()));
        world().AddSystem(&client);
        Platform::WebClient::SetCurrent(&client);
        Platform::RemoteSettings::SetCurrent(&settings);
        // The provider reads the member each time it is asked, so a test can change online after
        // construction.
        Platform::Reachability::SetProvider([this] { return online; });
        // The component is made last, when the client, the settings source and the network check
        // it may need are all in place.
        world().CreateObject("FirebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
    }
    // The shared pointers lead to members of this object and the provider captures it, so all of
    // them are withdrawn before the members are destroyed.
    ~FirebaseRemoteConfigTest() override {
        Platform::Reachability::SetProvider(nullptr);
        Platform::RemoteSettings::SetCurrent(nullptr);
        Platform::WebClient::SetCurrent(nullptr);
        world().RemoveSystem(&client);
        Platform::ContentSettings::SetBaseUrl(previousBase);
        FirebaseRemoteConfig::ResetToDefaults();
    }
    // The push SDK becomes ready; frames until the fetch (and the one it starts after) are answered.
    void FetchNow() {
        Vantu::Keyfall::FirebaseCloudMessaging::OnFirebaseSdkIntialized.Dispatch();
        // The outcomes of a fetch share the prefix "Fetch ", so the loop ends on success and
        // failure alike. The limit of 200 rounds keeps a fetch that logs nothing from hanging the
        // test.
        for (int i = 0; i < 200 && !log.Contains("Fetch "); ++i) {
            client.Poll(5);
            host.Step();
        }
        for (int i = 0; i < 20; ++i) {
            client.Poll(5);
            host.Step();
        }
    }
    // The text is written as it is, so a test can also serve content that is not valid settings.
    void Serve(const std::string& text) { folder.Write("cdn/remote-config.json", text); }

    Backends::CurlWebClient client;
    Platform::ContentRemoteSettings settings{world()};
    bool online = true;
    std::string previousBase;
};

TEST_F(FirebaseRemoteConfigTest, ASuccessfulFetchReadsTheKeysTheServerHolds) {
    Serve(R"({"fbLoginReward":"40","AdFrequencyforlockedsong":"5","SurpriseGiftPositions":"3~7~"})");
    FetchNow();
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Network is Available"));
    EXPECT_EQ(FirebaseRemoteConfig::fbLoginReward, "40");
    EXPECT_EQ(FirebaseRemoteConfig::AdFrequencyforlockedsong, "5");
    EXPECT_EQ(FirebaseRemoteConfig::SurpriseGiftPositions, "3~7~");
    EXPECT_EQ(FirebaseRemoteConfig::gazabPercentage, "100");  // not served: as it was
}

struct OfflineCase {
    const char* name;
    bool serveFile;
    bool online;
    // The text that must appear in the log, which tells a missing file from a missing network.
    const char* logged;
};
class RemoteConfigKeepsDefaults : public FirebaseRemoteConfigTest,
                                  public testing::WithParamInterface<OfflineCase> {};

TEST_P(RemoteConfigKeepsDefaults, WhenTheFetchCannotHelp) {
    // The offline case does have a file, and it holds 99. Finding 25 afterwards shows that the
    // file was not used, not merely that there was none.
    if (GetParam().serveFile) Serve(R"({"fbLoginReward":"99"})");
    online = GetParam().online;
    FetchNow();
    EXPECT_TRUE(log.Contains(GetParam().logged));
    EXPECT_EQ(FirebaseRemoteConfig::fbLoginReward, "25");
    EXPECT_EQ(FirebaseRemoteConfig::AdFrequencyforlockedsong, "3");
    EXPECT_EQ(FirebaseRemoteConfig::SurpriseGiftConfig, "6`H~");
}

INSTANTIATE_TEST_SUITE_P(Fetches, RemoteConfigKeepsDefaults,
                         testing::Values(OfflineCase{"NoFile", false, true,
                                                     "Fetch failed for unknown reason"},
                                         OfflineCase{"NoNetwork", true, false, "Network is not Available"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirebaseRemoteConfigTest, AFileThatIsNotAnObjectOfSettingsChangesNothing) {
    // This is well-formed JSON, but its top level is a list and not an object with keys.
    Serve("[1, 2, 3]");
    FetchNow();
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_EQ(FirebaseRemoteConfig::fbLoginReward, "25");
}

TEST(FirebaseRemoteConfigNumbers, AWholeNumberIsReadAndAnythingElseGivesTheFallback) {
    // The fallback differs from the expected number in each check, so returning the wrong one of
    // the two cannot pass.
    EXPECT_EQ(FirebaseRemoteConfig::ParseWholeNumber("25", 0, "x"), 25);
    EXPECT_EQ(FirebaseRemoteConfig::ParseWholeNumber("-3", 0, "x"), -3);
    // A fraction is not cut down to 2; the whole text has to be a number.
    EXPECT_EQ(FirebaseRemoteConfig::ParseWholeNumber("2.5", 7, "x"), 7);
    EXPECT_EQ(FirebaseRemoteConfig::ParseWholeNumber("", 7, "x"), 7);
    // The value is beyond the 32-bit limit of 2147483647 and gives the fallback instead of a
    // wrapped number.
    EXPECT_EQ(FirebaseRemoteConfig::ParseWholeNumber("99999999999", 7, "x"), 7);
}

}  // namespace
}  // namespace MuvraTest
