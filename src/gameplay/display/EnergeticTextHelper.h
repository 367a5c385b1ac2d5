#pragma once
// Timing feedback after a touch: one picture per grade, and the streak counter for the best grade.
#include "gameplay/engine/TimingGrade.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

class EnergeticTextHelper : public Platform::Behaviour {
public:
    // Shandar 0 (best), Ghazab 1, Sabash 2, none 3.
    using Type = Vantu::Keyfall::TimingGrade;

    Platform::Label* energeticTextunui = nullptr;
    Platform::GameObject* shandar = nullptr;
    Platform::GameObject* ghazab = nullptr;
    Platform::GameObject* sabash = nullptr;
    Platform::Label* energeticText = nullptr;

    void ShowSprite(Type type, int counter);
};
