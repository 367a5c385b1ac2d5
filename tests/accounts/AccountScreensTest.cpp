// The data chooser, the profile popup and the song list's login entry, each on a bare scene holding only
// the references it reads.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "meta/account/DataChooserController.h"
#include "meta/account/FbLoginTile.h"
#include "meta/account/ProfilePopupController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "scenes/AccountScenes.h"
#include "scenes/ScreenCatalogue.h"

namespace MuvraTest {
namespace {

using Platform::GameObject;
using Platform::Label;
using Vantu::Keyfall::DataChooserController;
using Vantu::Keyfall::ProfilePopupController;
using Vantu::Keyfall::StaticDataManager;

// One choice and the copy expected to win. `choice` is the number passed to onSelectDataClick: 1
// keeps the cloud copy and 2 the device's.
struct ChoiceCase {
    const char* name;
    int choice;
    int diamonds;  // of the copy that wins
    int life;
    const char* button = nullptr;  // of the popup the scene data builds, for the choices it offers
};

class DataChooserTest : public ProfileTest, public testing::WithParamInterface<ChoiceCase> {
protected:
    // A social player whose cloud copy (10 diamonds, 15 hearts) differs from the device's (80, 5).
    void Clash() {
        // The order matters. The device copy is saved before the login, the cloud copy is written
        // once the login has settled, and the profile starts last, so it finds both and sees that
        // they differ.
        auto device = Record(5, 80, 3, "other-device");
        device.stars = 4;
        device.listBoughtSongs = {"device-song"};
        WriteLocal(device);
        services().LoginwithFB({});
        Settle();
        auto cloud = Record(15, 10, 6, "other-device");
        cloud.stars = 9;
        cloud.crowns = 2;
        cloud.listBoughtSongs = {"cloud-a", "cloud-b"};
        WriteCloud(cloud);
        StartProfile();
        // The fixture's `screens` notes the request, but no chooser is built, so each test makes
        // its own afterwards. An ASSERT returns from the function it stands in, which is why this
        // helper must return void.
        ASSERT_EQ(screens.opened, std::vector<std::string>{"DataChooser"});
    }
    // Builds the chooser by hand. The root is inactive while the component is added and its fields
    // are set, so the controller wakes at SetActive(true) with its references in place. Call Clash
    // first, as the labels are filled from the two copies.
    DataChooserController& Popup() {
        auto& root = world().CreateObject("DataChooser");
        root.SetActive(false);
        auto& chooser = root.AddComponent<DataChooserController>();
        auto label = [&](const char* name) { return &root.AddChild(name).AddComponent<Label>(); };
        chooser.LStars = label("LStars");
        chooser.LDisks = label("LDisks");
        chooser.LCrown = label("LCrown");
        chooser.SStars = label("SStars");
        chooser.SDisks = label("SDisks");
        chooser.SCrown = label("SCrown");
        chooser.UnlockedSongsBar = &root.AddChild("UnlockedSongsBar");
        // This label is the pattern for the song rows. Its size of 40 is distinctive enough for a
        // test to see that a row took it over.
        chooser.UnlockedSongsBar->AddComponent<Label>("Fonts/fontLatin", 40);
        chooser.unlockedSongsContainer = &root.AddChild("unlockedSongsContainer");
        container = &chooser.unlockedSongsContainer->AddComponent<Platform::Image>();
        // The starting height of 100 is the base from which the growth by song rows is measured.
        container->size = {800, 100};
        root.SetActive(true);
        return chooser;
    }
    Platform::Image* container = nullptr;
};

// No frame is run after Popup, so the texts and rows checked here must be filled in on activation.
// The L fields show the cloud copy and the S fields the device's.
TEST_F(DataChooserTest, ShowsBothCopiesAndTheCloudsBoughtSongsWhileHoldingTheCloudCopy) {
    Clash();
    auto& chooser = Popup();
    EXPECT_EQ(chooser.LStars->text, "9");
    EXPECT_EQ(chooser.LDisks->text, "10");
    EXPECT_EQ(chooser.LCrown->text, "2");
    EXPECT_EQ(chooser.SStars->text, "4");
    EXPECT_EQ(chooser.SDisks->text, "80");
    // Clash sets no crowns on the device copy, so it shows 0.
    EXPECT_EQ(chooser.SCrown->text, "0");
    // The pattern label stands beside the container here, not in it, so the children are the two
    // bought songs alone.
    auto& rows = chooser.unlockedSongsContainer->children();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->GetComponent<Label>()->text, "cloud-b");
    EXPECT_EQ(rows[1]->GetComponent<Label>()->fontSize, 40);
    // Each song row adds 50 to the height: two songs turn 100 into 200.
    EXPECT_FLOAT_EQ(container->size.y, 100 + 2 * 50);
    EXPECT_TRUE(log.Contains("cloud-a making song bar"));
    // Until the player chooses, the cloud copy is in force with its 10 diamonds, uploads are held
    // back and the start has not been reported as complete.
    EXPECT_EQ(profile().CurrentDiamond(), 10);
    EXPECT_TRUE(StaticDataManager::DataUploadBlock);
    EXPECT_TRUE(completions.empty());
}

// Calls the handler directly, which also allows a number that no button offers. Afterwards the
// profile in use, the local save and the cloud must agree on the winning copy.
TEST_P(DataChooserTest, TheChoiceIsSavedUploadedAndCompletesTheStartOnce) {
    Clash();
    auto& chooser = Popup();
    chooser.onSelectDataClick(GetParam().choice);
    Settle();
    // Comparing the whole list checks two things at once: the start succeeded, and it was reported
    // a single time.
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentDiamond(), GetParam().diamonds);
    EXPECT_EQ(profile().CurrentLife(), GetParam().life);
    EXPECT_FALSE(StaticDataManager::DataUploadBlock);
    EXPECT_EQ(screens.closed, 1);
    auto cloud = ReadCloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->diamond, GetParam().diamonds);
    EXPECT_EQ(ReadLocal()->diamond, GetParam().diamonds);
    // The other copy's purchases survive the choice.
    for (const char* song : {"device-song", "cloud-a", "cloud-b"})
        EXPECT_NE(std::find(cloud->listBoughtSongs.begin(), cloud->listBoughtSongs.end(), song),
                  cloud->listBoughtSongs.end())
            << song;
}

