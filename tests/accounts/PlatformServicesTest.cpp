// Logins, linking and the player's cloud data through the platform services, on the embedded backend.
#include <gtest/gtest.h>

#include "AccountsFixture.h"
#include "core/services/GameCenterAuthService.h"
#include "core/services/GoogleAuthService.h"
#include "core/services/PlatformServiceBinder.h"
#include "core/services/PlayfabUserDataService.h"
#include "events/EventManager.h"
#include "events/PlatformServiceEvents.h"

namespace MuvraTest {
namespace {

using Platform::PlayerPrefs;
using Vantu::Framework::PlatformServices::PlatformServiceBinder;
using Vantu::Framework::PlatformServices::Services;
using Vantu::Framework::PlatformServices::AuthService::IAuthService;
using Vantu::Framework::PlatformServices::AuthService::ISocialAuthService;
using Vantu::Framework::PlatformServices::UserData::IUserDataService;

// Drives logins, account linking and user data through the platform services and checks what a
// caller can observe: callbacks, saved preferences and log texts. Requests are answered only while
// the fixture settles, so a test sets the failure switches of the backend or the social SDK before
// the call they should affect. The user data service exists only after a login, so the data tests
// begin with the guest login helper. Several tests also read or write the store directly, to check
// or change cloud data without the services taking part.
class PlatformServicesTest : public AccountsTest {
protected:
    // A device login answered; the number of times its callback ran.
    int LoginAsGuest() {
        int calls = 0;
        // A true answer adds 1 and a false one adds 0, so a result of 0 covers both a refusal and
        // no answer at all.
        services().LoginWithAuthService([&calls](bool ok) { calls += ok; });
        Settle();
        return calls;
    }
};

TEST_F(PlatformServicesTest, DeviceLoginSetsGuestLoggedInEvenAfterAFacebookStart) {
    // The preferences start as a Facebook session would leave them, so the guest flag has to be
    // raised from 0 by the login itself.
    PlayerPrefs::SetInt("FBLoggedIn", 1);
    PlayerPrefs::SetInt("GuestLoggedIn", 0);
    int raised = 0, authComplete = 0;
    PlatformServices::PlayformServiceLoginSuccess.Connect(
        Vantu::Framework::Events::Delegate<void()>::FromCallable([&] { ++raised; }));
    // The delegate is kept in a variable because the same one is needed again to unsubscribe.
    auto onAuth = Vantu::Framework::Events::Delegate<void()>::FromCallable([&] { ++authComplete; });
    Vantu::Framework::Events::EventManager<>::Subscribe(
        Vantu::Framework::Events::PlatformServiceEvents::BASE_AUTH_COMPLETE, onAuth);

    EXPECT_EQ(LoginAsGuest(), 1);
    // The event manager is reached through static calls, and the handler holds a reference to a
    // local. It has to be removed before that local goes out of scope.
    Vantu::Framework::Events::EventManager<>::Unsubscribe(
        Vantu::Framework::Events::PlatformServiceEvents::BASE_AUTH_COMPLETE, onAuth);

    EXPECT_EQ(PlayerPrefs::GetInt("GuestLoggedIn"), 1);
    EXPECT_FALSE(playerId().empty());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(authComplete, 1);
    EXPECT_TRUE(log.Contains("PlatformServices successfully logged in "));
    EXPECT_NE(services().GetService<IUserDataService>(), nullptr);
}

TEST_F(PlatformServicesTest, ALaterLoginAnswersOnlyItsOwnCaller) {
    int first = 0, second = 0;
    services().LoginWithAuthService([&](bool) { ++first; });
    Settle();
    std::string player = playerId();
    services().LoginWithAuthService([&](bool) { ++second; });
    Settle();
    // The first handler stays at 1 after the second login, so a finished login's handler is not
    // called again.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(playerId(), player);  // the same device is the same player
}

struct LoginFailure {
    const char* name;
    Platform::LocalCloudBackend::Mode mode;
};
class DeviceLoginFailure : public PlatformServicesTest, public testing::WithParamInterface<LoginFailure> {};

// Both ways of failing have to look the same to the caller: no positive answer, one log text, and
// no trace in the player id or the preferences.
TEST_P(DeviceLoginFailure, IsOnlyLoggedAndLeavesNoUserDataService) {
    backend.testSwitch.mode = GetParam().mode;
    EXPECT_EQ(LoginAsGuest(), 0);
    EXPECT_TRUE(log.Contains("Framework :: Auth Service Error : "));
    EXPECT_TRUE(playerId().empty());
    // Asks whether the key exists and not for its value, as a stored 0 would also be a change.
    EXPECT_FALSE(PlayerPrefs::HasKey("GuestLoggedIn"));
    EXPECT_EQ(services().GetService<IUserDataService>(), nullptr);
    // The backend comes back: the next login works and answers once.
    backend.testSwitch.mode = Platform::LocalCloudBackend::Mode::Answer;
    EXPECT_EQ(LoginAsGuest(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backend, DeviceLoginFailure,
                         testing::Values(LoginFailure{"Fails", Platform::LocalCloudBackend::Mode::Fail},
                                         LoginFailure{"Unreachable",
                                                      Platform::LocalCloudBackend::Mode::Unreachable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformServicesTest, FacebookLoginSetsFBLoggedInAndRaisesTheNotification) {
    int fbLogins = 0;
    PlatformServices::onFbLogin.Connect(
        Vantu::Framework::Events::Delegate<void()>::FromCallable([&] { ++fbLogins; }));
    std::vector<bool> status;
    services().LoginwithFB([&](bool ok) { status.push_back(ok); });
    Settle();
    // Comparing the whole list checks the number of answers as well as the value: exactly one, and
    // it is true.
    EXPECT_EQ(status, std::vector<bool>{true});
    EXPECT_EQ(fbLogins, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("FBLoggedIn"), 1);
    EXPECT_FALSE(playerId().empty());
    EXPECT_TRUE(log.Contains("on Facebook login"));
}

// A Facebook login passes two stations, first the SDK and then the backend. Each case breaks one
// of them and lets the other work.
struct SocialFailure {
    const char* name;
    Platform::LocalSocialLogin::Answer sdk;
    Platform::LocalCloudBackend::Mode backend;
};
class FacebookLoginFailure : public PlatformServicesTest,
                             public testing::WithParamInterface<SocialFailure> {};

// Unlike the device login, a failed Facebook login does answer its caller, once and with false,
// whichever station broke.
TEST_P(FacebookLoginFailure, AnswersFalseAndLeavesThePreferenceAlone) {
    social.answer = GetParam().sdk;
    backend.testSwitch.mode = GetParam().backend;
    int fbLogins = 0;
    PlatformServices::onFbLogin.Connect(
        Vantu::Framework::Events::Delegate<void()>::FromCallable([&] { ++fbLogins; }));
    std::vector<bool> status;
    services().LoginwithFB([&](bool ok) { status.push_back(ok); });
    Settle();
    EXPECT_EQ(status, std::vector<bool>{false});
    EXPECT_EQ(fbLogins, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("FBLoggedIn"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FacebookLoginFailure,
    testing::Values(SocialFailure{"Cancelled", Platform::LocalSocialLogin::Answer::Cancel,
                                  Platform::LocalCloudBackend::Mode::Answer},
                    SocialFailure{"SdkError", Platform::LocalSocialLogin::Answer::Error,
                                  Platform::LocalCloudBackend::Mode::Answer},
                    SocialFailure{"BackendFails", Platform::LocalSocialLogin::Answer::Accept,
                                  Platform::LocalCloudBackend::Mode::Fail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformServicesTest, LinkingSetsFBLoggedInAndClearsGuestLoggedIn) {
    ASSERT_EQ(LoginAsGuest(), 1);
    int linked = 0;
    services().LinkWithFB([&] { ++linked; });
    Settle();
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("FBLoggedIn"), 1);
    // The guest login at the start set this to 1, so the 0 is the work of the linking.
    EXPECT_EQ(PlayerPrefs::GetInt("GuestLoggedIn"), 1 - 1);
    EXPECT_TRUE(log.Contains("FB account linked"));
    // The social identity now opens the same player.
    Platform::CloudBackend::LoginResult result;
    std::string error;
    // The store takes the user id itself and no token. The create flag is false, so without the
    // link this login would fail and not make a new account.
    ASSERT_TRUE(backend.store()->LoginWithSocial("facebook", social.userId, false, result, error));
    EXPECT_EQ(result.playerId, playerId());
}

TEST_F(PlatformServicesTest, AFetchOfAnAbsentKeyAnswersEmptyTextAndAPresentOneItsValue) {
    ASSERT_EQ(LoginAsGuest(), 1);
    auto* data = services().GetService<IUserDataService>();
    std::vector<std::string> answers;
    data->FetchUpdatedUserDataAndCall("profile", [&](const std::string& v) { answers.push_back(v); });
    Settle();
    // A missing key is not a failure: the value handler still runs, with empty text.
    ASSERT_EQ(answers, std::vector<std::string>{""});

    std::map<std::string, int64_t> versions;
    std::string error;
    // Written straight to the store, so the service cannot know the value yet and the next fetch
    // has to get it from the backend.
    ASSERT_TRUE(backend.store()->UpdateUserData(playerId(), {{"profile", {"{\"life\":3}", std::nullopt}}},
                                                versions, error));
    data->FetchUpdatedUserDataAndCall("profile", [&](const std::string& v) { answers.push_back(v); });
    Settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], "{\"life\":3}");
    // The fetch also refreshes the copy held by the service, which this call reads without another
    // request.
    EXPECT_EQ(data->GetUserData("profile"), "{\"life\":3}");
    EXPECT_TRUE(log.Contains("FetchUpdatedUserDataAndCall sucess "));
}

TEST_F(PlatformServicesTest, AFailedFetchCallsOnlyTheFailureHandler) {
    ASSERT_EQ(LoginAsGuest(), 1);
    // Switched only after the login, which needs a working backend to make the user data service.
    backend.testSwitch.mode = Platform::LocalCloudBackend::Mode::Unreachable;
    int values = 0;
    std::string failure;
    services().GetService<IUserDataService>()->FetchUpdatedUserDataAndCall(
        "profile", [&](const std::string&) { ++values; }, [&](const std::string& m) { failure = m; });
    Settle();
    EXPECT_EQ(values, 0);
    EXPECT_FALSE(failure.empty());
    EXPECT_TRUE(
        log.Contains("PlatformServices : PlayfabUserDataService : FetchUpdatedUserDataAndCall failed :: "));
}

TEST_F(PlatformServicesTest, TwoUploadsInARowCallOnlyTheSecondHandlerOnce) {
    ASSERT_EQ(LoginAsGuest(), 1);
    int first = 0, second = 0;
    services().SetUserData("profile", "one", [&] { ++first; });
    // This call comes before the first upload is answered. Only the newest handler is called, so a
    // caller must not count on one callback for each upload.
    services().SetUserData("profile", "two", [&] { ++second; });
    // The local value changes at once, while the cloud gets it only after the frames have run.
    EXPECT_EQ(services().GetUserData("profile"), "two");
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(CloudValue(playerId(), "profile"), "two");
    EXPECT_TRUE(log.Contains("PlatformServices :: PlayfabUserDataService : OnSetUserDataSuccess :: "));
}

TEST_F(PlatformServicesTest, AFailedUploadIsLoggedAndCallsNothing) {
    ASSERT_EQ(LoginAsGuest(), 1);
    backend.testSwitch.mode = Platform::LocalCloudBackend::Mode::Fail;
    int called = 0;
    services().SetUserData("profile", "one", [&] { ++called; });
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.Contains("PlatformServices :: PlayfabUserDataService : OnSetUserDataFail :: "));
    // Nothing was stored under the key, which reads as empty text here.
    EXPECT_EQ(CloudValue(playerId(), "profile"), "");
}

TEST_F(PlatformServicesTest, WithoutALoginThereIsNoUserDataServiceAndNoUpload) {
    int called = 0;
    services().SetUserData("profile", "x", [&] { ++called; });
    Settle();
    // An upload without a service is dropped with no callback, so a caller cannot wait for one
    // before the login.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(services().GetService<IUserDataService>(), nullptr);
    // Made by hand with no player logged in, only to bring about the log text checked next.
    Vantu::Framework::PlatformServices::UserData::PlayfabUserDataService orphan;
    EXPECT_TRUE(
        log.Contains("PlatformServices : PlayfabUserDataService :: Service called without Playfab Auth"));
}

TEST_F(PlatformServicesTest, TheUserDataServiceReadsEveryKeyOfThePlayerWhenMade) {
    ASSERT_EQ(LoginAsGuest(), 1);
    std::map<std::string, int64_t> versions;
    std::string error;
    // Goes past the service made by the first login, whose copy therefore does not have these
    // values.
    ASSERT_TRUE(backend.store()->UpdateUserData(
        playerId(), {{"profile", {"p", std::nullopt}}, {"extra", {"e", std::nullopt}}}, versions, error));
    ASSERT_EQ(LoginAsGuest(), 1);  // a new login makes a new service
    auto* data = services().GetService<IUserDataService>();
    // No fetch is asked for: the values come from the read that the new service started when it
    // was made and that was answered while the login settled.
    EXPECT_EQ(data->GetUserData("profile"), "p");
    EXPECT_EQ(data->GetUserData("extra"), "e");
    EXPECT_EQ(data->GetUserData("none"), "");
}

TEST_F(PlatformServicesTest, GetServiceKnowsTheThreeKindsOnly) {
    EXPECT_NE(services().GetService<IAuthService>(), nullptr);
    EXPECT_NE(services().GetService<ISocialAuthService>(), nullptr);
    // An unrelated type compiles and gives a null pointer, so callers have to check the result.
    EXPECT_EQ(services().GetService<int>(), nullptr);
    EXPECT_TRUE(social.initialized());
    // 7 is cast in as a value outside the kinds used here, and the answer is null and not some
    // default login.
    EXPECT_EQ(PlatformServiceBinder::GetSocialLogin(static_cast<Services>(7)), nullptr);
}

TEST_F(PlatformServicesTest, GamesSignInLinksWithItsOneTimeServerCode) {
    // Chosen before the login, as the scope and the wish for a code are already expected on the
    // games client right after it.
    services().useFacebookServices = false;
    ASSERT_EQ(LoginAsGuest(), 1);
    EXPECT_EQ(games.scope(), "profile");
    EXPECT_TRUE(games.wantsCode());
    int linked = 0;
    services().LinkWithFB([&] { ++linked; });
    Settle();
    EXPECT_EQ(linked, 1);
    Platform::CloudBackend::LoginResult result;
    std::string error;
    // The link is filed under the provider name "games", and with the create flag false only an
    // existing link can open the player.
    ASSERT_TRUE(backend.store()->LoginWithSocial("games", games.playerId, false, result, error)) << error;
    EXPECT_EQ(result.playerId, playerId());
    EXPECT_FALSE(PlayerPrefs::HasKey("FBLoggedIn"));  // the games link has no effect on the preferences
}

// Whether a text comes with the answer depends on the kind of service and not on success: the
// Google cases expect one both times, the iOS cases neither time.
struct SignInCase {
    const char* name;
    Services kind;
    bool succeed;
    bool expectMessage;
};
class SocialSignIn : public PlatformServicesTest, public testing::WithParamInterface<SignInCase> {};

TEST_P(SocialSignIn, AnswersAsTheServiceDid) {
    // One switch decides the outcome for both kinds of service.
    games.succeed = GetParam().succeed;
    // The login is taken straight from the binder, so neither the backend nor a player account is
    // involved.
    auto login = PlatformServiceBinder::GetSocialLogin(GetParam().kind);
    std::vector<std::pair<bool, std::string>> answers;
    login->Login([&](bool ok, const std::string& m) { answers.emplace_back(ok, m); });
    Settle();
    // Checked with the fatal form because the next lines read the first element.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, GetParam().succeed);
    EXPECT_EQ(!answers[0].second.empty(), GetParam().expectMessage);
}

INSTANTIATE_TEST_SUITE_P(Services, SocialSignIn,
                         testing::Values(SignInCase{"GamesSignedIn", Services::Google, true, true},
                                         SignInCase{"GamesRefused", Services::Google, false, true},
                                         SignInCase{"GameCenterSignedIn", Services::iOS, true, false},
                                         SignInCase{"GameCenterRefused", Services::iOS, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformServicesTest, TwoGamesOnOneBackendFolderAreTwoDevicesOfOnePlayer) {
    ASSERT_EQ(LoginAsGuest(), 1);
    // An empty handler is allowed; the link is made all the same.
    services().LinkWithFB({});
    Settle();
    std::string player = playerId();
    services().SetUserData("profile", "saved on device A", {});
    Settle();

    // The second device: its own World, backend object and social SDK, on the same folder.
    Platform::HeadlessHost otherHost;
    // Uses the "cloud" folder inside the fixture's own, so both backends work on one database
    // while they share no objects in memory.
    Platform::LocalCloudBackend otherBackend(otherHost.world(), folder.path() / "cloud");
    Platform::LocalSocialLogin otherSocial(otherHost.world());
    otherSocial.AttachTo(otherBackend);
    std::string otherPlayer, text;
    otherBackend.LoginWithDevice("another-device", true, [&](const auto& r) { otherPlayer = r.playerId; },
                                 {});
    // The second device has a host of its own, so its requests are answered by stepping that host
    // and not by settling the fixture.
    otherHost.Step();
    EXPECT_NE(otherPlayer, player);  // a guest of its own until it logs in with the same social account
    otherSocial.LogInWithReadPermissions({});
    otherHost.Step();
    // The token is read only after the frame in which the SDK login was answered. It stands for
    // the same social user that the first device linked, so the login leads to that player
    // although the create flag is true.
    otherBackend.LoginWithSocial("facebook", otherSocial.AccessToken(), true,
                                 [&](const auto& r) { otherPlayer = r.playerId; }, {});
    otherHost.Step();
    EXPECT_EQ(otherPlayer, player);
    // Reading with at() throws if the key is missing, so a lost value cannot pass as empty text.
    otherBackend.ReadUserData(player, {"profile"}, [&](const auto& d) { text = d.at("profile").value; }, {});
    otherHost.Step();
    EXPECT_EQ(text, "saved on device A");
}

}  // namespace
}  // namespace MuvraTest
