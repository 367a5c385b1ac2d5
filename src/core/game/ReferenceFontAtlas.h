#pragma once
// The font every label of the game names (Label::font == NAME). The renderer draws such labels with
// the font this reference points to, so redirecting it switches every label at once.
#include <functional>
#include <memory>

#include "core/game/GameFont.h"

namespace Vantu::Keyfall {

class ReferenceFontAtlas {
public:
    static constexpr const char* NAME = "Fonts/reference";

    const GameFont* target() const { return target_.get(); }
    void Redirect(std::shared_ptr<GameFont> font) {
        target_ = std::move(font);
        if (onRedirect && target_) onRedirect(*target_);
    }
    // The renderer's hook: called with the new font after every redirect.
    std::function<void(const GameFont&)> onRedirect;

private:
    std::shared_ptr<GameFont> target_;
};

}  // namespace Vantu::Keyfall
