/*
 * Plays the game for a script: it resolves a name to a shown object, turns that into a screen
 * point, and feeds touches, wheel turns and key presses to the World's input. Frames are run
 * between those events so that the game can react to each. FindShown decides which object is
 * meant, and ScreenPointOf stops a tap or drag from pressing what a finger could not reach.
 * Commands that need no finger, such as recording a run, opening a song or filling hearts, go to
 * the game's singletons and report in `outcome`. Bot combines both ways: it waits for a prepared
 * run, taps through the tutorial and hands the field to a RunDriver.
 */
#include "scenes/GameScriptHost.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "economy/LivesManager.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/RunDriver.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/SceneManager.h"
#include "platform/app/AppEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/WorldCensus.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIInput.h"
#include "scenes/ScriptRunTouches.h"

namespace Vantu::Keyfall {

using namespace Platform;

namespace {

// The first shown object named `name` in the subtree, depth first.
GameObject* FindShownIn(GameObject& root, std::string_view name) {
    // An inactive object hides its whole subtree, so nothing below it is searched.
    if (!root.activeInHierarchy()) return nullptr;
    // The object itself is tested before its children, so a parent wins over a descendant of the
    // same name.
    if (root.name() == name) return &root;
    for (auto& child : root.children())
        if (auto* found = FindShownIn(*child, name)) return found;
    return nullptr;
}

// Climbs from `object` to the root. An object counts as under itself, and a null object is under
// nothing.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

}  // namespace

void GameScriptHost::Run(double seconds) {
    const double step = FrameSeconds();
    // The small margin absorbs the rounding of repeated adding. With a step of 0.1, ten additions
    // give slightly less than 1.0, and without the margin a run of 1.0 seconds would take an
    // eleventh frame. A part of a step still costs a whole frame: 0.25 seconds take three.
    for (double t = 0; t + 1e-9 < seconds; t += step) Frame();
}

GameObject* GameScriptHost::FindShown(std::string_view path) {
    // "panel/button" splits into "panel", searched at any depth, and "button", looked up below it.
    // Without a slash the whole path is the first name.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The topmost scene first: a popup's button before the same name on the screen under it.
    std::vector<GameObject*> roots;
    // Walked from the end, because the popup pushed last lies on top. Empty slots are skipped.
    if (auto* templates = PopupManager::Instance())
        for (auto it = templates->popUpStack.rbegin(); it != templates->popUpStack.rend(); ++it)
            if (*it) roots.push_back(*it);
    if (auto* stack = SceneStack::Instance()) {
        auto names = stack->SceneNames();
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            if (auto* scene = stack->Find(*it)) roots.push_back(&scene->gameObject());
    }
    // The World's roots come last, for objects that belong to no scene. A root already listed
    // above may be searched again, which changes nothing: a match there would have returned
    // earlier.
    for (auto& root : world_.roots()) roots.push_back(root.get());
    for (auto* root : roots) {
        // Each root offers only its first shown match. When the rest of the path is not shown
        // below it, the search goes on with the next root, not with a second object of that name.
        GameObject* found = FindShownIn(*root, first);
        if (!found) continue;
        if (slash == std::string_view::npos) return found;
        GameObject* rest = found->FindChild(path.substr(slash + 1));
        // The first name being shown says nothing about the object further down, so that one is
        // checked as well.
        if (rest && rest->activeInHierarchy()) return rest;
    }
    return nullptr;
}

bool GameScriptHost::IsShown(std::string_view path) {
    return FindShown(path) != nullptr;
}

// The object's own label comes before one inside it, so a button's name gives its caption. A label
// with empty text gives an empty string; nullopt means that no object or no label was found.
std::optional<std::string> GameScriptHost::TextOf(std::string_view path) {
    GameObject* object = FindShown(path);
    if (!object) return std::nullopt;
    auto* label = object->GetComponent<Label>();
    if (!label) label = object->GetComponentInChildren<Label>();
    if (!label) return std::nullopt;
    return label->text;
}

// Gives the screen point of the object's middle, or false with the reason in `why`. `point` may
// already be written when the check fails, so callers use it only on true.
bool GameScriptHost::ScreenPointOf(GameObject& object, Vector2& point, std::string& why) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) {
        why = object.name() + " is not a UI object";
        return false;
    }
    Vector3 screen =
        UICanvas::UICamera(world_).WorldToScreenPoint({rect->worldCenter().x, rect->worldCenter().y, 0});
    point = {screen.x, screen.y};
    // The screen's edges count as inside: x equal to the width still passes.
    if (point.x < 0 || point.y < 0 || point.x > world_.screenWidth() || point.y > world_.screenHeight()) {
        why = object.name() + " is off the screen";
        return false;
    }
    // What a finger there would reach: the object itself, something inside it, or what holds it.
    Selectable* hit = world_.Service<UIInput>().SelectableAt(point);
    // Both directions are tested because a script may name a button's caption, where the touch
    // lands on the button above it in the tree, or a card whose middle is taken by a button inside
    // it.
    if (!hit || !(IsUnder(&hit->gameObject(), &object) || IsUnder(&object, &hit->gameObject()))) {
        why = object.name() + " is covered" +
              (hit ? " by " + hit->gameObject().name() : std::string(" or takes no touch"));
        return false;
    }
    return true;
}

