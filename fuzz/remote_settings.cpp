// The remote settings file as the content server sends it ("remote-config.json"), any bytes at all,
// through the settings service, the game's copy of the settings and what the home list and the locked
// songs make of them. What must hold: a file that is a JSON object is taken whole (every key reads
// back its text, or its JSON for a value that is not text, and no key of an earlier file is left),
// anything else fails the fetch and leaves the settings as they were; the home list still holds every
// song once and in order, with surprise gifts only before the song their position names and never
// more gifts than positions; a gift never grants a negative amount; the trial check takes any ad
// frequency and any trial count.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/local/ContentRemoteSettings.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "driver/Fail.h"
#include "economy/LockedSongManager.h"
#include "economy/TimeHelper.h"
#include "meta/ads/AdItemView.h"
#include "meta/home/NewHomeSceneController.h"
#include "platform/Json.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebClient.h"

namespace {

using Remote = Vantu::Framework::PlatformServices::FirebaseRemoteConfig;
using Vantu::Keyfall::HomeListEntry;
using Vantu::Keyfall::NewHomeSceneController;

// A download that is already over, with the body the server sent.
class SentFile : public Platform::WebRequest {
public:
    SentFile(std::string url, std::string_view body) {
        url_ = std::move(url);
        data_.assign(body.begin(), body.end());
        done_ = true;
        progress_ = 1;
    }
    void Abort() override {}
};

class OneFileServer : public Platform::WebClient {
public:
    std::string body;
    std::shared_ptr<Platform::WebRequest> Get(const std::string& url,
                                              const Platform::WebRequestOptions&) override {
        return std::make_shared<SentFile>(url, body);
    }
};

// The settings the game reads, in a file the server could send: the state before the fuzzed one.
const char* kEarlier = R"({"fbLoginReward":"25","AdFrequencyforlockedsong":"3","SurpriseGiftPositions":"6~",)"
                       R"("SurpriseGiftConfig":"6`H~","earlier-only":{"a":[1,2]}})";

// The settings the game keeps a copy of, by the key the file names them with.
struct GameSetting {
    const char* key;
    std::string* field;
};
const GameSetting kGameSettings[] = {{"ShandarPercentage", &Remote::shandarPercentage},
                                     {"SabashPercentage", &Remote::sabashPercentage},
                                     {"GazabPercentage", &Remote::gazabPercentage},
                                     {"SurpriseGiftPositions", &Remote::SurpriseGiftPositions},
                                     {"SurpriseGiftConfig", &Remote::SurpriseGiftConfig},
                                     {"AdFrequencyforlockedsong", &Remote::AdFrequencyforlockedsong},
                                     {"fbLoginReward", &Remote::fbLoginReward}};

// The piece names the place `n` as a whole number would (leading zeros and all).
bool Names(const std::string& piece, size_t n) {
    long long value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return !piece.empty() && ec == std::errc() && end == piece.data() + piece.size() &&
           value == static_cast<long long>(n);
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Fetches once and returns whether the fetch says it completed.
bool FetchFile(Platform::World& world, Platform::ContentRemoteSettings& settings, OneFileServer& server,
               std::string_view body) {
    server.body.assign(body.begin(), body.end());
    int answers = 0;
    bool completed = false;
    settings.Fetch(0, [&](const Platform::RemoteSettings::FetchResult& result) {
        ++answers;
        completed = result.state == Platform::RemoteSettings::FetchState::Completed;
        if (completed != (result.status == Platform::RemoteSettings::LastFetchStatus::Success)) FUZZ_FAIL();
    });
    world.Tick(0.016);
    // Every fetch is answered, once, in the next frame.
    if (answers != 1) FUZZ_FAIL();
    return completed;
}

void CheckHomeList(size_t songs, const std::vector<std::string>& positions,
                   const std::vector<std::string>& rewards, bool loggedIn) {
    NewHomeSceneController::SpawnSettings s;
    s.showGameListAd = true;
    s.surpriseGiftPositions = positions;
    s.surpriseGiftRewardData = rewards;
    s.songComingSoonPosition = static_cast<int>(songs / 2);
    s.facebookLoginPosition = 1;
    s.socialLoggedIn = loggedIn;
    const auto list = NewHomeSceneController::SpawnSongsItem(songs, s);
    size_t nextSong = 0, gifts = 0;
    for (const auto& entry : list) {
        if (entry.kind == HomeListEntry::Kind::Song) {
            if (entry.songIndex != static_cast<int>(nextSong) || entry.crownsUnlock < 0) FUZZ_FAIL();
            ++nextSong;
        } else if (entry.kind == HomeListEntry::Kind::SurpriseGift) {
            ++gifts;
            // The gift stands before the song its position names.
            bool named = false;
            for (const auto& p : positions) named = named || Names(p, nextSong);
            if (!named) FUZZ_FAIL();
            if (!entry.reward.empty() &&
                std::find(rewards.begin(), rewards.end(), entry.reward) == rewards.end())
                FUZZ_FAIL();
            Vantu::Keyfall::AdItemView gift;
            gift.SetRewardData(entry.reward.empty() ? Vantu::Keyfall::AdItemView::DEFAULT_REWARD
                                                    : entry.reward);
            if (gift.RewardAmount() < 0) FUZZ_FAIL();
        }
    }
    if (nextSong != songs || gifts > positions.size()) FUZZ_FAIL();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), data ? size : 0);
    Remote::ResetToDefaults();
    Platform::World world;
    OneFileServer server;
    Platform::WebClient::SetCurrent(&server);
    Platform::Reachability::SetProvider([] { return true; });
    {
        Platform::ContentRemoteSettings settings(world);
        Platform::RemoteSettings::SetCurrent(&settings);
        if (!FetchFile(world, settings, server, kEarlier)) FUZZ_FAIL();
        settings.Activate();

        const bool taken = FetchFile(world, settings, server, body);
        const auto parsed = Platform::Json::Parse(body);
        if (taken != (parsed && parsed->is_object())) FUZZ_FAIL();
        settings.Activate();
        std::string value;
        if (taken) {
            for (const auto& [key, sent] : parsed->items()) {
                if (!settings.GetValue(key, value)) FUZZ_FAIL();
                if (sent.is_string() ? value != sent.get<std::string>()
                                     : Platform::Json::Parse(value) != sent)
                    FUZZ_FAIL();
            }
            if (!parsed->contains("earlier-only") && settings.GetValue("earlier-only", value)) FUZZ_FAIL();
        } else {
            if (!settings.GetValue("fbLoginReward", value) || value != "25") FUZZ_FAIL();
            if (!settings.GetValue("earlier-only", value)) FUZZ_FAIL();
        }

        // The game's copy: taken key by key from what the service holds.
        Platform::RemoteSettings::FetchResult success;
        success.state = Platform::RemoteSettings::FetchState::Completed;
        success.status = Platform::RemoteSettings::LastFetchStatus::Success;
        Remote::FetchComplete(success);
        world.Tick(0.016);
        for (const auto& setting : kGameSettings) {
            const bool held = settings.GetValue(setting.key, value);
            if (held && *setting.field != value) FUZZ_FAIL();
        }
        Platform::RemoteSettings::SetCurrent(nullptr);
    }

    // What the home list and the locked songs make of the settings.
    const auto positions = SplitAt(Remote::SurpriseGiftPositions, '~');
    const auto rewards = SplitAt(Remote::SurpriseGiftConfig, '~');
    for (size_t songs : {size_t{0}, size_t{1}, size_t{9}, size_t{40}})
        for (bool loggedIn : {false, true}) CheckHomeList(songs, positions, rewards, loggedIn);

    const int frequency = Vantu::Keyfall::LockedSongManager::AdFrequency();
    const auto now = Vantu::Utils::TimeHelper::UnixTimeStampToDateTime(1.8e9);
    std::vector<Vantu::Keyfall::LockedSongAdModel> trials;
    for (int32_t count : {INT_MIN, -1, 0, 1, 3, INT_MAX}) {
        Vantu::Keyfall::LockedSongAdModel trial;
        trial.itemName = "song";
        trial.date = Vantu::Utils::TimeHelper::ToLocalDateText(now);
        trial.count = count;
        trials.push_back(trial);
    }
    Vantu::Keyfall::LockedSongManager::IsTrialWithheld("song", trials, frequency, now);

    Platform::Reachability::SetProvider(nullptr);
    Platform::WebClient::SetCurrent(nullptr);
    Remote::ResetToDefaults();
    return 0;
}
