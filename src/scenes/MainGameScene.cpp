/*
 * Builds the screen a song is played on, and the tutorial popup that goes with it. Build first
 * makes the board through BoardScene, then the run view the engine draws through, then the canvas
 * widgets, and stores pointers to them in the controller, the view and the note field. The board's
 * root owns the view and its preview port through GameBoard, while the engine and the view hold
 * plain pointers to them. Widgets for certain moments of a run start inactive. The loader and the
 * first-frame cover are added to the root last, so they lie over the rest.
 */
#include "scenes/MainGameScene.h"

#include <memory>
#include <string>

#include "content/audio/songPreviewPanel.h"
#include "content/files/LevelLoader.h"
#include "core/localization/TextKeys.h"
#include "gameplay/board/BoardDrawingOrder.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/game/BackgroundController.h"
#include "meta/game/CameraData.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/game/PausePanel.h"
#include "meta/game/SpeedTableDebug.h"
#include "meta/game/TileScaling.h"
#include "meta/game/TutorialPopup.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICanvas.h"
#include "scenes/FittedLabel.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"
#include "scenes/Spin.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace K = Utils::TextKeys;

namespace {
constexpr float kPoster = 460;
constexpr float kFakePoster = 300;
constexpr float kBarWidth = 720;
constexpr float kBarHeight = 28;
constexpr float kButtonWidth = 400;
// Distance of the score's centre from the upper edge of the field view, not from the safe area.
constexpr float kScoreBelowTheTop = 190;
constexpr float kScoreSize = 150;
// Counts the plain "board_background" too, so the numbered ones run from 1 to 4.
constexpr int kBackgrounds = 5;
constexpr int kTutorialHeight = 900;

// The song preview of the run view, through the content layer's panel.
class PreviewPort : public SongPreviewPanelPort {
public:
    // Keeps a reference only: the panel belongs to the safe area's tree and has to outlive the
    // port.
    explicit PreviewPort(songPreviewPanel& panel) : panel_(panel) {}
    void setUpPanel(const LevelDataModel& level) override { panel_.setUpPanel(level); }
    void TogglePanel(bool show) override {
        // BuildPreview leaves the panel inactive, so showing it has to switch the object on before
        // the panel itself is told.
        panel_.gameObject().SetActive(show);
        panel_.TogglePanel(show);
    }

private:
    songPreviewPanel& panel_;
};

// What the board keeps for as long as it lives: the engine's view and its preview port.
class GameBoard : public Behaviour {
public:
    // The engine is given view.get() and the view is given preview.get(). Replacing or resetting
    // either pointer here would leave them with a dead address.
    std::unique_ptr<BoardRunView> view;
    std::unique_ptr<PreviewPort> preview;
};

Label& Text(RectTransform& box, const char* font, float size, Color color, const std::string& text,
            float minSize, bool wrap = false) {
    // Wrapping is set after fitting, and always written, so a label made here is on one line
    // unless the caller asks otherwise.
    auto& label = FittedLabel(box, font, size, color, text, minSize);
    label.wrap = wrap;
    return label;
}

Slider& Bar(RectTransform& parent, const std::string& name, Vector2 at, float width, float height,
            Color fill) {
    // Background and fill are separate images of the same size. The fill hangs on the left edge,
    // so a narrower fill keeps its start and changes at the right end.
    auto& bar = parent.Child(name).Anchored(Anchor::Center, at).Size(width, height);
    bar.With<Image>(Look{"ui_round", P::COLUMN_LINE, false});
    auto& slider = bar.gameObject().AddComponent<Slider>();
    slider.track = &bar.Get<Image>();
    auto& f = bar.Child("fill")
                  .Anchored(Anchor::Left)
                  .Size(width, height)
                  .With<Image>(Look{"ui_round", fill, false});
    slider.fill = &f.Get<Image>();
    // The bar only shows progress; the player can't drag it. The value is set after track and fill
    // are assigned, so the slider has both when it goes to 0.
    slider.interactable = false;
    slider.SetValue(0, false);
    return slider;
}

// Makes the button without a position or a click handler; the caller chains both onto the returned
// transform. The function's name hides the widget type from the using directive, which is why the
// type is written Platform::Button here and below.
RectTransform& Button(RectTransform& parent, const std::string& name, const std::string& caption,
                      bool primary) {
    auto& b = parent.Child(name).Size(kButtonWidth, PopupFrame::BUTTON_HEIGHT);
    b.With<Platform::Button>(primary ? PopupFrame::PrimaryButton() : PopupFrame::SecondaryButton());
    auto& text = b.Child("lbCaption").Anchored(Anchor::Stretch).Margins(24, 0, 24, 0);
    Text(text, Font::LatinBold, PopupFrame::BUTTON_TEXT_SIZE, primary ? P::WHITE : P::TEXT_DARK, caption, 30);
    return b;
}

// The cover over the board while the song loads: the song's poster between two others, the message,
// the two panels with their progress and the error panel.
void BuildLoader(RectTransform& root, MainGameSceneController& game) {
    auto& cover =
        root.Child("levelLoader").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP});
    // The LevelLoader component sits on the cover itself, so it shares the cover's active state.
    game.levelLoader = &cover.gameObject().AddComponent<LevelLoader>();
    auto& safe = cover.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();

    // The side posters are 300 wide at 340 from the centre, so they reach from 190 to 490, while
    // the middle one ends at 230. They overlap by 40 on each side, and the middle poster is added
    // last to lie on top.
    auto& posters = safe.Child("posters").Anchored(Anchor::Center, {0, 260}).Size(1000, kPoster);
    posters.Child("fakePoster1")
        .Anchored(Anchor::Center, {-340, 0})
        .Size(kFakePoster, kFakePoster)
        .With<Image>(Look{"ui_card", P::PANEL_SOFT, false})
        .Bind(game.fakePoster1)
        .Active(false);
    posters.Child("fakePoster2")
        .Anchored(Anchor::Center, {340, 0})
        .Size(kFakePoster, kFakePoster)
        .With<Image>(Look{"ui_card", P::PANEL_SOFT, false})
        .Bind(game.fakePoster2)
        .Active(false);
    auto& poster = posters.Child("downloadingSongPoster")
                       .Anchored(Anchor::Center)
                       .Size(kPoster, kPoster)
                       .With<Image>(Look{"ui_card", P::PANEL, false});
    poster.Bind(game.downloadingSongPoster);
    // A child of the poster, so it moves and hides with it. At -460 / 2 - 40 = -270 it lies 40
    // below the poster's bottom edge.
    game.progressbar = &Bar(poster, "progressbar", {0, -kPoster / 2 - 40}, kPoster, 16, P::BLUE);

    auto& message = safe.Child("lbMessage").Anchored(Anchor::Center, {0, -110}).Size(900, 90);
    game.lbMessage =
        &Text(message, Font::LatinBold, 54, P::TEXT_DARK, SceneTexts::Get(K::MAINGAME_DOWNLOADING), 34);

    // The download panel and the tile panel take the same spot, and the error text reaches into
    // it. None of them is switched off here, nor are the two buttons, so the controller decides
    // which are seen.
    auto& download = safe.Child("downloadUI").Anchored(Anchor::Center, {0, -240}).Size(kBarWidth, 140);
    download.Child("spinner")
        .Anchored(Anchor::Center, {0, 40})
        .Size(72, 72)
        .With<Image>(Look{"spinner", P::BLUE, false})
        .With<Spin>();
    game.downloadingLoader = &Bar(download, "downloadingLoader", {0, -40}, kBarWidth, kBarHeight, P::BLUE);
    game.downloadUI = &download.gameObject();

    // Same size and bar position as the download panel, so the bar stays in place when one follows
    // the other; only the colour differs.
    auto& preparing = safe.Child("settingTilesUI").Anchored(Anchor::Center, {0, -240}).Size(kBarWidth, 140);
    game.settingTilesLoader = &Bar(preparing, "settingTilesLoader", {0, -40}, kBarWidth, kBarHeight, P::GOLD);
    game.settingTilesUI = &preparing.gameObject();

    auto& error = safe.Child("lbInternetMessage").Anchored(Anchor::Center, {0, -160}).Size(880, 220);
    game.lbInternetMessage =
        &Text(error, Font::Latin, 50, P::TEXT_DARK, SceneTexts::Get(K::ER_DOWNLOAD_SONG_FAILED), 32, true);
    auto& back = Button(safe, "backButton", SceneTexts::Get(K::BTN_BACK), false);
    // With a width of 400 the two buttons at -220 and 220 leave a gap of 40 between them.
    back.Anchored(Anchor::Center, {-220, -380}).OnClick(&game, &MainGameSceneController::OnHomeButtonClicked);
    game.backButton = &back.gameObject();
    auto& retry = Button(safe, "retryButton", SceneTexts::Get(K::BTN_RETRY), true);
    retry.Anchored(Anchor::Center, {220, -380})
        .OnClick(&game, &MainGameSceneController::OnRetryButtonClicked);
    game.retryButton = &retry.gameObject();
}

