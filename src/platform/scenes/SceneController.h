#pragma once
// The controller of one scene of the screen stack (a screen or a popup): the component the stack
// calls as the scene lives. Override what the scene needs:
//
//   OnFirstEnable()  once, when the scene is first enabled, before its data
//   OnSet(data)      the data object it was opened with (empty std::any when none)
//   OnShown()        it became visible (opened, or uncovered after a full screen on top closed)
//   OnFocus(bool)    it became the top scene (true) or another scene covered it (false)
//   OnHidden()       a full screen covers it, or it is closing
//   OnKeyBack()      the back key while it is the top scene; by default the stack's close request
//
// A scene without its own controller gets this one, which does nothing but the default back.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/scenes/SceneData.h"
#include "platform/scenes/SceneMusic.h"

namespace Platform {

class SceneStack;

class SceneController : public Behaviour {
public:
    virtual void OnFirstEnable() {}
    virtual void OnSet(const SceneData& /*data*/) {}
    virtual void OnShown() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnHidden() {}
    virtual void OnKeyBack();

    // The scene's background music (set by its scene data, or by the controller before it shows).
    SceneMusic music;

    const std::string& sceneName() const { return sceneName_; }
    bool isPopup() const { return isPopup_; }
    // The stack the scene is in (nullptr before it is opened).
    SceneStack* stack() const { return stack_; }

private:
    friend class SceneStack;
    std::string sceneName_;
    bool isPopup_ = false;
    SceneStack* stack_ = nullptr;
};

}  // namespace Platform
