// The player's record: first launch, the cloud copy against the device copy, the first-login reward,
// the guarded accessors, saves and the account flows.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProfileFixture.h"
#include "core/profile/UserDataManager.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::StaticDataManager;
using Vantu::Keyfall::UserDataManager;
using Vantu::Keyfall::UserDataModel;

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// With no login and no file there is nothing to load, so the start has to make up a record by
// itself and still complete with true.
TEST_F(ProfileTest, AFirstLaunchWithoutAnyCloudPlaysANewRecordOfTwentyHeartsAndDiamonds) {
    StartProfile();  // no platform services object at all
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(profile().IsUserDataInitialized());
    EXPECT_EQ(profile().CurrentLife(), 20);
    EXPECT_EQ(profile().CurrentDiamond(), 20);
    EXPECT_EQ(profile().RawUserData()->stars, 0);
    EXPECT_EQ(profile().RawUserData()->crowns, 0);
    EXPECT_EQ(profile().MaxLife(), 20);
    EXPECT_TRUE(log.Contains("Null JSON, creating new user"));
}

TEST_F(ProfileTest, AnEmptyCloudGivesTheLoginRewardUploadsAndCompletes) {
    LoginAsGuest();
    StartProfile();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("processing fb reward"));
    // A new record's 20 plus the default reward of 25. The cloud copy below must show the same 45,
    // so the upload has to come after the payment.
    EXPECT_EQ(profile().CurrentDiamond(), 20 + 25);
    ASSERT_EQ(screens.opened, std::vector<std::string>{"AdRewardConfirmationPopup"});
    // The popup's texts travel in generalObj as a list of strings. The cast throws when another
    // type was stored, so the type is checked along with the values.
    auto args = std::any_cast<std::vector<std::string>>(StaticDataManager::generalObj);
    EXPECT_EQ(args, (std::vector<std::string>{"25", "Discs"}));
    auto cloud = ReadCloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->diamond, 45);
    // A lower bound: what counts is that listeners heard of the new amount, not how often.
    EXPECT_GE(diamondMessages, 1);
}

// A lost, cut or random cloud folder answers as an empty cloud at every launch: the record says it was
// paid, so the welcome diamonds come once.
TEST_F(ProfileTest, TheFirstLoginRewardIsPaidOncePerRecordHoweverOftenTheCloudIsEmpty) {
    LoginAsGuest();
    StartProfile();
    ASSERT_EQ(profile().CurrentDiamond(), 45);
    ASSERT_TRUE(profile().FirstLoginRewardPaid());
    // Empty text stands for an empty cloud's answer. If the payment were not remembered in the
    // record, three more of them would bring the count to 45 + 3 * 25 = 120.
    for (int launch = 0; launch < 3; ++launch) profile().LoadDataFromPlayfab("");
    Settle();
    EXPECT_EQ(profile().CurrentDiamond(), 45);
    EXPECT_EQ(screens.opened, std::vector<std::string>{"AdRewardConfirmationPopup"});
    ASSERT_TRUE(ReadLocal());
    EXPECT_EQ(ReadLocal()->diamond, 45);
    ASSERT_TRUE(ReadCloud()) << "the empty cloud gets the record";
    EXPECT_EQ(ReadCloud()->diamond, 45);
    EXPECT_TRUE(Has(ReadCloud()->collectedRewards, ProfileHelper::FIRST_LOGIN_REWARD));

    // The next launch reads the file the first one saved: still paid.
    auto saved = ReadLocal();
    // Putting the parsed file back as the record stands for a relaunch. The mark of the paid
    // reward must survive the trip through the file, or the next call would pay again and give 70.
    profile().SetRawUserData(saved);
    profile().LoadDataFromPlayfab("");
    EXPECT_EQ(profile().CurrentDiamond(), 45);
}

