/*
 * Runs the state machine. Callers set parameters by name, and Animate, called by the
 * AnimationSystem that Awake registers with, advances the state's clock and makes at most one
 * state change per step. Transitions name their states and look them up when they fire, so they
 * may be added before the states exist.
 */
#include "platform/render/Animator.h"

#include "platform/core/World.h"

namespace Platform {
namespace {
const std::string kNoState;
}

Animator::~Animator() {
    if (system_) system_->Remove(this);
}

void Animator::Awake() {
    system_ = &world().Service<AnimationSystem>();
    system_->Add(this);
}

void Animator::OnEnable() {
    if (!states_.empty()) Enter(0);
}

void Animator::OnDisable() {
    // A trigger still pending when the object is hidden must not fire when it is shown again;
    // bools, integers and floats keep their values.
    for (Parameter& p : params_)
        if (p.trigger) p.value = 0;
}

Animator& Animator::AddState(std::string name, float length, std::string next) {
    states_.push_back({std::move(name), length, std::move(next)});
    // The first state is current at once, without waiting for OnEnable.
    if (current_ < 0) Enter(0);
    return *this;
}

Animator& Animator::AddTransition(std::string from, std::string to, std::string trigger,
                                  Condition condition) {
    transitions_.push_back({std::move(from), std::move(to), std::move(trigger), std::move(condition)});
    return *this;
}

// Adds the parameter if it is new. Adding another can move the vector's contents, so the reference
// is for immediate use.
Animator::Parameter& Animator::Param(std::string_view name) {
    for (Parameter& p : params_)
        if (p.name == name) return p;
    params_.push_back({std::string(name)});
    return params_.back();
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    // Marks the parameter as a trigger, which sets it apart from a bool holding 1.
    p.trigger = true;
    p.value = 1;
    if (history_.size() >= TRIGGER_HISTORY) history_.erase(history_.begin());
    history_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (const Parameter* p = FindParam(name)) const_cast<Parameter*>(p)->value = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->trigger && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    Param(name).value = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p ? p->value : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Param(name).number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p ? p->number : 0;
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0;
}

void Animator::Play(std::string_view state) {
    // An unknown name changes nothing; naming the current state restarts its clock.
    if (int i = StateIndex(state); i >= 0) Enter(i);
}

const std::string& Animator::currentState() const {
    return current_ >= 0 ? states_[current_].name : kNoState;
}

void Animator::Animate(float deltaTime) {
    if (current_ < 0) return;
    stateTime_ += deltaTime * speed;
    // At most one transition per step, the first listed that applies.
    for (const Transition& t : transitions_) {
        if (t.from != "*" && t.from != states_[current_].name) continue;
        Parameter* trigger = nullptr;
        if (!t.trigger.empty()) {
            trigger = const_cast<Parameter*>(FindParam(t.trigger));
            if (!trigger || !trigger->trigger || trigger->value == 0) continue;
        }
        // A parameter never set reads as 0, so a condition with equals 0 holds for it.
        if (!t.condition.parameter.empty() && GetInteger(t.condition.parameter) != t.condition.equals)
            continue;
        int to = StateIndex(t.to);
        if (to < 0) continue;
        // Used up only once the target is known to exist. A triggered transition may re-enter the
        // current state and restart it.
        if (trigger) trigger->value = 0;
        if (t.trigger.empty() && to == current_) continue;  // a standing condition does not restart its state
        Enter(to);
        return;
    }
    const State& s = states_[current_];
    // Reached only when no transition fired. With length 0.25 and steps of 0.1 the move comes on
    // the third step, at 0.3, and the next state starts from 0. Length 0 stays until a transition
    // or Play.
    if (s.length > 0 && stateTime_ >= s.length && !s.next.empty())
        if (int next = StateIndex(s.next); next >= 0) Enter(next);
}

}  // namespace Platform
