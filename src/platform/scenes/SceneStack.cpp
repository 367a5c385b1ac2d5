/*
 * Keeps a bottom-to-top list of open scenes and moves each one through building, fading and
 * teardown. Open runs the registered builder, appends an entry and queues a fade. Update advances
 * the fades and hands finished ones to Finish, which removes or hides what lies below, activates
 * the new top or destroys a closed scene. Close pops the entry at once, so its fade carries what
 * is still needed to destroy the objects. Controller hooks and listeners may call back into the
 * stack, which is why entries are copied or looked up again around those calls.
 */
#include "platform/scenes/SceneStack.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Palette.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"

namespace Platform {
namespace {
// Cached answer for Instance. It belongs to one World, so it is compared with the current World
// before use.
SceneStack* live = nullptr;

// Fast at first, then slowing down: t = 0.5 gives 1 - 0.5 * 0.5 = 0.75. The clamp keeps a late
// frame with t above 1 from bending the curve back down.
float EaseOut(float t) {
    t = Mathf::Clamp01(t);
    return 1 - (1 - t) * (1 - t);
}

void Trigger(GameObject* root, const char* trigger) {
    if (!root) return;
    if (auto* animator = root->GetComponent<Animator>()) animator->SetTrigger(trigger);
}
}  // namespace

// The cache is used only while it belongs to the current World and its object is not destroyed.
// Otherwise the World is searched again, and a failed search stores nullptr, so the next call
// searches once more.
SceneStack* SceneStack::Instance() {
    World* w = World::CurrentOrNull();
    if (live && w && &live->world() == w && !live->gameObject().isDestroyed()) return live;
    if (!w) return nullptr;
    live = w->FindObjectOfType<SceneStack>(true);
    return live;
}

void SceneStack::Awake() {
    // The first stack to wake in a World keeps the cache; a second one in the same World does not
    // replace it.
    if (!live || &live->world() != &world()) live = this;
    world().DontDestroyOnLoad(&gameObject());
}

void SceneStack::OnDestroy() {
    // Destroying a stack that is not the cached one must leave the cache alone.
    if (live == this) live = nullptr;
}

void SceneStack::Start() {
    OnFirstSceneLoaded();
}

// Registering a name again replaces its builder and music in place, so names stay unique in the
// registry. Scenes already open keep what they were built with.
void SceneStack::Register(std::string name, SceneBuilder builder, SceneMusic music) {
    for (Registration& r : registry_)
        if (r.name == name) {
            r.builder = std::move(builder);
            r.music = std::move(music);
            return;
        }
    registry_.push_back({std::move(name), std::move(builder), std::move(music)});
}

// The pointer leads into registry_, so adding another registration can invalidate it.
const SceneStack::Registration* SceneStack::Registered(std::string_view name) const {
    for (const Registration& r : registry_)
        if (r.name == name) return &r;
    return nullptr;
}

bool SceneStack::IsRegistered(std::string_view name) const {
    return Registered(name) != nullptr;
}

bool SceneStack::Open(std::string_view name, SceneData data, SceneKind kind) {
    const Registration* reg = Registered(name);
    if (!reg) {
        Log::Error("No scene named \"" + std::string(name) + "\" to open");
        return false;
    }
    const bool popup = kind == SceneKind::Popup;
    World& w = world();
    UICanvas::UICamera(w);  // made now, or it would count as one of the scene's own roots
    // A snapshot of the World's roots. Whatever root is new after the builder has run is taken to
    // belong to this scene.
    std::vector<const GameObject*> before;
    for (auto& r : w.roots()) before.push_back(r.get());

    RectTransform& root = UICanvas::Create(w, reg->name);
    GameObject& rootObject = root.gameObject();
    w.DontDestroyOnLoad(&rootObject);
    if (popup) {
        // The shield: the screen under a popup is dimmed and cannot be touched through it.
        root.Child("popupShield").Anchored(Anchor::Stretch).With<Image>(Look{"white", Palette::DIM, true});
    }
    // SceneBuild holds the name by reference, so this copy has to outlive the builder call.
    std::string sceneName = reg->name;
    SceneBuild build{w, root, sceneName, popup};
    SceneController* controller = reg->builder ? reg->builder(build) : nullptr;
    // Later code calls the controller without a null check, so a scene whose builder returns none
    // gets a plain one on its root.
    if (!controller) controller = &rootObject.AddComponent<SceneController>();
    controller->sceneName_ = sceneName;
    controller->isPopup_ = popup;
    controller->stack_ = this;
    // Play or Stop chosen by the builder wins; the registered music only fills in for Keep.
    if (controller->music.mode == SceneMusic::Mode::Keep) controller->music = reg->music;

    Entry e{sceneName, kind, controller, &rootObject, &rootObject.Get<UICanvas>(), {}, false};
    // Loose roots made by the builder are kept with the entry, so they are hidden, shown and
    // destroyed together with the canvas.
    for (auto& r : w.roots())
        if (r.get() != &rootObject && std::find(before.begin(), before.end(), r.get()) == before.end()) {
            w.DontDestroyOnLoad(r.get());
            e.extraRoots.push_back(r.get());
        }

    // This must run before the push, while Top still returns the scene that is losing focus. The
    // lower canvases then stay untouchable until Activate switches one on.
    if (SceneController* top = Top()) top->OnFocus(false);
    for (Entry& other : entries_) other.canvas->interactable = false;
    entries_.push_back(e);
    RestackOrders();

    // The hooks may open or close scenes: nothing below holds on to the entry itself.
    UICanvas* canvas = entries_.back().canvas;
    canvas->alpha = transitionSeconds > 0 ? 0 : 1;
    canvas->LayOut();
    controller->OnFirstEnable();
    controller->OnSet(data);
    controller->OnShown();
    Trigger(&rootObject, SHOW_TRIGGER);
    // The extra roots stay empty here because the entry still owns them; only a closing fade has
    // to carry the list.
    Fade f{&rootObject, canvas, {}, true};
    f.kind = kind;
    if (transitionSeconds <= 0)
        Finish(f);
    else
        fades_.push_back(f);
    return true;
}

// Screens count from 0 and popups from POPUP_ORDER, each in stack order. Screen, Popup,
// AddedScreen, Popup get 0, 10, 1, 11.
void SceneStack::RestackOrders() {
    int screen = 0, popup = 0;
    for (Entry& e : entries_)
        e.canvas->sortingOrder = e.kind == SceneKind::Popup ? POPUP_ORDER + popup++ : screen++;
}

bool SceneStack::IsEntryRoot(const GameObject* root) const {
    for (const Entry& e : entries_)
        if (e.root == root) return true;
    return false;
}

// Ends one transition. A fade in settles the scenes below and may activate the new one; a fade out
// only destroys, since Close has already removed the entry and told the controller.
void SceneStack::Finish(Fade& f) {
    if (f.in) {
        f.canvas->alpha = 1;
        // The scene may have been closed during its own transition.
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.root == f.root; });
        if (it == entries_.end()) return;
        size_t index = static_cast<size_t>(it - entries_.begin());
        // With A, popup P and new screen B, the index is 2: P and then A are removed, and B
        // becomes the bottom entry. Popups opened over B during its fade stay.
        if (f.kind == SceneKind::Screen) {
            // Everything under a new screen goes.
            std::vector<Entry> below(entries_.begin(), entries_.begin() + static_cast<long>(index));
            // The entries leave the list before any OnHidden runs, so a hook that asks for Find or
            // SceneNames no longer sees them.
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(index));
            for (auto b = below.rbegin(); b != below.rend(); ++b) {
                // A scene already hidden under an added screen has had its OnHidden and must not
                // get a second one.
                if (!b->hidden) b->controller->OnHidden();
                // A scene still fading in or out under the new screen stops doing so.
                std::erase_if(fades_, [&](const Fade& other) { return other.root == b->root; });
                DestroyScene(b->root, b->extraRoots);
            }
            RestackOrders();
        } else if (f.kind == SceneKind::AddedScreen) {
            for (size_t i = 0; i < index; ++i) Hide(entries_[i]);
        }
        // If something was opened over this scene during its fade, that one keeps the focus;
        // Uncover activates this scene when it is on top again.
        if (Top() == entries_.back().controller && entries_.back().root == f.root) Activate(entries_.back());
    } else {
        DestroyScene(f.root, f.extraRoots);
    }
}

