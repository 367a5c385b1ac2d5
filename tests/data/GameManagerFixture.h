/*
 * Sets up what a game manager test needs, then lets the test drive real HTTP traffic and headless
 * frames together. The constructor points the process-wide storage, resource, content and network
 * settings at this fixture's own folders and loopback server, and the destructor detaches the
 * client and the hooks again before the members go. Tests get the manager through manager(), which
 * connects it to the recording services, and call Pump until an answer has arrived. RefreshOutcome
 * supplies callbacks that note how a refresh ended, so a test can check both the result and the
 * number of answers.
 */
#pragma once
// A headless World with the real curl client, a loopback content server, a fresh writable folder,
// resource folder and preference store, and a game manager whose keepers are recorded.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "backends/curl/CurlWebClient.h"
#include "content/files/AssetDownloader.h"
#include "core/game/GameManager.h"
#include "core/localization/LocalizationManager.h"
#include "events/MessageBus.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebClient.h"
#include "platform/resources/Resources.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"
#include "support/HeadlessFixture.h"
#include "support/LoopbackServer.h"

namespace MuvraTest {

// Records what the manager asked of the profile, achievements, cloud and overlay.
class RecordingServices : public Vantu::Keyfall::GameManagerServices {
public:
    // This flag and the next are answers that the manager reads; a test changes them to play
    // another situation.
    bool userDataInitialized = true;
    bool platformServices = true;
    // Counts the calls to IncreaseDataVersion, starting from 0.
    int dataVersion = 0;
    std::string userData = R"({"diamond":5})";
    // Kept as optionals, so a call without any text can be told from a call with an empty one.
    std::vector<std::optional<std::string>> deserialized;
    // One entry for each push, holding its force flag, so the size is the number of pushes.
    std::vector<bool> pushes;
    int diamondsAdded = 0;
    int loadingHidden = 0;
    int bundleCacheCleared = 0;
    std::string propertiesCsv;
    std::string achievementsCsv;
    // Initialising and restoring take the same two texts, so separate lists show which of the two
    // was asked for.
    std::vector<std::pair<std::string, std::string>> initialized;
    std::vector<std::pair<std::string, std::string>> restored;
    std::vector<std::pair<std::string, std::string>> cloud;

    bool IsUserDataInitialized() const override { return userDataInitialized; }
    void IncreaseDataVersion() override { ++dataVersion; }
    std::string SerializedUserData() override { return userData; }
    // Only records the text. userData stays as it was, so SerializedUserData keeps returning what
    // the test has set.
    void DeserializeUserData(const std::optional<std::string>& text) override {
        deserialized.push_back(text);
    }
    void PushUserData(bool force) override { pushes.push_back(force); }
    void AddDiamonds(int amount) override { diamondsAdded += amount; }
    std::string AchievementPropertiesCSV() const override { return propertiesCsv; }
    std::string AchievementUnlockedAndClaimedCSV() const override { return achievementsCsv; }
    void InitializeAchievementsWithCSV(const std::string& p, const std::string& a) override {
        initialized.emplace_back(p, a);
    }
    void RestoreAchievementDataFromDump(const std::string& p, const std::string& a) override {
        restored.emplace_back(p, a);
    }
    bool HasPlatformServices() const override { return platformServices; }
    void SetCloudUserData(const std::string& key, const std::string& content) override {
        cloud.emplace_back(key, content);
    }
    void HideLoading() override { ++loadingHidden; }
    void ClearAssetBundleCache() override { ++bundleCacheCleared; }
};

class GameManagerTest : public HeadlessTest {
protected:
    // Members are constructed before this body runs, so server can already give its address. The
    // folders are created before the storage and resource settings are pointed at them.
    GameManagerTest() {
        writable = (folder.path() / "data").string();
        assets = folder.path() / "assets";
        std::filesystem::create_directories(writable);
        std::filesystem::create_directories(assets);
        Platform::Storage::SetWritablePath(writable);
        Platform::Resources::SetRoot(assets);
        Platform::ContentSettings::SetBaseUrl(server.BaseUrl());
        // The function reads online at each call, so a test can go offline midway by changing the
        // member.
        Platform::Reachability::SetProvider([this] { return online; });
        Vantu::Utils::AssetDownloader::Reload();
        Vantu::Utils::LocalizationManager::Reset();
        world().AddSystem(&client);
        Platform::WebClient::SetCurrent(&client);
        Vantu::Utils::MessageBus::Instance().Initialize();
    }
    ~GameManagerTest() override {
        // The manager's first-launch text table fetch answers in wall-clock time, whatever headless
        // time a test stepped: let it land before the server goes, so every test ends the same way.
        Pump([this] { return client.activeCount() == 0; });
        server.Stop();
        Platform::WebClient::SetCurrent(nullptr);
        // The world belongs to the base class, which is destroyed after this class's members.
        // Without this line it would go on holding a pointer to a client that no longer exists.
        world().RemoveSystem(&client);
        // The provider captured this fixture, so it must not stay installed once the fixture is
        // gone.
        Platform::Reachability::SetProvider(nullptr);
        Platform::Resources::ResetRoot();
        Vantu::Utils::AssetDownloader::Reload();
        Vantu::Utils::LocalizationManager::Reset();
    }

    // The manager, made on first use (its creation starts reading the downloaded text table).
    Vantu::Keyfall::GameManager& manager() {
        auto& m = Vantu::Keyfall::GameManager::Instance();
        // Set on every call, because the manager is reached through a shared Instance() while
        // services belongs to the current test.
        m.SetServices(&services);
        return m;
    }

    // Steps small frames until the predicate holds; false after `realSeconds` of wall time.
    bool Pump(const std::function<bool()>& predicate, double realSeconds = 10) {
        // Measured on the wall clock because the sockets work in real time; the headless clock
        // moves only by what StepFrame is given.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // Tested before the first step, so a condition that already holds returns true without a
        // frame passing.
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > until) return false;
            client.Poll(2);
            host.StepFrame(0.002);
        }
        return true;
    }

    // The name may contain folders, which are created as needed. The temporary stream closes at
    // the end of its statement, so the file is complete on return, and an earlier one is replaced.
    void WriteResource(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((assets / name).parent_path());
        std::ofstream(assets / name, std::ios::binary) << text;
    }
    // Looks at the disk as it is now, without the flush that ReadWritable makes first.
    bool WritableExists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::path(writable) / name);
    }
    // A missing file gives an empty string, the same as an empty file; WritableExists tells the
    // two apart.
    std::string ReadWritable(const std::string& name) const {
        Platform::FileWriter::Flush();  // the saves made so far, landed
        std::ifstream in(std::filesystem::path(writable) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder;
    std::string writable;
    std::filesystem::path assets;
    bool online = true;
    RecordingServices services;
    Backends::CurlWebClient client;
    LoopbackServer server;
};

// What one refresh reported.
struct RefreshOutcome {
    std::vector<std::string> errors;
    std::vector<bool> completes;
    // Errors and completions together, so a test can require exactly one answer from a refresh.
    int calls() const { return int(errors.size() + completes.size()); }
    // For refreshes that report no changed flag; false is stored just to count the call. The
    // callbacks made here and below hold a pointer to this object, so it must stay in place until
    // the refresh has answered.
    auto Complete() {
        return [this] { completes.push_back(false); };
    }
    auto Changed() {
        return [this](bool changed) { completes.push_back(changed); };
    }
    auto Error() {
        return [this](const std::string& m) { errors.push_back(m); };
    }
};

}  // namespace MuvraTest
