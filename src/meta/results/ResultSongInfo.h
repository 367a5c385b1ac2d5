#pragma once
// The song's line on the results screen: its title and the run's stars, or its crowns once the run
// reached the second pass. Three marks of each kind; the first `count` are lit.
#include <array>
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class ResultSongInfo : public Platform::Behaviour {
public:
    static constexpr int MARKS = 3;

    Platform::Label* lbTitle = nullptr;
    std::array<Platform::GameObject*, MARKS> stars{};
    std::array<Platform::GameObject*, MARKS> crowns{};
    // The lit look of each mark (the unlit one stays under it).
    std::array<Platform::GameObject*, MARKS> starsOn{};
    std::array<Platform::GameObject*, MARKS> crownsOn{};

    void SetTitle(const std::string& title);
    // Shows the row of one kind with the first `count` marks lit (clamped to 0-3).
    void ShowStars(int count) { Show(count, false); }
    void ShowCrowns(int count) { Show(count, true); }

    int shownCount() const { return shown_; }
    bool showsCrowns() const { return crownsShown_; }

private:
    void Show(int count, bool crownsRow);
    int shown_ = 0;
    bool crownsShown_ = false;
};

}  // namespace Vantu::Keyfall
