/*
 * Loads the game's data without the start-up screens, running the game manager's refreshes in
 * turn. The version and catalogue refreshes write into a shared Answer while Await runs frames
 * through the caller's step, and a failed download falls back to the local copy. What decides
 * success is whether a version record and a filled catalogue are held in the end, not whether the
 * downloads worked.
 */
#include "core/startup/GameDataRefresh.h"

#include <memory>

#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/ui/TextTable.h"

namespace Vantu::Keyfall {

namespace {
// What one refresh answered; shared with its handlers, which may answer after a caller gave up.
struct Answer {
    bool done = false;
    bool changed = false;
    // Empty after an answer means that the refresh succeeded.
    std::string error;
};

// The answer is checked before each frame, so one already given costs none. With maxFrames 3, step
// runs at most three times and an answer during the third still counts. A false from step ends the
// wait at once.
bool Await(const std::shared_ptr<Answer>& answer, const std::function<bool()>& step, int maxFrames) {
    for (int i = 0; i < maxFrames && !answer->done; ++i)
        if (!step()) return false;
    return answer->done;
}
}  // namespace

bool GameDataRefresh::Run(const std::function<bool()>& step, std::string* error, int maxFrames) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The manager announces a new catalogue on the bus.
    if (auto& bus = Utils::MessageBus::Instance(); !bus.IsInitialized()) bus.Initialize();
    auto& manager = GameManager::Instance();
    manager.LoadLocalGameData();
    manager.SaveGameData();
    manager.Initialize();

    auto versions = std::make_shared<Answer>();
    manager.RefreshGameVersionsData([versions] { versions->done = true; },
                                    [versions](const std::string& m) {
                                        versions->error = m;
                                        versions->done = true;
                                    });
    if (!Await(versions, step, maxFrames)) return fail("no answer for the version file");
    if (!versions->error.empty()) {
        Platform::Log::Warning("Error downloading game version data: " + versions->error);
        manager.LoadLocalGameVersions();
    }
    // Checked after both paths, because the fallback may have found no kept record either.
    if (!manager.VersionsData()) return fail("no version record (" + versions->error + ")");

    manager.LoadGameConfigDataFromLocal();

    manager.LoadStoreDataFromLocal();
    auto store = std::make_shared<Answer>();
    manager.RefreshStoreData(
        [store](bool changed) {
            store->changed = changed;
            store->done = true;
        },
        [store](const std::string& m) {
            store->error = m;
            store->done = true;
        });
    if (!Await(store, step, maxFrames)) return fail("no answer for the catalogue");
    if (!store->error.empty()) Platform::Log::Warning("Error downloading store data " + store->error);
    // A failed download leaves changed at false, so this covers both the failure and an unchanged
    // catalogue.
    if (!store->changed) manager.LoadStoreDataFromLocal();
    // A catalogue without songs counts as none. The reason reads "no catalogue (empty)" when the
    // refresh itself gave no error.
    if (!manager.StoreData() || manager.StoreData()->listAllSongs.empty())
        return fail("no catalogue (" + (store->error.empty() ? std::string("empty") : store->error) + ")");

    // Nobody waits for this one: Run can return true before the texts arrive, and a failure leaves
    // the text table as it is.
    manager.RefreshLocalizationData(
        [&manager] {
            auto& table = Platform::TextTable::Shared();
            if (manager.LocalizationData && table.Load(*manager.LocalizationData)) table.ReloadLanguage();
        },
        {});
    manager.SetSessionData(std::make_shared<SessionDataModel>());
    return true;
}

}  // namespace Vantu::Keyfall
