#pragma once
// The popup that lets the player choose between the cloud copy and the device copy of the progress when
// they differ. It finds the two copies in StaticDataManager::generalObjs (cloud first). Whatever copy
// is chosen keeps every bought song and best result of the other.
#include "core/profile/UserDataModel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

class DataChooserController : public Platform::Behaviour {
public:
    static constexpr float SONG_ROW_HEIGHT = 50;

    // The cloud copy's panel, then the device copy's.
    Platform::Label* LStars = nullptr;
    Platform::Label* LDisks = nullptr;
    Platform::Label* LCrown = nullptr;
    Platform::Label* SStars = nullptr;
    Platform::Label* SDisks = nullptr;
    Platform::Label* SCrown = nullptr;
    Platform::GameObject* UnlockedSongsBar = nullptr;        // the row template (holds a Label)
    Platform::GameObject* unlockedSongsContainer = nullptr;  // rows go here; its Image grows per row

    // 1: the cloud copy, 2: the device copy; anything else keeps the cloud copy.
    void onSelectDataClick(int no);

    const UserDataModel& cloudCopy() const { return cloud_; }
    const UserDataModel& deviceCopy() const { return device_; }

protected:
    void OnEnable() override;

private:
    UserDataModel cloud_;
    UserDataModel device_;
    bool shown_ = false;
};

}  // namespace Vantu::Keyfall
