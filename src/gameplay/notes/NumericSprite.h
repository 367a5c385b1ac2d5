#pragma once
// A text drawn with one sprite per character: the score a long tile shows when it is completed.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
}

class NumericSprite : public Platform::Behaviour {
public:
    std::vector<Platform::SpriteRenderer*> spriteObjects;  // one per character position
    // Glyph looks; the first character of a name is the character it draws.
    std::vector<std::string> sprites;
    // Built once, from the glyphs of the first label that starts.
    static std::map<char, std::string>& spriteByName();
    std::string currentText;

    const std::string& text() const { return currentText; }
    void SetText(const std::string& value);
    void RefreshUI();
    Platform::Color color() const;
    void SetColor(Platform::Color value);

protected:
    void Start() override;
};