// The song's title and credits under the progress bar while the start tile waits.
songPreviewPanel& BuildPreview(RectTransform& safe) {
    // The three text lines start at 200, past the poster that ends at 180, and are stacked by
    // hand: 20 to 90, 95 to 145 and 145 to 185 from the top of a box 200 high. A taller line needs
    // the ones below it moved.
    auto& box = safe.Child("SongPreviewPanel").Anchored(Anchor::Top, {0, -330}).Size(900, 200);
    auto& panel = box.gameObject().AddComponent<songPreviewPanel>();
    auto& poster = box.Child("posterImage").Anchored(Anchor::Left, {20, 0}).Size(160, 160);
    poster.With<Image>(Look{"ui_card", P::PANEL_SOFT, false}).Bind(panel.posterImage);
    auto& name =
        box.Child("lbSongName").Anchored(Anchor::TopStretch, {0, -20}).Margins(200, 0, 20, 0).Height(70);
    panel.lbSongName = &Text(name, Font::LatinBold, 52, P::TEXT_DARK, "", 30);
    // Text has no alignment parameter, so it is set on the finished label, here and for the two
    // lines below.
    panel.lbSongName->alignment = TextAlignment::Left;
    auto& author =
        box.Child("lbMovieName").Anchored(Anchor::TopStretch, {0, -95}).Margins(200, 0, 20, 0).Height(50);
    panel.lbMovieName = &Text(author, Font::Latin, 40, P::TEXT_MUTED, "", 26);
    panel.lbMovieName->alignment = TextAlignment::Left;
    auto& other =
        box.Child("lbOther").Anchored(Anchor::TopStretch, {0, -145}).Margins(200, 0, 20, 0).Height(40);
    panel.lbOther = &Text(other, Font::Latin, 32, P::TEXT_MUTED, "", 22);
    panel.lbOther->alignment = TextAlignment::Left;
    panel.anim = &box.gameObject().AddComponent<Animator>();
    // The value isActive drives both ways: 1 leads to "shown" from any state, 0 leads back to
    // "hidden" from "shown".
    panel.anim->AddState("hidden").AddState("shown");
    panel.anim->AddTransition("*", "shown", "", {"isActive", 1});
    panel.anim->AddTransition("shown", "hidden", "", {"isActive", 0});
    // Hidden until PreviewPort::TogglePanel switches it on.
    box.Active(false);
    return panel;
}

