/*
 * Sends the object to a randomly picked point again and again, pausing 5 to 10 seconds before each
 * three-second glide.
 */
#include "gameplay/display/GhostMoveControll.h"

#include "gameplay/ports/BoardTweens.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"

void GhostMoveControll::OnEnable() {
    // A flag left set by an earlier run would make the new loop skip its moves.
    onMove = false;
    StartCoroutine(C_Wander());
}

Platform::Routine GhostMoveControll::C_Wander() {
    constexpr float kMoveSeconds = 3;
    while (true) {
        co_await Platform::WaitForSeconds(Platform::Random::Range(5.0f, 10.0f));
        if (onMove || dotMoves.empty()) continue;
        Platform::Transform* target = dotMoves[Platform::Random::Range(0, static_cast<int>(dotMoves.size()))];
        if (!target) continue;
        Platform::Vector3 to = target->position();
        // Faces the way it goes: turned about the vertical axis when heading right.
        transform().SetLocalScale({to.x > transform().position().x ? -1.0f : 1.0f, 1, 1});
        onMove = true;
        BoardTweens::MoveTo(&transform(), to, kMoveSeconds);
        // The wait is as long as the tween, so the flag drops when the glide ends.
        co_await Platform::WaitForSeconds(kMoveSeconds);
        onMove = false;
    }
}