// The flag makes a repeated call harmless and tells Uncover what to bring back. OnHidden runs
// before the objects are switched off.
void SceneStack::Hide(Entry& e) {
    if (e.hidden) return;
    e.hidden = true;
    e.controller->OnHidden();
    e.root->SetActive(false);
    for (GameObject* o : e.extraRoots) o->SetActive(false);
}

void SceneStack::Activate(Entry& e) {
    e.canvas->interactable = true;
    e.controller->OnFocus(true);
    const SceneMusic& m = e.controller->music;
    // Keep leaves both the playing music and currentMusic_ as the previous scene set them.
    if (m.mode != SceneMusic::Mode::Keep) {
        currentMusic_ = m;
        if (musicHandler) musicHandler(m);
    }
    std::string name = e.name;  // a listener may open or close scenes
    // Looping over a copy lets a listener add or remove listeners. One removed during the round is
    // still called in that round.
    auto listeners = listeners_;
    for (auto& l : listeners)
        if (l.fn) l.fn(name);
}

void SceneStack::DestroyScene(GameObject* root, const std::vector<GameObject*>& extra) {
    for (GameObject* o : extra) world().Destroy(o);
    world().Destroy(root);
}

// The entry is gone when this returns true, even though its objects may still be fading out.
// Counts and Top therefore already describe the remaining stack.
bool SceneStack::Close(bool immediately) {
    if (entries_.empty()) return false;
    Entry& top = entries_.back();
    // A popup can close at any time, but a screen needs another non-popup scene in the stack, or
    // nothing would be left to show.
    if (top.kind != SceneKind::Popup && screenCount() < 2) return false;
    // A copy, because pop_back ends the life of the entry that top refers to.
    Entry closing = top;
    entries_.pop_back();
    closing.canvas->interactable = false;
    closing.controller->OnFocus(false);
    closing.controller->OnHidden();
    Trigger(closing.root, HIDE_TRIGGER);
    // A closing scene that was still fading in stops doing so.
    std::erase_if(fades_, [&](const Fade& f) { return f.root == closing.root; });
    if (immediately || transitionSeconds <= 0) {
        DestroyScene(closing.root, closing.extraRoots);
    } else {
        // The fade takes the extra roots along, as no entry remembers them any more.
        Fade f{closing.root, closing.canvas, closing.extraRoots, false};
        fades_.push_back(f);
    }
    Uncover();
    return true;
}