// The tester's speed table: one field per entry from the second, the timing line's height and switch.
void BuildSpeedTableDebug(RectTransform& safe, MainGameSceneController& game, KeyfallGamePlay& engine) {
    auto& panel = safe.Child("SpeedTableDebug").Anchored(Anchor::Left, {20, 0}).Size(330, 900);
    panel.With<Image>(Look{"ui_card", P::PANEL.WithAlpha(0.9f)});
    auto& debug = panel.gameObject().AddComponent<SpeedTableDebug>();
    // The panel gets the engine directly, since it works on the run's speeds and not through the
    // controller.
    debug.gamelogic = &engine;
    debug.animator = &panel.gameObject().AddComponent<Animator>();
    // Six rows, 100 apart: index 0 at -60, index 5 at -560. The index a row passes to the debug
    // component is also its position in ipFields, so the fields must be added in this order.
    for (int i = 0; i < 6; ++i) {
        auto& row = panel.Child("ipField" + std::to_string(i))
                        .Anchored(Anchor::Top, {0, -60.0f - 100 * i})
                        .Size(300, 80);
        debug.ipFields.push_back(&Text(row, Font::Latin, 40, P::TEXT_DARK, "0", 24));
        // The handlers copy i, because the loop variable is gone when they run. The component is
        // captured by reference and lives on the panel the buttons belong to.
        row.Child("dec")
            .Anchored(Anchor::Left)
            .Size(70, 70)
            .With<Platform::Button>(Look{"ui_circle", P::PANEL_SOFT})
            .OnClick([&debug, i] { debug.decIpValues(i); });
        row.Child("inc")
            .Anchored(Anchor::Right)
            .Size(70, 70)
            .With<Platform::Button>(Look{"ui_circle", P::PANEL_SOFT})
            .OnClick([&debug, i] { debug.incIpValues(i); });
    }
    auto& sync = panel.Child("syncLinePercIF").Anchored(Anchor::Bottom, {0, 200}).Size(300, 80);
    debug.syncLinePercIF = &Text(sync, Font::Latin, 40, P::TEXT_DARK, "", 24);
    auto& toggle = panel.Child("syncLineToggle").Anchored(Anchor::Bottom, {-80, 90}).Size(90, 90);
    toggle.With<Image>(Look{"ui_round", P::PANEL_SOFT});
    // The switch starts on. The listener ignores the new value and calls toggleSyncLine, which
    // takes no argument, so switch and line agree only if the line is on at the start too.
    debug.syncLineToggle = &toggle.gameObject().AddComponent<Toggle>(true);
    debug.syncLineToggle->onValueChanged.push_back([&debug](bool) { debug.toggleSyncLine(); });
    panel.Child("setButton")
        .Anchored(Anchor::Bottom, {80, 90})
        .Size(120, 90)
        .With<Platform::Button>(Look{"ui_round", P::BLUE})
        .OnClick(&debug, &SpeedTableDebug::setSpeedTable);
    (void)game;
}

