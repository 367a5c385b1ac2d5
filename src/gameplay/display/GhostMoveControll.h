#pragma once
// A decorative sprite that wanders between a few points of the screen.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace Platform {
class Transform;
}

class GhostMoveControll : public Platform::Behaviour {
public:
    float movementSpeed = 0;
    bool onMove = false;
    std::vector<Platform::Transform*> dotMoves;

protected:
    void OnEnable() override;

private:
    Platform::Routine C_Wander();
};