bool GameScriptHost::Tap(std::string_view path, std::string& why) {
    // A frame first: an object shown by the last command is laid out and touchable from the next one.
    Frame();
    GameObject* object = FindShown(path);
    Vector2 p;
    if (!object || !ScreenPointOf(*object, p, why)) {
        if (!object) why = "no shown object " + std::string(path);
        return false;
    }
    world_.input().TouchDown(0, p);
    // The press gets a frame of its own before the release, since a finger changes phase once per
    // frame.
    Frame();
    world_.input().TouchUp(0, p);
    Frame();
    return true;
}

// Both fingers go down before a single Frame(), so the game receives two presses on the same point
// before it can react to the first.
bool GameScriptHost::TapTwice(std::string_view path, std::string& why) {
    Frame();
    GameObject* object = FindShown(path);
    Vector2 p;
    if (!object || !ScreenPointOf(*object, p, why)) {
        if (!object) why = "no shown object " + std::string(path);
        return false;
    }
    // One phase change per finger and frame: two fingers make the two presses of one frame.
    world_.input().TouchDown(0, p);
    world_.input().TouchDown(1, p);
    Frame();
    world_.input().TouchUp(0, p);
    world_.input().TouchUp(1, p);
    Frame();
    return true;
}

// `sent` is true when the game goes to the background and false when it returns. The frame after
// the event lets the game act on it before the script's next command.
bool GameScriptHost::Background(bool sent, std::string& why) {
    (void)why;
    // Raised between frames, as the window's host raises it.
    Platform::AppEvents::Current().RaisePause(sent);
    Frame();
    return true;
}

// Takes the distance in the canvas's reference units, so a script moves the same way at every
// resolution. At a scale of 0.5, a dx of 200 moves the finger 100 pixels. Only the starting point
// is checked for being reachable.
bool GameScriptHost::Drag(std::string_view path, float dx, float dy, std::string& why) {
    Frame();
    GameObject* object = FindShown(path);
    Vector2 p;
    if (!object || !ScreenPointOf(*object, p, why)) {
        if (!object) why = "no shown object " + std::string(path);
        return false;
    }
    // Reference units to screen pixels, y up as on the canvas.
    const float scale = UICanvas::ScaleFactorFor(world_.screenWidth(), world_.screenHeight());
    const Vector2 to{p.x + dx * scale, p.y + dy * scale};
    constexpr int kSteps = 8;
    world_.input().TouchDown(0, p);
    Frame();
    for (int i = 1; i <= kSteps; ++i) {
        // Each position is computed from the start instead of added to the last one, so rounding
        // does not build up and the eighth step arrives at `to`. A drag of 80 pixels moves 10 in
        // each frame.
        world_.input().TouchMove(0, {p.x + (to.x - p.x) * i / kSteps, p.y + (to.y - p.y) * i / kSteps});
        Frame();
    }
    world_.input().TouchUp(0, to);
    Frame();
    return true;
}

