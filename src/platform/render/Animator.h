#pragma once
// A small state machine for an object's look: named states, parameters (triggers, bools, ints,
// floats) and transitions. A transition fires from its state (or from any state) when its trigger is
// set (the trigger is used up) and its condition holds; a state with a length moves on by itself.
// The SDL backend gives states their look; tests read `currentState()`.
//
//   animator.AddState("Idle").AddState("Pop", 0.25f, "Idle").AddTransition("*", "Pop", "pop");
//   animator.SetTrigger("pop");   // → "Pop" in the next animation step, "Idle" 0.25 s later
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/AnimationSystem.h"

namespace Platform {

// A transition's condition on a bool or int parameter.
struct AnimatorCondition {
    std::string parameter;  // empty: none
    int equals = 1;         // a bool is 0/1; an int compares exactly
};

class Animator : public Behaviour, public Animated {
public:
    using Condition = AnimatorCondition;

    ~Animator() override;

    // The first state added is the entry state, taken again whenever the object is shown.
    Animator& AddState(std::string name, float length = 0, std::string next = {});
    // `from` "*" is any state. An empty trigger means the condition alone decides.
    Animator& AddTransition(std::string from, std::string to, std::string trigger, Condition condition = {});

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetInteger(name, value ? 1 : 0); }
    bool GetBool(std::string_view name) const { return GetInteger(name) != 0; }
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to a state at once.
    void Play(std::string_view state);
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    float stateTime() const { return stateTime_; }
    // The last triggers set, oldest first (what the look was asked to do); the newest TRIGGER_HISTORY.
    static constexpr size_t TRIGGER_HISTORY = 16;
    const std::vector<std::string>& triggerHistory() const { return history_; }

    float speed = 1;

    bool animatedActive() const override { return isActiveAndEnabled(); }
    void Animate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        float length;
        std::string next;
    };
    struct Transition {
        std::string from, to, trigger;
        Condition condition;
    };
    struct Parameter {
        std::string name;
        int value = 0;
        float number = 0;
        bool trigger = false;
    };
    Parameter& Param(std::string_view name);
    const Parameter* FindParam(std::string_view name) const;
    void Enter(int state);
    int StateIndex(std::string_view name) const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Parameter> params_;
    std::vector<std::string> history_;
    int current_ = -1;
    float stateTime_ = 0;
    AnimationSystem* system_ = nullptr;
};

}  // namespace Platform
