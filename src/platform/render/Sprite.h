#pragma once
// A sprite is a named look: the key a renderer backend maps to a picture. An empty name is a plain
// rectangle filled with the renderer's colour (how tiles and panels are drawn without art).
#include <string>
#include <utility>

namespace Platform {

struct Sprite {
    std::string name;

    Sprite() = default;
    Sprite(std::string n) : name(std::move(n)) {}  // NOLINT: a look is written as its name
    Sprite(const char* n) : name(n) {}             // NOLINT
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace Platform
