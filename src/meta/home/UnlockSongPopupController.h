#pragma once
// The unlocked-songs popup ("SongUnlockedPopup"), shown by the results when a run's stars opened new
// songs: a card per song in its unlocked look; touching one starts it (once), or sends a player without
// hearts to the hearts shop.
#include <functional>
#include <vector>

#include "economy/NewlyUnlockedSongModel.h"
#include "platform/core/Routine.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewSongItemView;

// A scene controller, so that whoever shows the popup hands it the songs the way every screen gets its
// data.
class UnlockSongPopupController : public Platform::SceneController {
public:
    static constexpr const char* NO_DATA_LOG =
        "Trying to show new unlocked songs without any data. Closing scene";

    // The prepared cards, as many as the popup has room for.
    std::vector<NewSongItemView*> songItems;
    Platform::GameObject* grid = nullptr;
    Platform::GameObject* btnClose = nullptr;
    // Where the popup hands over; the scene data connects them.
    std::function<void()> openMainGame;
    std::function<void()> suggestRechargeLives;

    // With a NewlyUnlockedSongModel (or a pointer to one) in the data.
    void OnSet(const Platform::SceneData& data) override;
    void OnSet(const NewlyUnlockedSongModel* data);
    void OnSongClicked(const SongDataModel& song);
    void ClosePopup();
    int shownCount() const { return shown_; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void PrepareCards();
    Platform::Routine C_ShowUnlockedSongs(NewlyUnlockedSongModel songs);
    bool started_ = false;
    bool filled_ = false;
    int shown_ = 0;
};

}  // namespace Vantu::Keyfall
