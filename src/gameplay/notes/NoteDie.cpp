/*
 * Scales a marker sprite's height to fit a row, leaving its other axes alone.
 */
#include "gameplay/notes/NoteDie.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void NoteDie::Setup(float height) {
    if (!sprite) return;
    auto& t = sprite->transform();
    Platform::Vector3 s = t.localScale();
    // A height of 480 gives 100; 500 gives 104.17, cut to 104.
    t.SetLocalScale({s.x, std::trunc(height / 480 * 100), s.z});
}