// The reward comes from remote settings: one that would take diamonds, or carry the count past what it
// can hold, gives none or fills it to the top.
struct RewardCase {
    const char* name;
    const char* setting;
    int diamonds;  // after the first login, from 20
};
class LoginRewardSetting : public ProfileTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(LoginRewardSetting, NeverTakesDiamondsNorWrapsTheirCount) {
    // Has to be set before StartProfile, which pays the reward. The fixture's reset puts the
    // default back for the tests that follow.
    Vantu::Framework::PlatformServices::FirebaseRemoteConfig::fbLoginReward = GetParam().setting;
    LoginAsGuest();
    StartProfile();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentDiamond(), GetParam().diamonds);
    ASSERT_TRUE(ReadCloud());
    EXPECT_EQ(ReadCloud()->diamond, GetParam().diamonds);
}

// From 20 diamonds, "30" gives 50. "-500" would take diamonds away, so nothing is applied and 20
// stay. "2147483647" added to 20 would overflow an int, so the count stops at that top value.
// "lots" is no number, so the default of 25 applies and gives 45.
INSTANTIATE_TEST_SUITE_P(Settings, LoginRewardSetting,
                         testing::Values(RewardCase{"Thirty", "30", 50}, RewardCase{"Negative", "-500", 20},
                                         RewardCase{"Largest", "2147483647", 2147483647},
                                         RewardCase{"NotANumber", "lots", 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, TheFirstLoginKeepsWhatWasPlayedOfflineBefore) {
    // The cloud holds nothing to compare with, so this record is kept whole and only the reward is
    // added: 30 + 25 = 55 diamonds, while the 12 hearts stay.
    UserDataModel offline = Record(12, 30, 4, thisDevice);
    offline.listBoughtSongs = {"song-a"};
    WriteLocal(offline);
    LoginAsGuest();
    StartProfile();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentLife(), 12);
    EXPECT_EQ(profile().CurrentDiamond(), 30 + 25);
    EXPECT_TRUE(Has(*profile().ListBoughtSongs(), "song-a"));
    ASSERT_TRUE(ReadCloud());
    EXPECT_TRUE(Has(ReadCloud()->listBoughtSongs, "song-a"));
}

struct CloudTrouble {
    const char* name;
    Platform::LocalCloudBackend::Mode mode;
    const char* cloudText;  // nullptr: nothing stored
};
class ProfileCloudTrouble : public ProfileTest, public testing::WithParamInterface<CloudTrouble> {};

// A cloud that cannot be read is not the same as an empty one: no login reward is paid, so the
// device's 33 diamonds stay 33 instead of becoming 58. The start still completes with true,
// because the player can go on with the device copy.
TEST_P(ProfileCloudTrouble, CompletesWithTheDeviceCopyAndUploadsAtTheNextSave) {
    WriteLocal(Record(7, 33, 2, thisDevice));
    LoginAsGuest();
    // Stored before the mode is switched, while the backend still answers as usual.
    if (GetParam().cloudText) WriteCloudText(GetParam().cloudText);
    backend.testSwitch.mode = GetParam().mode;
    StartProfile();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentLife(), 7);
    EXPECT_EQ(profile().CurrentDiamond(), 33);

    // Only the start had trouble. From here the backend answers again, so the push must carry the
    // device copy to the cloud, in the last case over the unreadable text.
    backend.testSwitch.mode = Platform::LocalCloudBackend::Mode::Answer;
    profile().PushUserData(true);
    Settle();
    auto cloud = ReadCloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->diamond, 33);
    EXPECT_EQ(cloud->life, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ProfileCloudTrouble,
    testing::Values(CloudTrouble{"FetchFails", Platform::LocalCloudBackend::Mode::Fail, nullptr},
                    CloudTrouble{"Unreachable", Platform::LocalCloudBackend::Mode::Unreachable, nullptr},
                    CloudTrouble{"CloudTextUnreadable", Platform::LocalCloudBackend::Mode::Answer,
                                 "{not json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, EqualPurseTakesTheCloudCopyButKeepsTheDevicesPurchasesAndBestScores) {
    // Hearts, diamonds, totals and version are equal on both sides, so there is no clash and the
    // cloud copy becomes the base. The lists differ on purpose, since they are merged without
    // being compared.
    UserDataModel device = Record(10, 50, 3, "other-device");
    device.listBoughtSongs = {"bought-on-device"};
    device.listHighscore = {MakeScore("s1", 900, 3), MakeScore("s2", 100, 1)};
    WriteLocal(device);
    LoginAsGuest();
    UserDataModel cloud = Record(10, 50, 3, "other-device");
    cloud.dailyRewardDate = "12/24/2026";
    cloud.listHighscore = {MakeScore("s1", 500, 2, 1)};
    WriteCloud(cloud);
    StartProfile();

    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("no data clashes found"));
    auto* raw = profile().RawUserData();
    EXPECT_EQ(raw->dailyRewardDate, "12/24/2026");  // the cloud copy's
    EXPECT_TRUE(Has(raw->listBoughtSongs, "bought-on-device"));
    ASSERT_EQ(raw->listHighscore.size(), 2u);
    // The best values of s1 are chosen one by one: the score of 900 comes from the device, which
    // beats 500, and the crown comes from the cloud, where the device had none. s2 is known only
    // to the device and follows as the second entry.
    EXPECT_EQ(raw->listHighscore[0].highestScore, 900);
    EXPECT_EQ(raw->listHighscore[0].highestCrown, 1);
    // The merged record has to be uploaded too, as the cloud copy held no purchases.
    EXPECT_TRUE(Has(ReadCloud()->listBoughtSongs, "bought-on-device"));
}

TEST_F(ProfileTest, AGuestTakesADifferingCloudCopySilentlyWithoutLosingAPurchase) {
    // This copy was last saved on another device and its version 3 is below the cloud's 6, so it
    // cannot win as the newer one.
    UserDataModel device = Record(5, 80, 3, "other-device");
    device.listBoughtSongs = {"bought-here"};
    WriteLocal(device);
    LoginAsGuest();
    UserDataModel cloud = Record(15, 10, 6, "other-device");
    cloud.listBoughtSongs = {"bought-there"};
    WriteCloud(cloud);
    StartProfile();

    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_TRUE(screens.opened.empty());
    EXPECT_TRUE(log.Contains("data clash found!!!"));
    EXPECT_TRUE(log.Contains("selected user data "));
    EXPECT_EQ(profile().CurrentLife(), 15);
    // The purse comes whole from the cloud, 10 diamonds and not the device's 80. Taking the higher
    // value of each field would bring back diamonds already spent, so only the lists, which grow,
    // are merged.
    EXPECT_EQ(profile().CurrentDiamond(), 10);
    EXPECT_TRUE(Has(*profile().ListBoughtSongs(), "bought-here"));
    EXPECT_TRUE(Has(*profile().ListBoughtSongs(), "bought-there"));
    // Both candidate copies are left here for a guest as well, although no chooser opens to show
    // them.
    ASSERT_EQ(StaticDataManager::generalObjs.size(), 2u);
}

// Version 9 is above the cloud's 4 and the last save was made on this very device, so the device
// copy wins without a question, even though hearts and diamonds differ. Both conditions are needed
// for this.
TEST_F(ProfileTest, ADeviceCopySavedHereAfterTheCloudsIsKeptAndUploaded) {
    WriteLocal(Record(3, 99, 9, thisDevice));
    LoginAsGuest();
    WriteCloud(Record(20, 20, 4, thisDevice));
    StartProfile();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentDiamond(), 99);
    EXPECT_EQ(profile().CurrentLife(), 3);
    Settle();
    EXPECT_EQ(ReadCloud()->diamond, 99);
}

