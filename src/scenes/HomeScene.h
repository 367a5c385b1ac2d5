#pragma once
// Scene data of the landing screen's home page: the last-played card with its replay button, the tip
// line, and the song list (a scroll view whose rows are built for what is seen and recycled).
namespace Platform {
class RectTransform;
}

namespace Vantu::Keyfall {

class LandingSceneController;
class NewHomeSceneController;

class HomeScene {
public:
    static constexpr float LAST_PLAYED_HEIGHT = 210;
    static constexpr float TIP_HEIGHT = 64;
    // Fills `page` (the home tab's page object) and returns its controller; navigation is connected by
    // the caller.
    static NewHomeSceneController& Build(Platform::RectTransform& page, LandingSceneController& landing);
};

}  // namespace Vantu::Keyfall