// Needs only a RectTransform and does not ask ScreenPointOf, so an object that takes no touch
// itself can be named as the place to scroll.
bool GameScriptHost::Scroll(std::string_view path, float notches, std::string& why) {
    Frame();
    GameObject* object = FindShown(path);
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        why = object ? object->name() + " is not a UI object" : "no shown object " + std::string(path);
        return false;
    }
    // The pointer rests over the object's middle while the wheel turns, as a desktop player scrolls.
    const Vector3 at =
        UICanvas::UICamera(world_).WorldToScreenPoint({rect->worldCenter().x, rect->worldCenter().y, 0});
    world_.input().Wheel(notches, {at.x, at.y});
    Frame();
    Frame();
    return true;
}

void GameScriptHost::Back() {
    world_.input().KeyDown(KeyCode::Escape);
    Frame();
    world_.input().KeyUp(KeyCode::Escape);
    Frame();
}

// Returns an empty string while there is no stack or no screen. The " (opening)" suffix keeps a
// script that waits for an exact name waiting until the transition has ended.
std::string GameScriptHost::CurrentScene() {
    auto* stack = SceneStack::Instance();
    auto* top = stack ? stack->TopScreen() : nullptr;
    if (!top) return {};
    // A screen still fading in is not yet the one the player sees.
    return stack->busy() ? top->sceneName() + " (opening)" : top->sceneName();
}

// Lists the scene stack's popups first and the template popups after them, each group in the order
// its stack keeps.
std::vector<std::string> GameScriptHost::OpenPopups() {
    std::vector<std::string> popups;
    if (auto* stack = SceneStack::Instance())
        for (auto& name : stack->SceneNames())
            if (auto* scene = stack->Find(name); scene && scene->isPopup()) popups.push_back(name);
    // The template popups draw above every framework scene.
    if (auto* templates = PopupManager::Instance())
        for (auto* popup : templates->popUpStack)
            if (popup && !popup->isDestroyed()) popups.push_back(popup->name());
    return popups;
}

// A run's result as the results screen records it: each best only ever rises.
bool GameScriptHost::RecordRun(const std::string& song, int score, int stars, int crowns,
                               std::string& outcome) {
    auto& scores = HighScoreManager::Instance();
    if (!scores.isInit) {
        outcome = "the player's record is not ready";
        return false;
    }
    scores.UpdateHighScore(song, score, ScoreType::Score);
    scores.UpdateHighScore(song, stars, ScoreType::Star);
    scores.UpdateHighScore(song, crowns, ScoreType::Crown);
    // Saved once, after all three results are in, so one write covers the whole run.
    ProfileHelper::Instance().SaveLocalUserData();
    outcome = song + ": best " + std::to_string(scores.GetHighScore(song, ScoreType::Score)) + ", totals " +
              std::to_string(scores.TotalStars()) + " stars, " + std::to_string(scores.TotalCrowns()) +
              " crowns";
    return true;
}

void GameScriptHost::PlaySong(const SongDataModel& song) {
    auto& manager = GameManager::Instance();
    // Only a missing session is created; an existing one keeps its other data and just gets a new
    // level.
    if (!manager.SessionData()) manager.SetSessionData(std::make_shared<SessionDataModel>());
    auto level = std::make_shared<LevelDataModel>();
    // The level holds its own copy of the song, so the caller's record need not outlive this call.
    level->songData = song;
    manager.SessionData()->currentLevel = std::move(level);
    // The level is in the session before the scene is asked for, so the game screen can find it
    // there from its first frame.
    SceneManager::Instance().OpenScene(ProjectConstants::Scenes::MainGame);
}

// True means that the game screen was asked for, not that it is already on show. The first song
// with the given id is taken.
bool GameScriptHost::OpenSong(std::string_view storeID, std::string& outcome) {
    auto store = GameManager::Instance().StoreData();
    if (!store) {
        outcome = "no catalogue yet";
        return false;
    }
    for (const auto& song : store->listAllSongs) {
        if (song.storeID != storeID) continue;
        PlaySong(song);
        outcome = song.name + (song.songURL.empty() ? " (built in)" : " (downloaded)");
        return true;
    }
    outcome = "no song " + std::string(storeID) + " in the catalogue";
    return false;
}