TEST_F(ProfileTest, ASocialPlayerWithDifferingCopiesIsAskedAndWaits) {
    WriteLocal(Record(5, 80, 3, "other-device"));
    services().LoginwithFB({});
    Settle();
    // Written after the login, so that it lands under the social account's player id.
    WriteCloud(Record(15, 10, 6, "other-device"));
    StartProfile();
    // Waiting is the expected result: the completion must not be called until the player has
    // chosen a copy, or the game would go on with an undecided purse.
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(screens.opened, std::vector<std::string>{"DataChooser"});
    EXPECT_TRUE(log.Contains("opening popup for data chooser"));
}

TEST_F(ProfileTest, GuardedSettersDoNothingBeforeInitializeUserData) {
    // A record lies on the disk but is not loaded yet. The setters must drop their values,
    // otherwise a save could replace the file before it was read; the start at the end still finds
    // 9 and 9.
    WriteLocal(Record(9, 9, 1, thisDevice));
    profile().SetCurrentDiamond(500);
    profile().SetCurrentLife(500);
    profile().SetLastLifeCountdownUnixTimeStamp(123);
    profile().SetDailyRewardDate("x");
    EXPECT_EQ(profile().CurrentDiamond(), 0);
    EXPECT_EQ(profile().CurrentLife(), 0);
    EXPECT_EQ(profile().LastLifeCountdownUnixTimeStamp(), 0);
    // The list and the last song answer null before the start, unlike the numbers and texts, which
    // answer 0 or empty. Callers that may run early have to check for it.
    EXPECT_EQ(profile().ListHighScore(), nullptr);
    EXPECT_EQ(profile().LastPlayedSong(), nullptr);
    EXPECT_EQ(profile().DailyRewardDate(), "");
    Settle();
    EXPECT_EQ(diamondMessages, 0);
    StartProfile();
    EXPECT_EQ(profile().CurrentDiamond(), 9);
    EXPECT_EQ(profile().CurrentLife(), 9);
}

