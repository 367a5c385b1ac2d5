// Random lives of one player on two devices sharing the cloud: plays, purchases, saves, uploads that
// fail, launches without a network. Whatever happens, no bought song and no best score is lost, and each
// start plays the hearts and diamonds of the copy the rules choose.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "ProfileFixture.h"
#include "core/game/DeviceIdentifier.h"
#include "economy/EconomyKeepers.h"
#include "economy/HighScoreManager.h"
#include "economy/SongUnlockRules.h"
#include "economy/TimeHelper.h"
#include "meta/account/DataChooserController.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::HighScoreManager;
using Vantu::Keyfall::ProfileHelper;
using Vantu::Keyfall::ScoreType;
using Vantu::Keyfall::StaticDataManager;
using Vantu::Keyfall::UserDataModel;

// Few enough that random plays and purchases on the two devices often meet on the same song, which
// is where merging has something to decide.
constexpr int kSongs = 8;
// A starting purse of 20 covers three songs and leaves 2, so a run sees both purchases that
// succeed and purchases that are refused.
constexpr int kPrice = 6;
std::string SongId(int i) {
    return "song" + std::to_string(i);
}

// What the player ever reached, on any device.
struct Oracle {
    std::set<std::string> bought;
    std::map<std::string, int> best;
};

// Outlives the launches: the same id and folder are used again, so a device finds its earlier
// record and settings.
struct Device {
    std::string id;
    std::filesystem::path folder;
};

std::optional<UserDataModel> ReadRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Empty text would parse to a record of zeros, which the start's rules would then take for a
    // saved copy.
    if (text.empty()) return std::nullopt;
    return ProfileHelper::ParseUserDataModel(text);
}

// Every bought song and best score of `part` is in `whole`.
::testing::AssertionResult Holds(const UserDataModel& whole, const UserDataModel& part,
                                 const std::string& what) {
    for (const auto& song : part.listBoughtSongs)
        if (std::find(whole.listBoughtSongs.begin(), whole.listBoughtSongs.end(), song) ==
            whole.listBoughtSongs.end())
            return ::testing::AssertionFailure()
                   << "bought song " << song << " of the " << what << " is lost";
    for (const auto& theirs : part.listHighscore) {
        auto mine = std::find_if(whole.listHighscore.begin(), whole.listHighscore.end(),
                                 [&](auto& s) { return s.itemName == theirs.itemName; });
        // A higher score in `whole` is fine, since it may have been reached elsewhere; a missing
        // song or a lower score is a loss. Stars and crowns are not compared.
        if (mine == whole.listHighscore.end() || mine->highestScore < theirs.highestScore)
            return ::testing::AssertionFailure() << "best score " << theirs.highestScore << " of "
                                                 << theirs.itemName << " of the " << what << " is lost";
    }
    return ::testing::AssertionSuccess();
}

// The economy's keepers, noting the hearts and diamonds the record held when they were started (the
// recharge may add hearts right after).
struct PurseAtStart : Vantu::Keyfall::EconomyKeepers {
    bool started = false;
    int life = -1, diamond = -1;
    void InitializeKeepers() override {
        // Only the first call is noted. The keepers can be started again later, when hearts and
        // diamonds may already have changed.
        if (!started) {
            started = true;
            life = ProfileHelper::Instance().CurrentLife();
            diamond = ProfileHelper::Instance().CurrentDiamond();
        }
        // Has to come after the purse is read, as this call may add hearts.
        EconomyKeepers::InitializeKeepers();
    }
};