// The run's own pieces on the board's UI camera: the score, its animated copy, the endless label and
// the particles; the background picture with its animator behind the tiles.
void BuildRunPieces(const BoardSceneRefs& board, BoardRunView& view) {
    // These pieces are children of the UI camera's object, not of the canvas. Positions count from
    // the camera's centre, so the upper edge is at half the view height, and sortingOrder decides
    // what covers what.
    auto& ui = board.uiCamera->gameObject();
    const float top = BoardScene::FIELD_VIEW_HEIGHT / 2;
    auto& score = ui.AddChild("ScoreText").At({0, top - kScoreBelowTheTop, 0}).OnLayer(BoardScene::UI_LAYER);
    view.ScoreText = &score.AddComponent<Label>(Font::LatinBold, kScoreSize, P::SCORE, "0");
    view.ScoreText->sortingOrder = BoardDrawingOrder::kScore;
    // The copy has the score's place, font and size, so it covers the score exactly and differs
    // only in its gold colour. It stays inactive until it is needed.
    auto& display = ui.AddChild("lbScoreDisplay")
                        .At({0, top - kScoreBelowTheTop, 0})
                        .OnLayer(BoardScene::UI_LAYER)
                        .Active(false);
    view.lbScoreDisplay = &display.AddComponent<Label>(Font::LatinBold, kScoreSize, P::GOLD, "0");
    view.lbScoreDisplay->sortingOrder = BoardDrawingOrder::kScore;
    view.anmScoreDisplay = &display.AddComponent<Animator>();
    // "play" names "idle" as the state that follows it. The transition starts from "*", so the
    // trigger also works while an earlier play is still running.
    view.anmScoreDisplay->AddState("idle").AddState("play", 0.3f, "idle");
    view.anmScoreDisplay->AddTransition("*", "play", "play");

    auto& endless =
        ui.AddChild("endlessLabel").At({0, top - 330, 0}).OnLayer(BoardScene::UI_LAYER).Active(false);
    endless.AddComponent<Label>(Font::LatinBold, 72, P::CROWN_DEEP, SceneTexts::Get(K::LB_ENDLESS))
        .sortingOrder = BoardDrawingOrder::kScore;
    view.endlessLabel = &endless;

    // Makes one looping emitter, inactive at first, at the given height. With a lifetime of 2.5
    // and a speed of 260 a particle gets about 650 units far, if nothing slows it.
    auto effect = [&](const char* name, Color color, Vector2 direction, float y) -> ParticleEffect& {
        auto& o = ui.AddChild(name).At({0, y, 0}).OnLayer(BoardScene::UI_LAYER).Active(false);
        auto& p = o.AddComponent<ParticleEffect>();
        p.loop = true;
        p.startColor = color;
        p.direction = direction;
        p.spreadDegrees = 60;
        p.lifetime = 2.5f;
        p.speed = 260;
        p.sortingOrder = BoardDrawingOrder::kProgressGlow;
        return p;
    };
    // Bubbles start at the bottom edge and rise, snow starts at the top edge and falls, so both
    // travel into the view.
    view.particleBubble = &effect("particleBubble", P::CYAN.WithAlpha(0.6f), {0, 1}, -top);
    view.particleSnow = &effect("particleSnow", P::WHITE, {0, -1}, top);
    view.particleSnow->size = 16;

    // The board's pale backdrop is the background picture: one look per star step.
    if (auto* backdrop = board.fieldCamera->gameObject().FindChild("boardBackground")) {
        // Runs only if the field camera has a child of that name. Without one, the view's
        // bgAnimator is not set here.
        auto& bg = backdrop->AddComponent<BackgroundController>();
        bg._bgSR = backdrop->GetComponent<SpriteRenderer>();
        bg.cam = board.fieldCamera;
        // The list is filled in step order: the plain name first, then "board_background_1" to
        // "board_background_4".
        bg._bgSprites.push_back("board_background");
        for (int i = 1; i < kBackgrounds; ++i)
            bg._bgSprites.push_back("board_background_" + std::to_string(i));
        view.bgAnimator = &backdrop->AddComponent<Animator>();
        // "Reset" is the first state, and no transition leads back to it. Each trigger then gets a
        // state of its own name that can be entered from any other, so the steps need not come in
        // order.
        view.bgAnimator->AddState("Reset");
        for (const char* t : {KeyfallGamePlay::TRIGGER_NORMAL, KeyfallGamePlay::TRIGGER_FIRST_STAR,
                              KeyfallGamePlay::TRIGGER_FIRST_CROWN, KeyfallGamePlay::TRIGGER_SECOND_CROWN,
                              KeyfallGamePlay::TRIGGER_THIRD_CROWN})
            view.bgAnimator->AddState(t).AddTransition("*", t, t);
    }
}
}  // namespace