TEST_F(ProfileTest, DiamondsChangedDuringARunAreAnnouncedButSavedOnlyLater) {
    StartProfile();
    // The start of a new record without a cloud may leave no file, so 0 stands for "not saved yet"
    // here and in the comparison below.
    int versionBefore = ReadLocal() ? ReadLocal()->dataVersion : 0;
    screens.onGameScreen = true;
    profile().SetCurrentDiamond(profile().CurrentDiamond() + 3);
    Settle(3);
    EXPECT_EQ(diamondMessages, 1);
    // Each save raises dataVersion, so an unchanged version shows that nothing was written during
    // the run.
    EXPECT_EQ(ReadLocal() ? ReadLocal()->dataVersion : 0, versionBefore);
    screens.onGameScreen = false;
    // The push writes the amount held back during the run, 20 + 3 = 23, and clears the mark of
    // unsaved changes.
    profile().PushUserData(false);
    ASSERT_TRUE(ReadLocal());
    EXPECT_EQ(ReadLocal()->diamond, 23);
    EXPECT_FALSE(profile().isUserDatachanged);
}

TEST_F(ProfileTest, SettingTheSameDiamondsAnnouncesAndSavesNothing) {
    StartProfile();
    profile().SetCurrentDiamond(20);
    Settle(3);
    EXPECT_EQ(diamondMessages, 0);
    // No file at all: neither starting a new record without a cloud nor setting an equal amount
    // causes a save.
    EXPECT_FALSE(ReadLocal().has_value());
    profile().SetCurrentDiamond(21);
    Settle(3);
    EXPECT_EQ(diamondMessages, 1);
    EXPECT_EQ(ReadLocal()->diamond, 21);
}