// Does nothing when the tutorial is not open, so Bot can call it before any run.
void GameScriptHost::ReadTutorial() {
    auto popups = OpenPopups();
    if (std::find(popups.begin(), popups.end(), ToString(PopupName::TutorialPopup)) == popups.end()) return;
    for (const char* button : {"nextButton", "doneButton"}) {
        std::string why;
        // Waits up to 120 frames for each button, two seconds at 60 frames a second. A button that
        // does not appear in that time is passed over.
        for (int frame = 0; frame < 120 && !IsShown(button); ++frame) Frame();
        if (IsShown(button)) Tap(button, why);
    }
}

bool GameScriptHost::Bot(const Platform::ScriptBotOrder& order, std::string& outcome) {
    // The run appears once the screen has prepared it: give it the time a download takes.
    MainGameSceneController* game = nullptr;
    for (double waited = 0; waited < 30; waited += FrameSeconds()) {
        if (auto* stack = SceneStack::Instance())
            if (auto* scene = stack->Find(ProjectConstants::GetSceneName(ProjectConstants::Scenes::MainGame)))
                game = scene->gameObject().GetComponent<MainGameSceneController>();
        // The state alone is not enough: the tiles, the game logic and the note field are all used
        // below, so each must exist before the wait ends.
        if (game && game->currentState == MainGameSceneController::UIState::TransitioningToGamePlay &&
            game->TilesData() && game->gamelogic && game->noteField)
            break;
        // Cleared on every round that is not ready, so after the loop a non-null `game` means a
        // run that can be played.
        game = nullptr;
        Frame();
    }
    if (!game) {
        outcome = "no run on screen";
        return false;
    }
    // The tutorial of the first runs: the player reads it and goes on.
    ReadTutorial();
    RunOptions options;
    // A perfect player plays one pass; one told to miss plays on until it does.
    options.passes = order.missAfter >= 0 ? 100 : 1;
    // With missAfter 40 the run may last 100 passes and the bot's `after` is 40; with -1 it is one
    // pass with the bot's default settings. maxSeconds applies in both cases.
    options.maxSeconds = order.maxSeconds;
    if (order.missAfter >= 0) {
        options.bot.kind = SimBot::Kind::MissAfter;
        options.bot.after = order.missAfter;
    }
    ScriptRunTouches touches(
        world_, [this] { Frame(); }, FrameSeconds());
    RunDriver driver(touches,
                     {game->gamelogic, game->noteField, game->noteField->noteCamera,
                      game->noteField->lineRoot, game->noteField->StartTile()},
                     options);
    // Kept in the member so that lastRun() can still answer after the command has returned.
    lastRun_ = driver.RunPrepared(*game->TilesData());
    const RunSummary& summary = lastRun_;
    outcome = "score " + std::to_string(summary.score) + ", " + std::to_string(summary.tilesConsumed) +
              " tiles, ended by " + summary.endReason;
    // Ending by "time" or "empty" counts as a failed command, though `outcome` is filled in either
    // way.
    return summary.endReason != "time" && summary.endReason != "empty";
}

// Refuses until both the lives manager and the profile are ready. HasInstance is asked first, so
// Instance() is not called before there is one.
bool GameScriptHost::FillHearts(std::string& outcome) {
    if (!Utils::LivesManager::HasInstance() || !ProfileHelper::Instance().isInit) {
        outcome = "the player's hearts are not kept yet";
        return false;
    }
    auto& lives = Utils::LivesManager::Instance();
    lives.SetLife(lives.MaxLife());
    // The count is read back from the manager, so the script sees what it really holds.
    outcome = std::to_string(lives.CurrentLife()) + " hearts";
    return true;
}

bool GameScriptHost::Census(std::string& outcome) {
    outcome = Platform::WorldCensus::Of(world_).Line();
    return true;
}

}  // namespace Vantu::Keyfall