MainGameSceneController* MainGameScene::Build(SceneBuild& build) {
    World& world = build.world;
    RectTransform& root = build.root;
    auto& game = root.gameObject().AddComponent<MainGameSceneController>();
    // The music source sits on the screen's root, beside the controller, and not on the board.
    game.backgroundMusicSource = &root.gameObject().AddComponent<AudioSource>();

    // The board: its cameras draw under the screen's canvas; the scaler and the camera bounds are the
    // screen's own, so the board sits one row above the bottom line and fills the view's width.
    BoardSceneRefs board = BoardScene::Build(world);
    // BoardScene::Build gets just the world, so the board is not part of this screen's tree and
    // its root has to be handed to the controller.
    game.AdoptBoard(*board.root);
    game.gamelogic = board.gameplay;
    game.noteField = board.noteField;
    board.fieldCamera->gameObject().AddComponent<CameraData>();
    // The scale goes back to 1 before the scaler is attached, so TileScaling starts from an
    // unscaled transform.
    board.tileScaling->SetLocalScale({1, 1, 1});
    // The scaler also gets the lines between the columns, columnLine1 to columnLine3. A missing
    // backdrop or line is skipped, so the list can hold fewer than three.
    auto& scaling = board.tileScaling->gameObject().AddComponent<TileScaling>();
    if (auto* backdrop = board.fieldCamera->gameObject().FindChild("boardBackground"))
        for (int i = 1; i < 4; ++i)
            if (auto* line = backdrop->FindChild("columnLine" + std::to_string(i)))
                scaling.columnLines.push_back(&line->transform());
    // The owner goes on the board's root so that the view lives as long as the board. The view
    // must exist before BuildRunPieces, which fills its fields.
    auto& keep = board.root->AddComponent<GameBoard>();
    keep.view = std::make_unique<BoardRunView>(board);
    board.gameplay->view = keep.view.get();
    BuildRunPieces(board, *keep.view);

    auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();
    auto& preview = BuildPreview(safe);
    // The port can only be made now, after the panel it forwards to. The view then sees the
    // preview through the port's interface.
    keep.preview = std::make_unique<PreviewPort>(preview);
    keep.view->SongPreviewPanel = keep.preview.get();

    auto& stop = Button(safe, "StopAutoPlay", SceneTexts::Get(K::BTN_STOP_AUTO_PLAY), false);
    // This size replaces the 400 wide default that Button gave it.
    stop.Anchored(Anchor::Bottom, {0, 80}).Size(320, 120);
    // The board variable is a local struct, so the handler copies the engine's pointer out of it
    // instead of referring to the struct.
    KeyfallGamePlay* engine = board.gameplay;
    stop.OnClick([engine] { engine->StopAutoPlay(); });
    stop.Active(false);
    keep.view->btnStopAutoPlay = &stop.gameObject();

    // The pause button, top left over the board: the same as the back key during a run.
    auto& pause = safe.Child("pauseButton").Anchored(Anchor::TopLeft, {100, -150}).Size(120, 120);
    pause.With<Platform::Button>(Look{"ui_circle", P::PANEL.WithAlpha(0.85f)})
        .OnClick(&game, &MainGameSceneController::PauseRun);
    // Two bars 18 wide at -17 and 17 leave 16 between them. They refuse touches so that a tap on
    // the sign still reaches the button below.
    for (float x : {-17.0f, 17.0f})
        pause.Child(x < 0 ? "barLeft" : "barRight")
            .Anchored(Anchor::Center, {x, 0})
            .Size(18, 54)
            .With<Image>(Look{"ui_round", P::TEXT_DARK, false})
            .gameObject()
            .GetComponent<Image>()
            ->raycastTarget = false;
    // Starts hidden; the controller holds the object to show it during a run.
    pause.Active(false);
    game.pauseButton = &pause.gameObject();

    // While a replay is watched, top right under the score's row (clear of a score of any length): what
    // it is, and its speed (×1 / ×2) at a touch.
    auto& watch = safe.Child("watchBar").Anchored(Anchor::TopRight, {-170, -280}).Size(300, 110);
    watch.With<Image>(Look{"ui_pill", P::PANEL.WithAlpha(0.85f), false});
    // Only the speed button takes touches: the replay's own touches must reach the board beneath.
    watch.gameObject().GetComponent<Image>()->raycastTarget = false;
    Text(watch.Child("lbWatching").Anchored(Anchor::Center, {-55, 0}).Size(170, 80), Font::LatinBold, 36,
         P::TEXT_DARK, SceneTexts::Get(K::LB_WATCHING), 22)
        .raycastTarget = false;
    // The label spans -140 to 30 and the button 35 to 135, so both fit the 300 wide bar with 5
    // between them.
    auto& speed = watch.Child("btnWatchSpeed").Anchored(Anchor::Center, {85, 0}).Size(100, 90);
    speed.With<Platform::Button>(PopupFrame::PrimaryButton()).OnClick([g = &game] { g->ToggleWatchSpeed(); });
    game.watchSpeedLabel =
        &Text(speed.Child("lbSpeed").Anchored(Anchor::Stretch), Font::LatinBold, 40, P::WHITE, "×1", 24);
    watch.Active(false);
    game.watchBar = &watch.gameObject();

    // Must come before the next statement, which finds the panel by its name in the safe area.
    // Renaming it in BuildSpeedTableDebug alone would make that search fail.
    BuildSpeedTableDebug(safe, game, *board.gameplay);
    board.noteField->SpeedTableDebug = safe.gameObject().FindChild("SpeedTableDebug");

    // A glow under the progress bar once the run starts.
    auto& vfx = safe.Child("ProgressbarVFX").Anchored(Anchor::TopStretch, {0, -20}).Height(24);
    vfx.With<Image>(Look{"ui_round", P::CYAN.WithAlpha(0.35f), false}).Active(false);
    game.ProgressbarVFX = &vfx.gameObject();

    // Added after the safe area, so the loader covers the pause button, the preview and the other
    // widgets there.
    BuildLoader(root, game);
    // The plain cover that hides the board's first frame while it is laid out.
    auto& cover = root.Child("firstFrameCover")
                      .Anchored(Anchor::Stretch)
                      .With<Image>(Look{"white", P::BOARD_TOP, false});
    // Handing the cover to this list is the only hold the controller gets on it here.
    game.listToDisable.push_back(&cover.gameObject());
    return &game;
}