// Only the part of the stack from the topmost remaining screen upwards returns. With A, B, C,
// where B and C are added screens, closing C shows B again while A stays hidden.
void SceneStack::Uncover() {
    if (entries_.empty()) return;
    // Screens hidden under a closed added screen come back, with the popups above them.
    size_t lastScreen = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind != SceneKind::Popup) lastScreen = i;
    for (size_t i = lastScreen; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.hidden) continue;
        e.hidden = false;
        e.root->SetActive(true);
        for (GameObject* o : e.extraRoots) o->SetActive(true);
        e.controller->OnShown();
    }
    // The new top is active at once unless it is itself still fading in.
    Entry& top = entries_.back();
    // Finish will activate a scene that is still fading in, so activating it here too would notify
    // the listeners twice.
    bool fadingIn =
        std::any_of(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.in && f.root == top.root; });
    if (!fadingIn) Activate(top);
}

void SceneStack::RequestClose() {
    if (TopPopup() || screenCount() >= 2) Close();
}

SceneController* SceneStack::Top() const {
    return entries_.empty() ? nullptr : entries_.back().controller;
}

// Popups above the screen are skipped, and a screen still in transition counts.
SceneController* SceneStack::TopScreen() const {
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        if (e->kind != SceneKind::Popup) return e->controller;
    return nullptr;
}

// Looks at the top entry only: a popup covered by an added screen is not reported.
SceneController* SceneStack::TopPopup() const {
    if (!entries_.empty() && entries_.back().kind == SceneKind::Popup) return entries_.back().controller;
    return nullptr;
}