// "Other" passes 0, which is neither copy's number, and expects the cloud's 10 diamonds and 15
// hearts: any result but the cloud copy would fail it.
INSTANTIATE_TEST_SUITE_P(Choices, DataChooserTest,
                         testing::Values(ChoiceCase{"Cloud", 1, 10, 15}, ChoiceCase{"Device", 2, 80, 5},
                                         ChoiceCase{"Other", 0, 10, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same choice made by a tap on the popup as the popup layer builds it.
class BuiltDataChooserTest : public DataChooserTest {};

// Has its own class because a parameterised suite runs every one of its tests with each of its
// values, and these values need a button name. The popup layer is set up before the clash, so the
// chooser can be shown as soon as the two copies are in place.
TEST_P(BuiltDataChooserTest, ATapOnACopysButtonKeepsThatCopy) {
    auto& popups = Vantu::Keyfall::PopupManager::Create(world());
    Vantu::Keyfall::ScreenCatalogue::Install(nullptr, &popups, {"Profile", "DataChooser", "SocialConsent"});
    Clash();
    // Clash only gets the request noted, so the popup is shown by hand.
    popups.ShowPopup(Vantu::Keyfall::PopupName::DataChooser);
    host.Step();
    auto* chooser = popups.CurrentPopUp()->GetComponent<DataChooserController>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->LDisks->text, "10");
    EXPECT_EQ(chooser->SDisks->text, "80");
    EXPECT_EQ(chooser->unlockedSongsContainer->children().size(), 1u + 2u);  // the template and two songs
    // The button is found by its object name, so renaming it in the scene data breaks this test.
    ASSERT_TRUE(host.TapObject(GetParam().button));
    Settle();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(profile().CurrentDiamond(), GetParam().diamonds);
    EXPECT_EQ(profile().CurrentLife(), GetParam().life);
    EXPECT_EQ(ReadLocal()->diamond, GetParam().diamonds);
    EXPECT_EQ(screens.closed, 1);
}

// Just the two choices that have a button appear here; the handler's other input is covered by the
// direct test.
INSTANTIATE_TEST_SUITE_P(Taps, BuiltDataChooserTest,
                         testing::Values(ChoiceCase{"Cloud", 1, 10, 15, "btnKeepCloud"},
                                         ChoiceCase{"Device", 2, 80, 5, "btnKeepDevice"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ProfilePopupTest : public ProfileTest {
protected:
    // As with the chooser, the root stays inactive until the references are set. The picture
    // starts as "guestPicture", so a test can tell whether the controller left it alone or
    // replaced it.
    ProfilePopupController& Popup() {
        auto& root = world().CreateObject("Profile");
        root.SetActive(false);
        auto& popup = root.AddComponent<ProfilePopupController>();
        popup.GuestID = &root.AddChild("GuestID").AddComponent<Label>();
        popup.loginReward = &root.AddChild("loginReward").AddComponent<Label>();
        popup.dpImage =
            &root.AddChild("dpImage").AddComponent<Platform::Image>(Platform::Sprite("guestPicture"));
        popup.FBConnectPanel = &root.AddChild("FBConnectPanel");
        popup.signOutBtn = &root.AddChild("signOutBtn");
        root.SetActive(true);
        return popup;
    }
    // The provider is static and would outlive the test, so it is reset here; otherwise a test
    // that went offline would leave later ones offline too.
    ~ProfilePopupTest() override { Platform::Reachability::SetProvider(nullptr); }
};

TEST_F(ProfilePopupTest, AGuestSeesTheEndOfTheDeviceIdentifierAndTheConnectPanel) {
    LoginAsGuest();
    StartProfile();
    auto& popup = Popup();
    host.Step();
    EXPECT_EQ(popup.GuestID->text, "Guest_" + deviceId.substr(deviceId.size() - 10));
    EXPECT_EQ(popup.deviceID.size(), 10u);
    EXPECT_EQ(popup.loginReward->text, "25");
    EXPECT_EQ(popup.dpImage->sprite.name, "guestPicture");
    EXPECT_TRUE(popup.FBConnectPanel->activeSelf());
    EXPECT_FALSE(popup.signOutBtn->activeSelf());
}

// The network is cut after the popup is built, so only the connect call meets it. The missing log
// line shows that the call stopped before sending a request.
TEST_F(ProfilePopupTest, ConnectingWithoutANetworkOpensTheNoInternetPopup) {
    LoginAsGuest();
    StartProfile();
    auto& popup = Popup();
    Platform::Reachability::SetProvider([] { return false; });
    popup.FBConnect();
    EXPECT_EQ(screens.opened.back(), "noInternetPopup");
    EXPECT_FALSE(log.Contains("fb connect req"));
}

TEST_F(ProfilePopupTest, ConnectingLinksTheAccountAndShowsTheSocialName) {
    // Set before connecting, because the popup takes the name from the login.
    social.userName = "Linh";
    LoginAsGuest();
    StartProfile();
    auto& popup = Popup();
    popup.FBConnect();
    Settle(60);
    EXPECT_TRUE(log.Contains("fb login success"));
    EXPECT_FALSE(popup.FBConnectPanel->activeSelf());
    EXPECT_TRUE(popup.signOutBtn->activeSelf());
    EXPECT_EQ(popup.GuestID->text, "Linh");
    EXPECT_EQ(popup.dpImage->sprite.name, "fbProfilePicture");

    // Signing out must bring the same popup back to its guest state without reopening it.
    popup.signOut();
    Settle();
    EXPECT_TRUE(popup.FBConnectPanel->activeSelf());
    EXPECT_FALSE(popup.signOutBtn->activeSelf());
    // A prefix test: with position 0, rfind can match only at the very start, and gives npos
    // otherwise.
    EXPECT_EQ(popup.GuestID->text.rfind("Guest_", 0), 0u);
}

// The remote reward is set before the guest logs in, since the expected total counts 30 for both
// rewards: 20 + 30 + 30 = 80. No frame runs between activating the tile and reading its label, so
// the text must be set on activation.
TEST_F(ProfileTest, TheLoginTileShowsTheRewardAndLinksOnATouch) {
    Vantu::Framework::PlatformServices::FirebaseRemoteConfig::fbLoginReward = "30";
    LoginAsGuest();
    StartProfile();
    auto& tile = world().CreateObject("FbLoginTile");
    tile.SetActive(false);
    auto& login = tile.AddComponent<Vantu::Keyfall::FbLoginTile>();
    login.rewardLabel = &tile.AddComponent<Label>();
    tile.SetActive(true);
    EXPECT_EQ(login.rewardLabel->text, "30");
    login.OnTouched();
    Settle(60);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("FBLoggedIn"), 1);
    EXPECT_EQ(profile().CurrentDiamond(), 20 + 30 + 30);  // the guest's first reward, then the social one
}

}  // namespace
}  // namespace MuvraTest
