#pragma once
// Scene data of a song card of the home list (and of the unlocked-songs popup): a rounded white card
// with the poster on the left, title and composer in two weights, the best stars or crowns, a banner
// corner, and on the right one action — play, the price, or a try after an advertisement.
#include "platform/core/Math.h"
#include "platform/render/Palette.h"

namespace Platform {
class RectTransform;
}

namespace Vantu::Keyfall {

class NewSongItemView;

class SongItemScene {
public:
    static constexpr float CARD_HEIGHT = 200;
    static constexpr float BANNER_HEIGHT = 150;
    static constexpr float GIFT_HEIGHT = 170;
    static constexpr float LOGIN_HEIGHT = 200;
    static constexpr float SPACING = 24;
    // A card as a child of `parent` (stretched across it, CARD_HEIGHT tall); its NewSongItemView is
    // on the returned rectangle.
    // `card` is its colour: white on the page, a soft tint on a white popup.
    static Platform::RectTransform& BuildSongCard(Platform::RectTransform& parent,
                                                  Platform::Color card = Platform::Palette::PANEL);
    // The banner announcing songs to come.
    static Platform::RectTransform& BuildComingSoon(Platform::RectTransform& parent);
    // The surprise gift: the reward in a pill, a touch watches an advertisement for it.
    static Platform::RectTransform& BuildSurpriseGift(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
