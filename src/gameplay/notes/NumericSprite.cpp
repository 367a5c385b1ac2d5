/*
 * Draws a string by giving each character's sprite name to the renderer at the same position. The
 * character table is shared by all labels and filled by the first Start that finds it empty, so
 * later labels use those glyphs whatever their own list holds.
 */
#include "gameplay/notes/NumericSprite.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

std::map<char, std::string>& NumericSprite::spriteByName() {
    static std::map<char, std::string> glyphs;
    return glyphs;
}

void NumericSprite::Start() {
    auto& glyphs = spriteByName();
    if (!glyphs.empty()) return;
    // When two names begin with the same character, emplace keeps the earlier one.
    for (const auto& name : sprites)
        if (!name.empty()) glyphs.emplace(name[0], name);
}

void NumericSprite::SetText(const std::string& value) {
    currentText = value;
    RefreshUI();
}

void NumericSprite::RefreshUI() {
    if (currentText.empty()) return;
    const auto& glyphs = spriteByName();
    // Characters past the last renderer are not drawn: "125" on two renderers shows "12".
    size_t shown = std::min(spriteObjects.size(), currentText.size());
    for (size_t i = 0; i < shown; ++i) {
        auto it = glyphs.find(currentText[i]);
        if (it == glyphs.end() || !spriteObjects[i]) continue;
        spriteObjects[i]->gameObject().SetActive(true);
        spriteObjects[i]->sprite = it->second;
    }
    for (size_t i = currentText.size(); i < spriteObjects.size(); ++i)
        if (spriteObjects[i]) spriteObjects[i]->gameObject().SetActive(false);
}

Platform::Color NumericSprite::color() const {
    if (spriteObjects.empty() || !spriteObjects[0]) return Platform::Color::white();
    return spriteObjects[0]->color;
}

void NumericSprite::SetColor(Platform::Color value) {
    // Hidden positions keep their old colour, so set the text before the colour.
    for (auto* r : spriteObjects)
        if (r && r->gameObject().activeSelf()) r->color = value;
}
