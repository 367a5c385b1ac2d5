#pragma once
// The row of stars (or crowns) that slides in from the left when a step is earned, then hides.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class RecordView : public Platform::Behaviour {
public:
    std::vector<Platform::GameObject*> items;
    Platform::Vector3 startingPosition;
    Platform::Vector3 offsetPosition;
    float containerWidth = 0;
    bool animate = true;

    void ShowNumRecord(int num, bool hideInactive);
    Platform::Vector3 GetNextPosition(int starCount);
    void turnOffStars(float timer);

protected:
    void Awake() override;

private:
    Platform::Routine C_Slide();
    Platform::RoutineHandle slide_;
};

}  // namespace Vantu::Keyfall
