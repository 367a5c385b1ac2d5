/*
 * Lends a glow to each touched note and takes it back on release. Idle glows wait in queEffect and
 * lent ones sit in dicEffect under their note, so a glow moves between the two as touches begin
 * and end. The template is itself the first glow in the queue, and copies are made when the queue
 * runs out.
 */
#include "gameplay/notes/NoteTouchEffectManagement.h"

#include "gameplay/notes/NoteTouchEffect.h"
#include "gameplay/notes/TouchCover.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

NoteTouchEffectManagement::NoteTouchEffectManagement(Platform::Camera* _noteCamera,
                                                     NoteTouchEffect* _baseEffect, CopyEffect copyEffect)
    : noteCamera(_noteCamera), baseEffectScript(_baseEffect), copyEffect_(std::move(copyEffect)) {
    if (baseEffectScript) queEffect.push_back(baseEffectScript);
}

// Expects an OnTouchUp for a note before its next OnTouchDown, since try_emplace keeps an entry
// already there.
void NoteTouchEffectManagement::OnTouchDown(const Platform::GameObject* note, const TouchCover* touch) {
    NoteTouchEffect* effect = nullptr;
    if (!queEffect.empty()) {
        effect = queEffect.front();
        queEffect.pop_front();
    } else if (copyEffect_ && baseEffectScript) {
        Platform::GameObject* parent = baseEffectScript->gameObject().parent();
        if (!parent) return;
        effect = &copyEffect_(*parent);
        effect->gameObject().SetName(baseEffectScript->gameObject().name());
        // The glow is used right away, possibly before its own Start has looked these up.
        if (!effect->spriteRenderer)
            effect->spriteRenderer = effect->gameObject().GetComponent<Platform::SpriteRenderer>();
        if (!effect->animator) effect->animator = effect->gameObject().GetComponent<Platform::Animator>();
    }
    if (!effect) return;
    // Without a camera or touch the glow shows where it already is.
    Platform::Vector3 world = noteCamera && touch ? noteCamera->ScreenToWorldPoint(touch->position)
                                                  : effect->transform().position();
    effect->OnTouchDown(world);
    dicEffect.try_emplace(note, effect);
}

void NoteTouchEffectManagement::OnTouchUp(const Platform::GameObject* note) {
    NoteTouchEffect** held = dicEffect.find(note);
    if (!held) return;
    // The pointer is copied out first because erase destroys the map's value that held points to.
    NoteTouchEffect* effect = *held;
    dicEffect.erase(note);
    effect->OnTouchUp();
    queEffect.push_back(effect);
}

void NoteTouchEffectManagement::OnGameReset() {
    if (!noteCamera || !baseEffectScript) return;
    Platform::Vector3 cam = noteCamera->transform().position();
    // With the camera at x 0 and a template scale of 1, idle glows go to x -101. Glows still lent
    // out stay in place.
    float x = cam.x - (baseEffectScript->transform().lossyScale().x + 100);
    for (auto* effect : queEffect) effect->transform().SetPosition({x, cam.y, 0});
}