TEST_F(ProfileTest, EverySaveStampsTheDeviceCountsAVersionAndEmptiesTheAchievementTexts) {
    StartProfile();
    profile().SetAchievementPropertiesCSV("a,b");
    profile().SetAchievementUnlockedAndClaimedCSV("c");
    // Changed after the start, so the saved totals can only come from asking the keepers at the
    // time of the save.
    keepers.stars = 7;
    keepers.crowns = 2;
    profile().SaveLocalUserData();
    // Nothing changed since the first save, yet this one counts a version too, which takes the new
    // record from 0 to 2.
    profile().SaveLocalUserData();
    auto saved = ReadLocal();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dataVersion, 2);
    EXPECT_EQ(saved->lastsyncDevice, thisDevice);
    EXPECT_EQ(saved->achievementPropertiesValueCSV, "");
    EXPECT_EQ(saved->achievementUnlockedAndClaimedCSV, "");
    EXPECT_EQ(saved->stars, 7);
    EXPECT_EQ(saved->crowns, 2);
}

TEST_F(ProfileTest, TotalsAreNotOverwrittenBeforeTheBestScoreKeeperCountedThem) {
    UserDataModel device = Record(20, 20, 1, thisDevice);
    device.stars = 12;
    WriteLocal(device);
    // The keepers would report 0 stars here. Copying that into the record before they have counted
    // would replace the player's 12.
    keepers.ready = false;
    StartProfile();
    profile().SaveLocalUserData();
    EXPECT_EQ(ReadLocal()->stars, 12);
}

TEST_F(ProfileTest, AnUnreadableLocalFileLeavesTheRecordAsItWas) {
    WriteLocalText("{\"life\": \"many\"}");
    // The text is valid JSON, but life has the wrong type, so the whole record is refused and none
    // is put in place. The array further down fails too, and there the record set before it must
    // stay untouched.
    profile().DeserializeUserData("{\"life\": \"many\"}");
    EXPECT_TRUE(log.Contains("Could not de-serialize user data..."));
    EXPECT_FALSE(profile().IsUserDataInitialized());
    profile().SetRawUserData(Record(4, 4, 0, ""));
    profile().DeserializeUserData("[]");
    EXPECT_EQ(profile().RawUserData()->life, 4);
}

TEST_F(ProfileTest, PushingWithoutARecordIsRefused) {
    // StartProfile was not called, so there is no record. The push must stop before it creates a
    // file, which a later start would take for the player's progress.
    profile().PushUserData(true);
    EXPECT_TRUE(log.Contains("Trying to push null data. No-go."));
    EXPECT_FALSE(ReadLocal().has_value());
}

