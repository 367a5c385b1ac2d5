#pragma once
// The screen-stack framework: scenes registered by name with a builder, opened as a full screen or a
// popup with a data object, closed from the top.
//
//   stack.Register("MessageBoxPopup", BuildMessageBox);            // the builder makes the objects
//   stack.Open("MessageBoxPopup", MessageBoxDataModel{...}, SceneKind::Popup);
//   stack.Close();                                                 // the top scene
//
// Kinds: a Screen replaces every scene under it once its transition is over (the one way between the
// game's screens), an AddedScreen stacks over the screens and hides them, a Popup stacks over the top
// screen behind a dimmed shield. Each scene is a root UICanvas named after the scene; popups draw
// from POPUP_ORDER over the screens, the loading overlay over everything. Only the top scene takes
// touches, and only its controller hears the back key (OnKeyBack, by default RequestClose: the top
// popup closes, else the top screen when two or more are stacked; a lone screen stays).
//
// Opening fades the scene in over `transitionSeconds` (eased out) and fires the trigger "show" on an
// Animator at its root; closing fires "hide" and fades it out. When a scene becomes the top one (at
// the end of its transition, or uncovered) the activation listeners hear its name and, when its
// music setting says Play or Stop, the music handler is told. One stack lives per World:
// SceneStack::Instance(). The game subclasses it to open its first scene (OnFirstSceneLoaded).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/scenes/SceneController.h"
#include "platform/scenes/SceneData.h"
#include "platform/scenes/SceneMusic.h"

namespace Platform {

class GameObject;
class Image;
class RectTransform;
class UICanvas;
class World;

enum class SceneKind { Screen, AddedScreen, Popup };

// What a builder gets: the scene's root rectangle (a root canvas covering the screen) to build
// under. It returns the scene's controller (added to any of its objects), or nullptr for none.
struct SceneBuild {
    World& world;
    RectTransform& root;
    const std::string& name;
    bool popup;
};
using SceneBuilder = std::function<SceneController*(SceneBuild&)>;

class SceneStack : public Behaviour {
public:
    static constexpr float TRANSITION_SECONDS = 0.25f;
    static constexpr int POPUP_ORDER = 10;  // framework popups: 10, 11, ...; template popups draw above 20
    static constexpr int LOADING_ORDER = 30000;
    static constexpr const char* SHOW_TRIGGER = "show";
    static constexpr const char* HIDE_TRIGGER = "hide";

    // The live stack of the current World, or nullptr.
    static SceneStack* Instance();

    void Register(std::string name, SceneBuilder builder, SceneMusic music = {});
    bool IsRegistered(std::string_view name) const;

    // Builds the scene and starts its transition; false (logged) for a name nobody registered.
    bool Open(std::string_view name, SceneData data = {}, SceneKind kind = SceneKind::Screen);
    // Closes the top scene (a popup, or a screen with another under it); false when there is none to
    // close. `immediately` skips the fade.
    bool Close(bool immediately = false);
    // The default back: the top popup, else the top screen when two or more are stacked.
    void RequestClose();

    // The loading overlay: a dim of `opacity` over everything that takes every touch, with a spinner.
    // `timeoutSeconds` above 0 hides it by itself after that many real seconds. Each Show needs a Hide
    // unless the hide is forced.
    void ShowLoading(float opacity, float timeoutSeconds = 0);
    void HideLoading(bool force = false);
    bool loadingVisible() const { return loadingCount_ > 0; }
    float loadingOpacity() const { return loadingOpacity_; }

    // "Scene became active", with the scene's name.
    int AddActivatedListener(std::function<void(const std::string&)> listener);
    void RemoveActivatedListener(int token);
    // Told the music setting of each scene that becomes active with Play or Stop.
    std::function<void(const SceneMusic&)> musicHandler;
    const SceneMusic& currentMusic() const { return currentMusic_; }

    SceneController* Top() const;
    SceneController* TopScreen() const;
    SceneController* TopPopup() const;
    SceneController* Find(std::string_view name) const;
    // Bottom to top.
    std::vector<std::string> SceneNames() const;
    size_t screenCount() const;
    size_t popupCount() const;
    // A transition is under way.
    bool busy() const;

    float transitionSeconds = TRANSITION_SECONDS;

protected:
    // Once, at the stack's first frame: the game opens its first screen here.
    virtual void OnFirstSceneLoaded() {}
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Registration {
        std::string name;
        SceneBuilder builder;
        SceneMusic music;
    };
    struct Entry {
        std::string name;
        SceneKind kind;
        SceneController* controller;
        GameObject* root;
        UICanvas* canvas;
        std::vector<GameObject*> extraRoots;  // roots the builder made beside the canvas
        bool hidden = false;
    };
    struct Fade {
        GameObject* root;
        UICanvas* canvas;
        std::vector<GameObject*> extraRoots;
        bool in;
        float elapsed = 0;
        SceneKind kind = SceneKind::Screen;
    };
    const Registration* Registered(std::string_view name) const;
    void Activate(Entry& e);
    void Hide(Entry& e);
    void Uncover();
    void Finish(Fade& f);
    void DestroyScene(GameObject* root, const std::vector<GameObject*>& extra);
    void RestackOrders();
    void BuildLoading();
    void UpdateLoading(float dt);
    bool IsEntryRoot(const GameObject* root) const;

    std::vector<Registration> registry_;
    std::vector<Entry> entries_;
    std::vector<Fade> fades_;
    struct Listener {
        int token;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextToken_ = 1;
    SceneMusic currentMusic_;

    GameObject* loadingRoot_ = nullptr;
    UICanvas* loadingCanvas_ = nullptr;
    Image* loadingDim_ = nullptr;
    GameObject* loadingSpinner_ = nullptr;
    int loadingCount_ = 0;
    float loadingOpacity_ = 0;
    float loadingTimeout_ = 0;
};

}  // namespace Platform