// Builds the popup with both pages, leaves it to TutorialPopup to choose between them, and returns
// the root object to the caller. The steps are separate handlers: the first page's button reports
// step one, the second page's button step two.
GameObject& MainGameScene::BuildTutorialPopup(RectTransform& parent) {
    auto& root = parent.Child("TutorialPopup").Anchored(Anchor::Stretch).With<UICanvas>();
    auto& tutorial = root.gameObject().AddComponent<TutorialPopup>();
    PopupFrame::Dim(root);
    PopupPanel p = PopupFrame::Panel(root, kTutorialHeight);
    RectTransform& panel = *p.panel;
    PopupFrame::Title(panel, SceneTexts::Get(K::PU_TUTORIAL_TITLE));
    const float messageTop = PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 40;
    // The 120 is the tick row below: its gap of 30 plus its height of 90. The message therefore
    // ends one MARGIN above that row, and a change to the row's size must be made here as well.
    const float messageHeight =
        kTutorialHeight - messageTop - PopupFrame::BUTTON_HEIGHT - 2 * PopupFrame::MARGIN - 120;
    // Both pages fill the same panel, one over the other, and both are active when this loop ends.
    // Each has a button row of its own, so it disappears with its page.
    for (int page = 1; page <= 2; ++page) {
        auto& box = panel.Child("page" + std::to_string(page)).Anchored(Anchor::Stretch);
        PopupFrame::Message(box, SceneTexts::Get(page == 1 ? K::LB_TUTORIAL_PAGE1 : K::LB_TUTORIAL_PAGE2),
                            messageTop, messageHeight);
        auto& row = PopupFrame::ButtonRow(box);
        row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
        if (page == 1)
            PopupFrame::AddButton(row, "nextButton", SceneTexts::Get(K::BTN_NEXT), true)
                .OnClick(&tutorial, &TutorialPopup::OnStepOneComplete);
        else
            PopupFrame::AddButton(row, "doneButton", SceneTexts::Get(K::BTN_DONE), true)
                .OnClick(&tutorial, &TutorialPopup::OnStepTwoComplete);
        (page == 1 ? tutorial.page1 : tutorial.page2) = &box.gameObject();
    }
    // Hangs on the panel and not on a page, so one choice serves both pages. It sits 30 above the
    // buttons.
    auto& check =
        panel.Child("dontShowAgain")
            .Anchored(Anchor::BottomStretch, {0, PopupFrame::MARGIN + PopupFrame::BUTTON_HEIGHT + 30})
            .Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0)
            .Height(90);
    // A fully transparent button spans the whole row, so a tap on the caption counts as well as
    // one on the box.
    check.With<Platform::Button>(Look{"white", P::PANEL.WithAlpha(0)})
        .OnClick(&tutorial, &TutorialPopup::ClickOnDontShowAgain);
    auto& box = check.Child("checkBox")
                    .Anchored(Anchor::Left)
                    .Size(70, 70)
                    .With<Image>(Look{"ui_round", P::PANEL_SOFT, false});
    box.Child("checkMark")
        .Anchored(Anchor::Center)
        .Size(44, 44)
        .With<Image>(Look{"ui_round", P::BLUE, false})
        .Active(false);
    // The mark is already inactive at this point, so the search by name has to find inactive
    // children too.
    tutorial.checkMark = box.gameObject().FindChild("checkMark");
    auto& caption = check.Child("lbDontShowAgain").Anchored(Anchor::Stretch).Margins(100, 0, 0, 0);
    Text(caption, Font::Latin, 44, P::TEXT_MUTED, SceneTexts::Get(K::LB_DONT_SHOW_AGAIN), 28).alignment =
        TextAlignment::Left;
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