TEST_F(ProfileTest, ParsingEmptyTextGivesAZeroRecordAndANewPlayerHasTheStartingPurse) {
    // Empty text and cut text are told apart: the first gives a record of zeros, the second gives
    // no record. A caller that means "nothing stored" has to look for empty text itself.
    auto empty = ProfileHelper::ParseUserDataModel("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->life, 0);
    EXPECT_EQ(empty->diamond, 0);
    // Room for the best scores is reserved ahead of filling the list.
    EXPECT_GE(empty->listHighscore.capacity(), 25u);
    EXPECT_FALSE(ProfileHelper::ParseUserDataModel("{").has_value());
    auto fresh = ProfileHelper::PrepareNewUserData();
    EXPECT_EQ(fresh.life, 20);
    EXPECT_EQ(fresh.diamond, 20);
    // The record's text starts with its fields in the stored order.
    EXPECT_EQ(
        ProfileHelper::GetJSONString(fresh).rfind("{\"life\":20,\"diamond\":20,\"stars\":0,\"crowns\":0,", 0),
        0u);
}

TEST_F(ProfileTest, SigningOutLogsInAgainAsAGuest) {
    services().LoginwithFB({});
    Settle();
    StartProfile();
    int signedOut = 0;
    // Counted instead of flagged, so a second call would be noticed; the flow includes a new login
    // as a guest, which must not answer the caller again.
    profile().logOut([&] { ++signedOut; });
    Settle();
    EXPECT_EQ(signedOut, 1);
    EXPECT_TRUE(StaticDataManager::isGuestLogin);
    EXPECT_FALSE(social.IsLoggedIn());
    EXPECT_TRUE(log.Contains("successfully logged into guest"));
    EXPECT_GE(keepers.started, 1);
}

TEST_F(ProfileTest, ASocialLoginFillsTheSocialProfileAndStartsTheKeepers) {
    social.userName = "Mai";
    // Any bytes will do, since the test compares them as they are and decodes no image.
    social.pictureBytes = "PNG";
    profile();  // enabled: listens for the social login
    services().LoginwithFB({});
    Settle();
    EXPECT_TRUE(log.Contains("successfully linked with fb"));
    EXPECT_EQ(profile().fbProfile.name, "Mai");
    EXPECT_TRUE(profile().fbProfile.dpProcessingDone);
    EXPECT_EQ(std::string(profile().fbProfile.dpTexture.begin(), profile().fbProfile.dpTexture.end()), "PNG");
    EXPECT_TRUE(log.Contains("fb user profile name Mai"));
    // Exactly one start of the keepers for one login.
    EXPECT_EQ(keepers.started, 1);
    EXPECT_FALSE(StaticDataManager::isGuestLogin);
}

TEST_F(ProfileTest, LinkingMovesTheGuestsProgressToTheSocialAccount) {
    // Creates the profile first, so that it is already listening when the social login of the link
    // arrives.
    profile();
    LoginAsGuest();
    // Noted while the guest is logged in, because playerId() names the social account once the
    // link is made.
    std::string guestPlayer = playerId();
    StartProfile();
    // A plain assignment to the record, which saves nothing by itself. The diamond change that
    // follows causes the save that carries the song along.
    profile().RawUserData()->listBoughtSongs = {"guest-song"};
    profile().SetCurrentDiamond(70);  // saved and uploaded
    Settle();
    std::vector<bool> status;
    profile().LinkWithFB([&](bool ok) { status.push_back(ok); });
    // The social login and the clearing of the guest's copy must both have finished before the
    // checks.
    Settle(60);
    EXPECT_EQ(status, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains("Clearing guest user data..."));
    EXPECT_TRUE(log.Contains("successfully cleared user data"));
    // The guest account's cloud copy is a new player's now; the progress lives on.
    auto guestCloud = ProfileHelper::ParseUserDataModel(CloudValue(guestPlayer, "profile"));
    ASSERT_TRUE(guestCloud);
    EXPECT_TRUE(guestCloud->listBoughtSongs.empty());
    EXPECT_TRUE(Has(*profile().ListBoughtSongs(), "guest-song"));
    // The social login's own reward, once; the guest's was paid before.
    EXPECT_EQ(profile().CurrentDiamond(), 70 + 25);
    // Each kind of login leaves its own mark, so each reward is paid once: the guest's before the
    // amount was set to 70, the social one after it, giving 95.
    EXPECT_EQ(
        profile().RawUserData()->collectedRewards,
        (std::vector<std::string>{ProfileHelper::FIRST_LOGIN_REWARD, ProfileHelper::SOCIAL_LOGIN_REWARD}));
}

TEST(UserDataManagerTest, ComparesOnlyThePurseAndTheTotals) {
    UserDataModel a, b;
    // Purchases and versions differ here, yet no difference is reported, so these fields cannot
    // raise a clash by themselves.
    a.listBoughtSongs = {"x"};
    a.dataVersion = 9;
    EXPECT_FALSE(UserDataManager::CompareModels(a, b).has_value());
    b.crowns = 1;
    b.life = 3;
    auto diff = UserDataManager::CompareModels(a, b);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->crowns, 1);
    // Life is 0 against 3, but the answer is 1: each field of the result says whether the two
    // copies differ, not by how much.
    EXPECT_EQ(diff->life, 1);
    EXPECT_EQ(diff->diamond, 0);
    EXPECT_EQ(diff->stars, 0);
}

