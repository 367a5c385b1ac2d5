#pragma once
// The music button: switches the menu music on and off and remembers the choice in "MusicState".
#include <string_view>

#include "content/audio/BackgroundMusicController.h"
#include "content/audio/LandingMusicSource.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace Vantu::Keyfall {

class UiMusicControll : public BackgroundMusicController {
public:
    void OnMusicButtonPressed();
    // The button's own stop and start, with their log lines.
    void StopBGM();
    void PlayBGM(std::string_view bgmName);
    using BackgroundMusicController::StopBGM;

    Platform::SpriteRenderer* Buttonsprite = nullptr;
    Platform::Sprite OnSprite;
    Platform::Sprite OffSprite;
    LandingMusicSource* LandindSceneController = nullptr;
    bool isMusicOn = true;

protected:
    void Start() override;

private:
    void ShowState();
};

}  // namespace Vantu::Keyfall
