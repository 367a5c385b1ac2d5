#pragma once
// The accounts World plus the game manager's files in a fresh folder, the message bus, and recording
// stand-ins for the layers above the profile (the best-score totals and the screens).
#include <fstream>
#include <string>
#include <vector>

#include "AccountsFixture.h"
#include "core/game/GameManager.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "events/MessageBus.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace MuvraTest {

// Totals as a best-score keeper would give them, and how often the keepers were started.
// The process-wide switches the profile and the services leave behind, back to a fresh launch.
inline void ResetAccountStatics() {
    using Vantu::Keyfall::StaticDataManager;
    // These values live as long as the process, so a guest flag, popup argument or remote setting
    // left by one test would otherwise be seen by the next.
    StaticDataManager::isGuestLogin = false;
    StaticDataManager::DataUploadBlock = false;
    StaticDataManager::generalObjs.clear();
    StaticDataManager::generalObj.reset();
    Vantu::Keyfall::ProfileHelper::currentDevice.clear();
    Vantu::Framework::PlatformServices::FirebaseRemoteConfig::ResetToDefaults();
}

// Totals as a best-score keeper would give them, and how often the keepers were started.
class CountingKeepers : public Vantu::Keyfall::ProfileKeepers {
public:
    int stars = 0, crowns = 0, started = 0;
    // While this is true a save copies the two totals into the record. Set to false it stands for
    // keepers that have not counted yet, and the totals already in the record then survive the
    // save.
    bool ready = true;
    int TotalStars() override { return stars; }
    int TotalCrowns() override { return crowns; }
    bool TotalsReady() override { return ready; }
    void InitializeKeepers() override { ++started; }
};

// Shows nothing. Popup names are kept in order, so a test can compare the whole list and notice a
// popup that opened twice.
class RecordingScreens : public Vantu::Keyfall::ProfileScreens {
public:
    // A test sets this to stand for a run in progress; a diamond change is then announced at once
    // but not saved.
    bool onGameScreen = false;
    std::vector<std::string> opened;
    int closed = 0;
    bool IsOnGameScreen() override { return onGameScreen; }
    bool OpenPopup(const std::string& name) override {
        opened.push_back(name);
        return true;
    }
    void CloseTopPopup() override { ++closed; }
};

inline Vantu::Keyfall::ScoreItemModel MakeScore(const std::string& song, int score, int stars,
                                                int crowns = 0) {
    Vantu::Keyfall::ScoreItemModel s;
    s.itemName = song;
    s.highestScore = score;
    s.highestStar = stars;
    s.highestCrown = crowns;
    return s;
}

class ProfileTest : public AccountsTest {
protected:
    using ProfileHelper = Vantu::Keyfall::ProfileHelper;
    using UserDataModel = Vantu::Keyfall::UserDataModel;

    ProfileTest() {
        // Must be read before the next line replaces it, because the destructor restores it.
        previousWritable_ = Platform::Storage::WritablePath();
        Platform::Storage::SetWritablePath((folder.path() / "data").string());
        std::filesystem::create_directories(folder.path() / "data");
        Vantu::Utils::MessageBus::Instance().Initialize();
        ResetStatics();
        // The addresses of two members are handed out here, so the destructor has to take them
        // back before the members are gone.
        ProfileHelper::SetKeepers(&keepers);
        ProfileHelper::SetScreens(&screens);
        auto& bus = Vantu::Utils::MessageBus::Instance();
        bus.Subscribe(Vantu::Utils::MessageBusType::DiamondChanged, onDiamond);
        bus.Subscribe(Vantu::Utils::MessageBusType::LifeChanged, onLife);
    }
    ~ProfileTest() override {
        ProfileHelper::SetKeepers(nullptr);
        ProfileHelper::SetScreens(nullptr);
        ResetStatics();
        Platform::Storage::SetWritablePath(previousWritable_);
    }
    static void ResetStatics() { ResetAccountStatics(); }

    ProfileHelper& profile() { return ProfileHelper::Instance(); }

    // The device login answered.
    void LoginAsGuest() {
        services().LoginWithAuthService({});
        Settle();
        // Set by hand once the login has settled. The clash tests depend on it: a guest takes a
        // differing cloud copy silently, a social player is asked.
        Vantu::Keyfall::StaticDataManager::isGuestLogin = true;
    }
    // Initialize and InitializeUserData, answered; the completion's calls are counted.
    void StartProfile() {
        profile().Initialize({});
        // An empty completions list after this call means that the start is still waiting, for
        // example for the data chooser.
        profile().InitializeUserData([this](bool ok) { completions.push_back(ok); });
        Settle();
    }
    // A record as this device or another would have saved it.
    UserDataModel Record(int life, int diamond, int version, const std::string& device) {
        // Version and device id together decide whether a device copy outranks the cloud's:
        // version 9 last saved on this device beats version 4 in the cloud, whatever the purse
        // holds.
        UserDataModel r;
        r.life = life;
        r.diamond = diamond;
        r.dataVersion = version;
        r.lastsyncDevice = device;
        return r;
    }
    void WriteLocal(const UserDataModel& record) { WriteLocalText(Platform::Json::ToText(record)); }
    void WriteLocalText(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test goes on.
        std::ofstream(folder.path() / "data" / "player", std::ios::binary) << text;
    }
    std::optional<UserDataModel> ReadLocal() {
        Platform::FileWriter::Flush();  // the saves made so far, landed
        std::ifstream in(folder.path() / "data" / "player", std::ios::binary);
        // No file means that nothing was saved, which some tests check for.
        if (!in) return std::nullopt;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return ProfileHelper::ParseUserDataModel(text);
    }
    void WriteCloud(const UserDataModel& record) {
        std::map<std::string, int64_t> versions;
        std::string error;
        ASSERT_TRUE(backend.store()->UpdateUserData(
            playerId(), {{"profile", {Platform::Json::ToText(record), std::nullopt}}}, versions, error))
            << error;
    }
    void WriteCloudText(const std::string& text) {
        std::map<std::string, int64_t> versions;
        std::string error;
        ASSERT_TRUE(backend.store()->UpdateUserData(playerId(), {{"profile", {text, std::nullopt}}}, versions,
                                                    error));
    }
    std::optional<UserDataModel> ReadCloud() {
        std::string text = CloudValue(playerId(), "profile");
        // Checked before parsing, because ParseUserDataModel gives a zero record for empty text
        // and a missing copy would look like a stored one.
        if (text.empty()) return std::nullopt;
        return ProfileHelper::ParseUserDataModel(text);
    }
    CountingKeepers keepers;
    RecordingScreens screens;
    std::vector<bool> completions;
    int diamondMessages = 0, lifeMessages = 0;
    const std::string thisDevice = deviceId;

private:
    Vantu::Utils::MessageHandler onDiamond = Vantu::Utils::MessageHandler::FromCallable(
        [this](const Vantu::Utils::Message&) { ++diamondMessages; });
    Vantu::Utils::MessageHandler onLife =
        Vantu::Utils::MessageHandler::FromCallable([this](const Vantu::Utils::Message&) { ++lifeMessages; });
    std::string previousWritable_;
};

}  // namespace MuvraTest