TEST(UserDataManagerTest, MergingKeepsEveryPurchaseRewardAndBestValueOfBothCopies) {
    UserDataModel chosen, other;
    chosen.listBoughtSongs = {"a", "b"};
    other.listBoughtSongs = {"b", "c"};
    chosen.collectedRewards = {"r1"};
    other.collectedRewards = {"r2"};
    chosen.listHighscore = {MakeScore("s", 100, 3, 0)};
    other.listHighscore = {MakeScore("s", 50, 2, 2), MakeScore("t", 7, 1)};
    UserDataManager::MergeGrowingFields(chosen, other);
    // The chosen copy keeps its order and the other's new entries follow at the end; "b", which
    // both copies hold, appears once.
    EXPECT_EQ(chosen.listBoughtSongs, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(chosen.collectedRewards, (std::vector<std::string>{"r1", "r2"}));
    ASSERT_EQ(chosen.listHighscore.size(), 2u);
    // Score, stars and crowns are compared separately. 100 and 3 stay from the chosen copy, while
    // the 2 crowns come from the other one, although its score is lower.
    EXPECT_EQ(chosen.listHighscore[0].highestScore, 100);
    EXPECT_EQ(chosen.listHighscore[0].highestStar, 3);
    EXPECT_EQ(chosen.listHighscore[0].highestCrown, 2);
    EXPECT_EQ(chosen.listHighscore[1].itemName, "t");
}

}  // namespace
}  // namespace MuvraTest

namespace MuvraTest {
namespace {

TEST_F(ProfileTest, ALaterStartComparesTheCloudWithTheRecordOfThatTime) {
    WriteLocal(Record(20, 20, 1, "other-device"));
    services().LoginwithFB({});  // the social login starts the record's load itself
    Settle();
    WriteCloud(Record(20, 20, 1, "other-device"));
    profile().Initialize({});
    profile().InitializeUserData({});
    Settle();
    profile().SetCurrentDiamond(50);  // saved on this device
    Settle();
    ASSERT_EQ(ReadLocal()->diamond, 50);
    // The high version keeps the device copy from counting as the newer one, and 70 diamonds
    // against 50 make a real clash, so the chooser has to open.
    WriteCloud(Record(20, 70, 9, "other-device"));  // meanwhile another device played

    // Forgets popups of the first start, so that the list checked below belongs to the second
    // alone.
    screens.opened.clear();
    profile().InitializeUserData([this](bool ok) { completions.push_back(ok); });
    Settle();
    ASSERT_EQ(screens.opened, std::vector<std::string>{"DataChooser"});
    ASSERT_EQ(StaticDataManager::generalObjs.size(), 2u);
    // The cloud copy comes first and the device copy second. The 50 in the second shows that the
    // current record is compared; the one loaded at the first start held 20.
    EXPECT_EQ(std::any_cast<UserDataModel>(StaticDataManager::generalObjs[0]).diamond, 70);
    EXPECT_EQ(std::any_cast<UserDataModel>(StaticDataManager::generalObjs[1]).diamond, 50);
}

}  // namespace
}  // namespace MuvraTest

namespace MuvraTest {
namespace {

// The total of best scores the leaderboard and the profile show is summed from the record each start
// loads: a second start in the same run (signing out and in again) must not count the songs twice.
TEST_F(ProfileTest, ASecondStartSumsTheBestScoresAfreshInsteadOfAddingThemAgain) {
    UserDataModel cloud = Record(20, 20, 1, "other-device");
    Vantu::Keyfall::ScoreItemModel a, b;
    a.itemName = "song-a";
    a.highestScore = 300;
    b.itemName = "song-b";
    b.highestScore = 150;
    cloud.listHighscore = {a, b};
    LoginAsGuest();
    WriteCloud(cloud);
    StartProfile();
    ASSERT_EQ(profile().TotalScore(), 450);

    profile().InitializeUserData({});
    Settle();
    // 300 + 150 again. A sum carried over from the first start would show 900.
    EXPECT_EQ(profile().TotalScore(), 450);
}

}  // namespace
}  // namespace MuvraTest
