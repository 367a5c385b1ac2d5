#pragma once
// The label every screen's scene data puts in a box: the text at `size`, shrinking down to `minSize`
// where it would not fit, and letting touches through to what lies under it (a card, a button).
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

inline Platform::Label& FittedLabel(Platform::RectTransform& box, const char* font, float size,
                                    Platform::Color color, const std::string& text, float minSize,
                                    Platform::TextAlignment alignment = Platform::TextAlignment::Center) {
    box.With<Platform::Label>(font, size, color, text);
    auto& label = box.Get<Platform::Label>();
    label.minFontSize = minSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

}  // namespace Vantu::Keyfall
