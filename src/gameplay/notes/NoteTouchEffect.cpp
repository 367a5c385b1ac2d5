/*
 * Moves the glow to a touch and switches its animation and renderer on and off together. Either
 * component may be absent, and the other still works.
 */
#include "gameplay/notes/NoteTouchEffect.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

void NoteTouchEffect::Start() {
    // Links set beforehand are kept, as on copies whose links the pool fills itself.
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<Platform::SpriteRenderer>();
    if (!animator) animator = gameObject().GetComponent<Platform::Animator>();
}

void NoteTouchEffect::OnTouchDown(Platform::Vector3 worldPoint) {
    transform().SetPosition({worldPoint.x, worldPoint.y, 2});
    if (animator) animator->SetBool("show", true);
    OnShowStarted();
}

void NoteTouchEffect::OnTouchUp() {
    if (animator) animator->SetBool("show", false);
    // Called directly, so the renderer goes off at once without waiting for the animation.
    OnHideEnded();
}

void NoteTouchEffect::OnShowStarted() {
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void NoteTouchEffect::OnHideEnded() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}