// Searches from the top, so of several open scenes with the same name the newest is returned.
SceneController* SceneStack::Find(std::string_view name) const {
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        if (e->name == name) return e->controller;
    return nullptr;
}

std::vector<std::string> SceneStack::SceneNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

size_t SceneStack::screenCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.kind != SceneKind::Popup; }));
}

size_t SceneStack::popupCount() const {
    return entries_.size() - screenCount();
}

bool SceneStack::busy() const {
    return !fades_.empty();
}

// Tokens count up from 1, so 0 can stand for "no listener" on the caller's side.
int SceneStack::AddActivatedListener(std::function<void(const std::string&)> listener) {
    int token = nextToken_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void SceneStack::RemoveActivatedListener(int token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

// Built on first use and then kept, inactive, for later calls.
void SceneStack::BuildLoading() {
    if (loadingRoot_) return;
    RectTransform& root = UICanvas::Create(world(), "LoadingOverlay", LOADING_ORDER);
    loadingRoot_ = &root.gameObject();
    world().DontDestroyOnLoad(loadingRoot_);
    loadingCanvas_ = &root.Get<UICanvas>();
    root.Child("loadingDim")
        .Anchored(Anchor::Stretch)
        .With<Image>(Look{"white", Palette::INK_BOTTOM, true})
        .Bind(loadingDim_);
    root.Child("loadingSpinner")
        .Size(140, 140)
        .With<Image>(Look{"spinner", Palette::WHITE, false})
        .Bind(loadingSpinner_);
    loadingRoot_->SetActive(false);
}

// Calls nest through the count, but opacity and timeout are shared: the latest call replaces both
// for everyone.
void SceneStack::ShowLoading(float opacity, float timeoutSeconds) {
    BuildLoading();
    ++loadingCount_;
    loadingOpacity_ = Mathf::Clamp01(opacity);
    loadingTimeout_ = timeoutSeconds;
    loadingDim_->color.a = loadingOpacity_;
    loadingRoot_->SetActive(true);
    loadingCanvas_->LayOut();
}

// After two Shows, one Hide leaves the overlay up and the second removes it. A surplus Hide does
// nothing, so the count cannot drop below zero.
void SceneStack::HideLoading(bool force) {
    if (loadingCount_ == 0) return;
    loadingCount_ = force ? 0 : loadingCount_ - 1;
    if (loadingCount_ == 0 && loadingRoot_) loadingRoot_->SetActive(false);
}

void SceneStack::UpdateLoading(float dt) {
    // This also guards the spinner pointer, which is null until the first ShowLoading.
    if (loadingCount_ == 0) return;
    // The spinner turns a full round a second.
    float angle = loadingSpinner_->transform().localRotation() - 360 * dt;
    loadingSpinner_->transform().SetLocalRotation(angle);
    if (loadingTimeout_ > 0) {
        loadingTimeout_ -= dt;
        // The timeout forces the hide, dropping all outstanding Shows at once.
        if (loadingTimeout_ <= 0) HideLoading(true);
    }
}

void SceneStack::Update() {
    // Unscaled time keeps transitions and the loading timeout running when the game's time scale
    // is slowed or stopped.
    float dt = world().time().unscaledDeltaTime;
    // Fades move on; the ones that end are finished after the loop (finishing can start others).
    std::vector<Fade> done;
    for (auto it = fades_.begin(); it != fades_.end();) {
        it->elapsed += dt;
        // Setting transitionSeconds to 0 during a fade ends it on this frame instead of dividing
        // by zero. Halfway through, alpha is 0.75 on the way in and 0.25 on the way out.
        float t = transitionSeconds > 0 ? it->elapsed / transitionSeconds : 1;
        it->canvas->alpha = it->in ? EaseOut(t) : 1 - EaseOut(t);
        if (t >= 1) {
            done.push_back(*it);
            it = fades_.erase(it);
        } else {
            ++it;
        }
    }
    for (Fade& f : done) Finish(f);
    UpdateLoading(dt);
    // The back key is ignored while any fade is left, so one press cannot act on a stack in
    // mid-transition.
    if (Input::backKeyDown() && !entries_.empty() && fades_.empty()) entries_.back().controller->OnKeyBack();
}

}  // namespace Platform