// One launch of the game on one device.
class Launch {
public:
    Launch(const Device& device, const std::filesystem::path& cloudFolder, bool online, bool social,
           std::mt19937& random)
        : device_(device),
          random_(random),
          backend_(host_.world(), cloudFolder),
          social_(host_.world()),
          socialLogin_(social) {
        // Settings and record belong to the device, while the cloud folder passed in is shared by
        // both. That split is what lets two devices drift apart and meet again.
        Platform::PlayerPrefs::SetDirectory(device.folder / "prefs");
        Platform::Storage::SetWritablePath((device.folder / "data").string());
        std::filesystem::create_directories(device.folder / "data");
        Vantu::Keyfall::DeviceIdentifier::SetProvider([this] { return device_.id; });
        // A player id left by the previous launch may belong to another account, so each launch
        // begins without one.
        Vantu::Framework::PlatformServices::Playfab::PlayfabManager::PlayfabId.clear();
        // The clock stands still for all launches, so time-dependent changes such as the recharge
        // do not vary from one run to the next.
        Vantu::Utils::TimeHelper::SetClock([] { return 1'800'000'000.0; });
        Platform::CloudBackend::SetCurrent(&backend_);
        social_.AttachTo(backend_);
        Platform::SocialLogin::SetCurrent(&social_);
        Vantu::Utils::MessageBus::Instance().Initialize();
        ResetAccountStatics();
        ProfileHelper::SetKeepers(&keepers_);
        ProfileHelper::SetScreens(&screens_);
        // Set before any login is tried, so an offline launch fails already at the login and not
        // only at the record's load.
        if (!online) backend_.testSwitch.mode = Platform::LocalCloudBackend::Mode::Unreachable;
        online_ = online;
    }
    // The next launch builds its own host and services, so the process-wide pointers, and the id
    // provider that captures this object, must be cleared before the members go away.
    ~Launch() {
        ProfileHelper::SetScreens(nullptr);
        ProfileHelper::SetKeepers(nullptr);
        Platform::SocialLogin::SetCurrent(nullptr);
        Platform::CloudBackend::SetCurrent(nullptr);
        Vantu::Keyfall::DeviceIdentifier::SetProvider(nullptr);
        Vantu::Utils::TimeHelper::SetClock(nullptr);
    }

    void Settle(int frames = 12) {
        for (int i = 0; i < frames; ++i) host_.Step();
    }
    std::filesystem::path LocalFile() const { return device_.folder / "data" / "player"; }
    // The cloud player this launch logs in as: the social account's, or this device's guest.
    std::string Player() {
        Platform::CloudBackend::LoginResult result;
        std::string error;
        // Asks the store itself and not the login services, so the player can be looked up before
        // the game under test has logged in.
        if (socialLogin_)
            backend_.store()->LoginWithSocial("facebook", social_.userId, false, result, error);
        else
            backend_.store()->LoginWithDevice(device_.id, false, result, error);
        return result.playerId;
    }
    std::optional<UserDataModel> Cloud() {
        std::string player = Player();
        // No account means no cloud copy either, which Start treats as an empty cloud.
        if (player.empty()) return std::nullopt;
        Platform::CloudBackend::UserData data;
        std::string error;
        backend_.store()->ReadUserData(player, {"profile"}, data, error);
        if (!data.count("profile")) return std::nullopt;
        return ProfileHelper::ParseUserDataModel(data["profile"].value);
    }

    // Logs in, loads the record and answers the data chooser; checks the start's rules.
    void Start(std::ostringstream& trace) {
        // Both copies must be read before the login, because the start merges them and saves the
        // result over them. All expectations below are worked out from these two.
        auto device = ReadRecord(LocalFile());
        // An offline start cannot see the cloud, so a copy stored there must not influence what is
        // expected.
        auto cloud = online_ ? Cloud() : std::nullopt;
        auto& services = host_.world()
                             .CreateObject("PlatformServices")
                             .AddComponent<Vantu::Framework::PlatformServices::PlatformServices>();
        auto& profile = ProfileHelper::Instance();
        profile.Initialize({});
        // As the start does: the social login (which starts the record's load itself when it works),
        // then the record's load, which joins the one already running.
        std::vector<bool> completions;
        bool loginDone = false;
        auto load = [&] {
            loginDone = true;
            profile.InitializeUserData([&](bool ok) {
                completions.push_back(ok);
                // A working social login may have started the keepers already; the check avoids a
                // second start, while the other paths still get their purse noted.
                if (!keepers_.started) keepers_.InitializeKeepers();
            });
        };
        if (socialLogin_) {
            services.LoginwithFB([&](bool) { load(); });
        } else {
            StaticDataManager::isGuestLogin = true;
            services.LoginWithAuthService([&](bool) { load(); });
        }
        Settle();
        if (!loginDone) load();  // a failed device login answers nobody: the start goes on offline
        Settle();
        // Stays 0 when no chooser opens. Otherwise 1 picks the cloud copy and 2 the device copy.
        int choice = 0;
        if (!screens_.opened.empty() && screens_.opened.back() == "DataChooser") {
            choice = 1 + static_cast<int>(random_() % 2);
            auto& popup = host_.world().CreateObject("DataChooser");
            popup.SetActive(false);
            auto& chooser = popup.AddComponent<Vantu::Keyfall::DataChooserController>();
            popup.SetActive(true);
            chooser.onSelectDataClick(choice);
            Settle();
        }
        // Exactly one answer is allowed. None would mean a start that still waits, and two that
        // the login's load and the explicit one were not joined.
        ASSERT_EQ(completions, std::vector<bool>{true}) << trace.str();
        const int purseLife = keepers_.life, purseDiamond = keepers_.diamond;

        // The copy the rules choose.
        UserDataModel expected;
        const char* rule;
        // A device without a readable file takes part with a new record of 20 hearts and 20
        // diamonds.
        UserDataModel deviceCopy = device ? *device : ProfileHelper::PrepareNewUserData();
        // The order of these branches matters. Offline and empty cloud come first, as there is
        // nothing to compare. A newer copy saved on this device comes next and wins before any
        // choice counts. Only then is the player's answer looked at.
        if (!online_) {
            expected = deviceCopy, rule = "offline";
        } else if (!cloud) {
            expected = deviceCopy, rule = "empty cloud";
            // The first-login reward, once per record and kind of login: the record says if it was paid.
            const auto& paid = deviceCopy.collectedRewards;
            const char* reward =
                socialLogin_ ? ProfileHelper::SOCIAL_LOGIN_REWARD : ProfileHelper::FIRST_LOGIN_REWARD;
            // A record at 20 without the mark is expected to start with 45; with the mark it stays
            // at 20.
            if (std::find(paid.begin(), paid.end(), reward) == paid.end())
                expected.diamond += 25;
            else
                rule = "empty cloud, reward paid before";
        } else if (deviceCopy.dataVersion > cloud->dataVersion && deviceCopy.lastsyncDevice == device_.id) {
            expected = deviceCopy, rule = "device newer";
        } else if (choice == 2) {
            expected = deviceCopy, rule = "chose device";
        } else {
            // Also reached by a guest whose copies differ: nobody is asked, so choice is 0 and the
            // cloud's purse is expected just as without a clash.
            expected = *cloud, rule = choice == 1 ? "chose cloud" : "no clash";
        }
        trace << "  start " << device_.id.substr(0, 2) << (online_ ? " online" : " offline")
              << (socialLogin_ ? " social" : " guest") << ": " << rule << "\n";
        ASSERT_TRUE(keepers_.started) << trace.str();
        // Compared with the purse noted when the keepers started, because the live record may have
        // gained hearts since.
        EXPECT_EQ(purseLife, expected.life) << trace.str();
        EXPECT_EQ(purseDiamond, expected.diamond) << trace.str();
        const auto& record = *profile.RawUserData();
        // Whichever purse was chosen, the record must hold the purchases and best scores of both
        // copies.
        if (device) {
            EXPECT_TRUE(Holds(record, *device, "device copy")) << trace.str();
        }
        if (cloud) {
            EXPECT_TRUE(Holds(record, *cloud, "cloud copy")) << trace.str();
        }
    }

    // A few random things a player does, with what they reach noted in the oracle.
    void Play(Oracle& oracle, std::ostringstream& trace) {
        auto& profile = ProfileHelper::Instance();
        auto& best = HighScoreManager::Instance();
        // Two to seven actions, so some launches barely change the record and others change it
        // several times.
        int actions = 2 + static_cast<int>(random_() % 6);
        for (int a = 0; a < actions; ++a) {
            switch (random_() % 4) {
                case 0: {  // a run: a heart, some diamonds from the board, best results, a save
                    std::string song = SongId(static_cast<int>(random_() % kSongs));
                    int score = static_cast<int>(random_() % 1000), steps = static_cast<int>(random_() % 7);
                    profile.SetCurrentLife(profile.CurrentLife() - 1);
                    profile.SetCurrentDiamond(profile.CurrentDiamond() + static_cast<int>(random_() % 4));
                    if (best.UpdateHighScore(song, score, ScoreType::Score)) {
                        // Steps from 0 to 6 are split into stars and crowns: 2 steps give 2 stars,
                        // 5 steps give 3 stars and 2 crowns. Both are noted only when the score
                        // was a new best.
                        if (steps > 3) best.UpdateHighScore(song, steps - 3, ScoreType::Crown);
                        if (steps > 0) best.UpdateHighScore(song, std::min(steps, 3), ScoreType::Star);
                    }
                    // The oracle works out the maximum itself and does not rely on the answer of
                    // UpdateHighScore, so a best score wrongly refused there is noticed at the
                    // end.
                    oracle.best[song] = std::max(oracle.best[song], score);
                    profile.PushUserData(true);
                    trace << "    play " << song << " " << score << "\n";
                    break;
                }
                case 1: {  // a purchase
                    std::string song = SongId(static_cast<int>(random_() % kSongs));
                    Vantu::Keyfall::SongDataModel record;
                    record.storeID = song;
                    record.pricePrimary = kPrice;
                    // Beyond what stars can reach here: eight songs with three stars each give 24.
                    record.starsToUnlock = 99;
                    auto* bought = profile.ListBoughtSongs();
                    // Leaves the switch, not the loop, so the frames after it still pass for a
                    // song already owned.
                    if (std::find(bought->begin(), bought->end(), song) != bought->end()) break;
                    // Only a purchase that went through enters the oracle. A refused one must not
                    // be demanded from the record later.
                    if (Vantu::Keyfall::SongUnlockRules::BuySongWithDiamonds(record)) {
                        oracle.bought.insert(song);
                        trace << "    buy " << song << "\n";
                    }
                    break;
                }
                case 2:  // the network drops uploads for a while, or comes back
                    // An offline launch stays unreachable to its end; changing its mode here would
                    // let its saves upload after all.
                    if (online_) {
                        bool failing = random_() % 2;
                        backend_.testSwitch.mode = failing ? Platform::LocalCloudBackend::Mode::Fail
                                                           : Platform::LocalCloudBackend::Mode::Answer;
                        trace << "    uploads " << (failing ? "fail" : "work") << "\n";
                    }
                    break;
                default:
                    profile.PushUserData(true);
                    trace << "    save\n";
            }
            Settle(3);
        }
    }

    // Going to the background: saved and uploaded.
    void Leave() {
        // When uploads fail at this point, the progress exists only in the device's file, and a
        // later start on that device has to bring it to the cloud.
        ProfileHelper::Instance().PushUserData(true);
        Settle();
    }
    void NetworkWorks() { backend_.testSwitch.mode = Platform::LocalCloudBackend::Mode::Answer; }

private:
    // Declared first because the backend and the social login are built from its world. Members
    // are destroyed in reverse order, so the host outlives both.
    Platform::HeadlessHost host_;
    Device device_;
    // Shared with the test and not copied, so that all launches draw from one sequence.
    std::mt19937& random_;
    Platform::LocalCloudBackend backend_;
    Platform::LocalSocialLogin social_;
    RecordingScreens screens_;
    PurseAtStart keepers_;
    bool socialLogin_ = true;
    bool online_ = true;
};

class ProfileProperty : public testing::TestWithParam<uint32_t> {
protected:
    ~ProfileProperty() override {
        ResetAccountStatics();
        // A launch leaves the settings folder and the storage path pointing at its device, so both
        // are moved away once here, after the last launch.
        Platform::PlayerPrefs::SetDirectory(folder.path() / "prefs");
        Platform::Storage::SetWritablePath(previousWritable_);
    }
    TempDirectory folder;
    LogCapture quiet;
    // Initialized together with the fixture, before the first launch changes the path.
    std::string previousWritable_ = Platform::Storage::WritablePath();
};

TEST_P(ProfileProperty, NoPurchaseOrBestScoreIsEverLost) {
    // One generator decides devices, logins, choices and plays, so the seed in a failure's trace
    // is enough to repeat the whole run.
    std::mt19937 random(GetParam());
    Device devices[2] = {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", folder.path() / "phone"},
                         {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", folder.path() / "tablet"}};
    const auto cloud = folder.path() / "cloud";
    Oracle oracle;
    std::ostringstream trace;
    trace << "seed " << GetParam() << "\n";
    for (int launch = 0; launch < 8; ++launch) {
        const Device& device = devices[random() % 2];
        // About three launches in four are online and two in three are social. Guests of the two
        // devices are separate cloud players, so the devices share progress only through the
        // social account.
        bool online = random() % 4 != 0;
        bool social = random() % 3 != 0;
        // Lives for one turn of the loop, so its destructor has cleared the process-wide pointers
        // before the next launch sets its own.
        Launch game(device, cloud, online, social, random);
        game.Start(trace);
        // A fatal check leaves only Start, not this test, so the run is stopped here before later
        // launches pile up failures that follow from the first.
        if (HasFatalFailure() || HasFailure()) return;
        game.Play(oracle, trace);
        game.Leave();
    }
    // Both devices come online in turn, uploads working: everything reached anywhere is on both.
    for (int final = 0; final < 3; ++final) {
        // Phone, tablet, phone, all with the social account. The phone uploads what it holds, the
        // tablet adds its own part, and the phone comes back to fetch that.
        Launch game(devices[final % 2], cloud, true, true, random);
        game.Start(trace);
        if (HasFatalFailure()) return;
        game.NetworkWorks();
        game.Leave();
        const auto& record = *ProfileHelper::Instance().RawUserData();
        // After the first of these launches the tablet's progress may still be in its own file
        // only, so the oracle is applied from the second launch on.
        if (final == 0) continue;
        for (const auto& song : oracle.bought)
            EXPECT_NE(std::find(record.listBoughtSongs.begin(), record.listBoughtSongs.end(), song),
                      record.listBoughtSongs.end())
                << song << " bought, now lost\n"
                << trace.str();
        for (const auto& [song, score] : oracle.best) {
            auto it = std::find_if(record.listHighscore.begin(), record.listHighscore.end(),
                                   [&name = song](auto& s) { return s.itemName == name; });
            ASSERT_NE(it, record.listHighscore.end()) << song << "\n" << trace.str();
            // Equal and not merely at least: a score that nobody reached would be as wrong as a
            // lost one.
            EXPECT_EQ(it->highestScore, score) << song << "\n" << trace.str();
        }
    }
}

// The end of the range is not included, so the seeds run from 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, ProfileProperty, testing::Range<uint32_t>(1, 41),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace MuvraTest
