/*
 * Builds the object tree of a run's board and wires its components together by pointer. Build
 * works from the camera down: it derives the view width and board scale from the screen, makes the
 * scaled tile root with its row marks, line and pool, then the note field, the UI camera's
 * display, the timing line and the engine. The helpers for the start tile, progress, timing
 * feedback and info tile store what they make in the shared BoardSceneRefs, which later steps
 * read, so their order matters. The tile builders are handed to the note field as functions, and
 * each call makes one complete new object under the given parent.
 */
#include "gameplay/board/BoardScene.h"

#include <algorithm>
#include <string>

#include "core/localization/TextKeys.h"
#include "gameplay/board/BoardDrawingOrder.h"
#include "gameplay/display/Collectible.h"
#include "gameplay/display/EnergeticTextHelper.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/display/RecordView.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/field/SetLongTileTouchBar.h"
#include "gameplay/notes/InfoTile.h"
#include "gameplay/notes/NoteBonus.h"
#include "gameplay/notes/NoteDie.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/notes/NoteTouchEffect.h"
#include "gameplay/notes/NumericSprite.h"
#include "gameplay/ports/BoardText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

using Platform::BoxCollider2D;
using Platform::Color;
using Platform::GameObject;
using Platform::SpriteRenderer;
using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr float kColumn = Vantu::Keyfall::BoardGeometry::kColumnWidth;
constexpr float kRow = Vantu::Keyfall::BoardGeometry::kRowHeight;
constexpr float kBoardWidth = Vantu::Keyfall::BoardGeometry::kColumns * kColumn;
constexpr Vector2 kBottomLeft{0, 0};
constexpr Vector2 kTopLeft{0, 1};
// Normal tiles are touched from their bottom edge; the long tile's area reaches a little higher.
constexpr Vector2 kNormalColliderOffset{kColumn / 2, kRow / 2};
// The y value is half of the 700 collider height in BuildNoteMulti, which puts the lower end of
// the touch area on the tile's bottom edge. Change the two together.
constexpr Vector2 kLongColliderOffset{kColumn / 2, 350};
constexpr float kLongHeadHeight = 60;
// The long tile's parts have their sprite height divided by a density and their object scaled up
// by it, so both uses of the constant must stay in step.
constexpr float kBodyDensity = 132.45f;  // drawn height of the long body per field unit
constexpr float kTailDensity = 87;
constexpr Vector2 kGiftSize{160, 160};
constexpr Color kTileBlack = Color::FromRGB(0x111111);
constexpr const char* kFont = "latin";
// Measured from the view's top to the centre of the rows. With marks 100 high they cover 390 to
// 490 below the top.
constexpr float kRecordBelowTheTop = 440;

// Reaches only the descendants that exist at the time of the call, so it has to run after a
// subtree is complete.
void SetLayerRecursive(GameObject& o, int layer) {
    o.SetLayer(layer);
    for (auto& child : o.children()) SetLayerRecursive(*child, layer);
}

// Adds a sprite and sets its pivot, a fraction of the size: {0, 0} hangs the picture from its
// bottom-left corner, {0.5, 0.5} from its centre. The returned renderer lets callers keep a
// pointer to it in their component.
SpriteRenderer& Look(GameObject& o, const char* look, Vector2 size, Vector2 pivot,
                     int order = BoardDrawingOrder::kTile, Color tint = Color::white()) {
    auto& r = o.AddComponent<SpriteRenderer>(look, size, tint, order);
    r.pivot = pivot;
    return r;
}

// The picture fills the whole column and row, while the touch area takes its width from NoteSimple
// and is centred in the column. The note keeps its own copy of the collider's offset, so both must
// be given the same value.
GameObject& BuildNoteSimple(GameObject& parent) {
    auto& o = parent.AddChild("simple_").OnLayer(BoardScene::TILE_LAYER);
    auto& note = o.AddComponent<NoteSimple>();
    note.sprite = &Look(o, "tile_black", {kColumn, kRow}, kBottomLeft, BoardDrawingOrder::kTile);
    o.AddComponent<BoxCollider2D>(Vector2{NoteSimple::BASE_COLLIDER_WIDTH, kRow}, kNormalColliderOffset);
    note.colliderOffset = kNormalColliderOffset;
    return o;
}

// Builds a long tile out of separately drawn parts: a stretched body with its pale backing, a tail
// and head under one switch, a blink and the score digits. The note component gets a pointer to
// each part it drives.
GameObject& BuildNoteMulti(GameObject& parent) {
    auto& o = parent.AddChild("multi_").OnLayer(BoardScene::TILE_LAYER);
    auto& note = o.AddComponent<NoteMulti>();
    // Scale and sprite height cancel out: 480 / 132.45 is about 3.62, which the scale brings back
    // to one row of 480. The backing is a child of the body and so stretches with it.
    auto& body = o.AddChild("body").Scaled({1, kBodyDensity, 1});
    note.sprite = &Look(body, "tile_long_body", {kColumn, kRow / kBodyDensity}, kBottomLeft);
    auto& bg = body.AddChild("bg");
    note.bgSprite = &Look(bg, "tile_long_bg", {kColumn, kRow / kBodyDensity}, kBottomLeft,
                          BoardDrawingOrder::kLongTileBack);
    // Tail and head hang under this one inactive object, so a new tile shows neither until it is
    // switched on.
    auto& active = o.AddChild("objActive").Active(false);
    note.objActive = &active;
    auto& tail = active.AddChild("tail").Scaled({1, kTailDensity, 1});
    // The height starts at 0, so the tail covers nothing until a height is set, even when its
    // parent is active.
    note.tailSprite =
        &Look(tail, "tile_long_tail", {kColumn, 0}, kBottomLeft, BoardDrawingOrder::kLongTileTail);
    auto& head = active.AddChild("head");
    note.spriteHead = {"tile_long_head", "tile_long_head_full"};
    // With the top-left pivot the head reaches 60 downwards from its position, so that position
    // marks its upper edge.
    note.headSprite =
        &Look(head, "tile_long_head", {kColumn, kLongHeadHeight}, kTopLeft, BoardDrawingOrder::kLongTileHead);
    auto& blink = o.AddChild("blink").Active(false);
    Look(blink, "tile_long_blink", {kColumn, kRow}, kBottomLeft, BoardDrawingOrder::kLongTileBlink);
    note.blinkEffect = &blink.AddComponent<Platform::Animator>();
    note.blinkEffect->AddState("blink");
    auto& label = o.AddChild("lbScore");
    auto& numeric = label.AddComponent<NumericSprite>();
    // The plus sign comes first, which puts digit d at index d + 1: the picture for 7 is at index
    // 8. Keep this order when changing the names.
    numeric.sprites = {"+_score", "0_score", "1_score", "2_score", "3_score", "4_score",
                       "5_score", "6_score", "7_score", "8_score", "9_score"};
    // Four hidden glyphs, 40 wide and 40 apart, stand edge to edge at x 0, 40, 80 and 120. They
    // are pushed from left to right, so the list order is the reading order.
    for (int i = 0; i < 4; ++i) {
        std::string name(1, 'c');  // appended: GCC 12 warns falsely on "c" + text
        name += std::to_string(i);
        auto& glyph = label.AddChild(std::move(name)).At({40.0f * i, 0, 0}).Active(false);
        numeric.spriteObjects.push_back(
            &Look(glyph, "0_score", {40, 60}, kBottomLeft, BoardDrawingOrder::kTileScore));
    }
    note.lbScoreLabel = &numeric;
    // The box is centred at 350 and so spans 0 to 700, which is 220 more than a row of 480.
    o.AddComponent<BoxCollider2D>(Vector2{NoteSimple::BASE_COLLIDER_WIDTH, 700}, kLongColliderOffset);
    note.colliderOffset = kLongColliderOffset;
    return o;
}

GameObject& BuildNoteBonus(GameObject& parent) {
    auto& o = parent.AddChild("bonus").OnLayer(BoardScene::TILE_LAYER);
    auto& bonus = o.AddComponent<Vantu::Keyfall::NoteBonus>();
    bonus.sprite = &Look(o, "tile_diamond", {kColumn, kRow}, kBottomLeft);
    o.AddComponent<BoxCollider2D>(Vector2{NoteSimple::BASE_COLLIDER_WIDTH, kRow}, kNormalColliderOffset);
    bonus.colliderOffset = kNormalColliderOffset;
    return o;
}

// Picture and touch area share one centre, half the gift's height above the object's origin. The
// 160 square therefore stands on the bottom of its row, in the middle of the column.
GameObject& BuildGift(GameObject& parent) {
    auto& o = parent.AddChild("gift").OnLayer(BoardScene::TILE_LAYER);
    auto& gift = o.AddComponent<Vantu::Keyfall::Collectible::Collectible>();
    auto& look = o.AddChild("look").At({kColumn / 2, kGiftSize.y / 2, 0});
    gift.sprite = &Look(look, "gift", kGiftSize, {0.5f, 0.5f}, BoardDrawingOrder::kGift);
    o.AddComponent<BoxCollider2D>(kGiftSize, Vector2{kColumn / 2, kGiftSize.y / 2});
    return o;
}

// Unlike the tile builders, this one adds no collider and does not choose the tile layer: the
// marker is only drawn.
GameObject& BuildNoteDie(GameObject& parent) {
    auto& o = parent.AddChild("noteDie");
    auto& die = o.AddComponent<NoteDie>();
    // Drawn 4.8 high at a row scale of 100: one 480 row, also where a touch lies in no tile's row.
    auto& look = o.AddChild("sprite").Scaled({1, 100, 1});
    die.sprite =
        &Look(look, "wrong_marker", {kColumn, kRow / 100}, kBottomLeft, BoardDrawingOrder::kWrongMarker);
    return o;
}

GameObject& BuildTouchEffect(GameObject& parent) {
    auto& o = parent.AddChild("touchEffect");
    auto& effect = o.AddComponent<NoteTouchEffect>();
    effect.spriteRenderer = &Look(o, "touch_glow", {200, 200}, {0.5f, 0.5f}, BoardDrawingOrder::kTouchGlow);
    // Starts disabled, so the effect that Build places in the scene shows no glow before it is
    // used.
    effect.spriteRenderer->SetEnabled(false);
    effect.animator = &o.AddComponent<Platform::Animator>();
    effect.animator->AddState("hidden").AddState("shown");
    // The parameter "show" drives the change: 1 leads to the shown state, and 0 leads from there
    // back to hidden.
    effect.animator->AddTransition("*", "shown", "", {"show", 1});
    effect.animator->AddTransition("shown", "hidden", "", {"show", 0});
    return o;
}

// Builds the one start tile straight into the line, not through a template of the note field. Its
// touch area is the full column wide, not NoteSimple's collider width.
void BuildStartTile(GameObject& lineRoot, BoardSceneRefs& refs) {
    auto& o = lineRoot.AddChild("noteStart").OnLayer(BoardScene::TILE_LAYER);
    auto& start = o.AddComponent<NoteStart>();
    start.sprite = &Look(o, "tile_start", {kColumn, kRow}, kBottomLeft);
    o.AddComponent<BoxCollider2D>(Vector2{kColumn, kRow}, kNormalColliderOffset);
    start.colliderOffset = kNormalColliderOffset;
    auto& text = o.AddChild("textStart").At({kColumn / 2, kRow / 2, 0});
    Look(text, "text_start", {200, 80}, {0.5f, 0.5f}, BoardDrawingOrder::kStartTileText);
    start.textStart = &text;
    // Shares its place and drawing order with the word above, so the two would overlap if both
    // were active. The ring starts hidden.
    auto& loading = o.AddChild("loadingAnimation").At({kColumn / 2, kRow / 2, 0}).Active(false);
    Look(loading, "loading", {120, 120}, {0.5f, 0.5f}, BoardDrawingOrder::kStartTileText);
    start.loadingAnimation = &loading;
    refs.noteStart = &start;
}

// Builds the bar with its marks, the glow and both record rows in UI camera coordinates, where y 0
// is the middle of the view. The components go into refs, and the panel and glow also to the note
// field.
void BuildProgress(GameObject& uiRoot, float viewWidth, float viewHeight, BoardSceneRefs& refs,
                   InGameUIController& field) {
    constexpr float kBarHeight = 12;
    constexpr float kMarkSize = Vantu::Keyfall::ProgressBar::MARK_SIZE;
    auto& panel = uiRoot.AddChild("progressBarPanel").At({0, viewHeight / 2 - 40, 0});
    auto& bar = panel.AddComponent<Vantu::Keyfall::ProgressBar>();
    // The sprite's pivot is on its left edge and the object sits at the view's left border with x
    // scale 0. The bar thus starts empty and grows to the right: a scale of 0.5 would fill the
    // left half.
    auto& fill = panel.AddChild("progressBar").At({-viewWidth / 2, 0, 0}).Scaled({0, 1, 0});
    Look(fill, "progress_fill", {viewWidth, kBarHeight}, {0, 0.5f}, BoardDrawingOrder::kProgressFill);
    bar.progressBar = &fill;
    // Indices 0 to 2 are stars and 3 to 5 crowns. Both lists are filled in the same pass, so one
    // index means the same mark in its empty and its full form.
    for (int i = 0; i < 6; ++i) {
        const char* empty = i < 3 ? "star_empty" : "crown_empty";
        const char* full = i < 3 ? "star_full" : "crown_full";
        auto& off = panel.AddChild("inactiveStar" + std::to_string(i));
        Look(off, empty, {kMarkSize, kMarkSize}, {0.5f, 0.5f}, BoardDrawingOrder::kProgressMarkEmpty);
        auto& on = panel.AddChild("activeStar" + std::to_string(i)).Active(false);
        Look(on, full, {kMarkSize, kMarkSize}, {0.5f, 0.5f}, BoardDrawingOrder::kProgressMarkFull);
        bar.inactiveStars.push_back(&off);
        bar.activeStars.push_back(&on);
    }
    // The marks were created without positions, so this call has to wait until both lists are
    // filled.
    bar.LayOut(viewWidth);
    // A sibling of the panel, not a child, so switching the panel off leaves the glow as it is.
    auto& vfx = uiRoot.AddChild("progressBarVfx").At({0, viewHeight / 2 - 40, 0});
    Look(vfx, "progress_vfx", {viewWidth, 40}, {0.5f, 0.5f}, BoardDrawingOrder::kProgressGlow);
    refs.progressBar = &bar;
    field.progressBarPanel = &panel;
    field.progressBarVfx = &vfx;

    // Makes a row of three marks at x -120, 0 and 120. The marks start hidden while the row itself
    // is active, and the returned pointer refers to the component on that row.
    auto makeRecord = [&](const char* name, const char* look, float y) {
        auto& row = uiRoot.AddChild(name).At({0, y, 0});
        auto& view = row.AddComponent<Vantu::Keyfall::RecordView>();
        for (int i = 0; i < 3; ++i) {
            auto& item = row.AddChild(std::string(look) + std::to_string(i)).At({(i - 1) * 120.0f, 0, 0});
            Look(item, look, {100, 100}, {0.5f, 0.5f}, BoardDrawingOrder::kRecordMark);
            item.SetActive(false);
            view.items.push_back(&item);
        }
        return &view;
    };
    // Under the score (whose digits reach about 270 below the view's top) and clear of them.
    refs.recordviewStars = makeRecord("recordviewStars", "record_star", viewHeight / 2 - kRecordBelowTheTop);
    // Same height as the star row, so the two would cover each other if marks of both were shown.
    refs.recordviewCrowns =
        makeRecord("recordviewCrowns", "record_crown", viewHeight / 2 - kRecordBelowTheTop);
}

// The holder and each grade below it start inactive, so showing a ribbon takes two switches: the
// holder's and the grade's own.
void BuildTimingFeedback(GameObject& uiRoot, float viewHeight, BoardSceneRefs& refs) {
    auto& o = uiRoot.AddChild("energeticTextObject").At({0, viewHeight / 4, 0}).Active(false);
    auto& helper = o.AddComponent<EnergeticTextHelper>();
    // The grades keep their names in code and analytics; the player reads the word of the text table.
    auto grade = [&](const char* name, const char* key, const char* english) {
        auto& g = o.AddChild(name).Active(false);
        Look(g, (std::string("grade_ribbon_") + name).c_str(), {360, 120}, {0.5f, 0.5f},
             BoardDrawingOrder::kTimingFeedback);
        // The text is looked up once, during the build; this label does not follow a later change
        // in the text table by itself.
        auto& word = g.AddChild("word").AddComponent<Platform::Label>(
            kFont, 58.0f, Color::white(), Vantu::Keyfall::BoardText::Get(key, english));
        // One above the ribbon, so the word lies on it (121 over 120) and still under the score at
        // 130.
        word.sortingOrder = BoardDrawingOrder::kTimingFeedback + 1;
        return &g;
    };
    namespace K = Vantu::Utils::TextKeys;
    // The component's field names do not tell the grades apart: shandar is Perfect, sabash Great
    // and ghazab Good.
    helper.shandar = grade("shandar", K::GRADE_PERFECT, "Perfect!");
    helper.ghazab = grade("ghazab", K::GRADE_GOOD, "Good!");
    helper.sabash = grade("sabash", K::GRADE_GREAT, "Great!");
    auto& counter = o.AddChild("energeticTextunui").At({0, -90, 0}).Active(false);
    helper.energeticTextunui = &counter.AddComponent<Platform::Label>(kFont, 64.0f, Color::FromRGB(0x5b6580));
    refs.energeticText = &helper;
}
// The song's title and best score on the first row, over a plate that hides the column lines.
void BuildInfoTile(GameObject& tilesContainer, BoardSceneRefs& refs) {
    auto& info = tilesContainer.AddChild("infoTile");
    refs.infoTile = &info.AddComponent<Vantu::Keyfall::InfoTile>();
    // A pale plate over the column lines, so that no lane line runs through the title or the best.
    auto& plate = info.AddChild("plate").At({kBoardWidth / 2, kRow / 2, 0});
    // The plate leaves 30 free at each side of the board. Being 230 high and centred in a 480 row,
    // it covers y 125 to 355, which takes in the title's centre at 285 and the best score's at
    // 190.
    Look(plate, "white", {kBoardWidth - 60, 230}, {0.5f, 0.5f}, BoardDrawingOrder::kInfoPlate,
         Color::FromRGB(0xf3f6fc).WithAlpha(0.94f));
    auto& title = info.AddChild("lbSongTitle").At({kBoardWidth / 2, kRow / 2 + 45, 0});
    auto& titleLabel = title.AddComponent<Platform::Label>(kFont, 56.0f, kTileBlack);
    // Just above the plate and below the tile orders, so a passing tile covers the text.
    titleLabel.sortingOrder = BoardDrawingOrder::kInfoText;
    refs.infoTile->lbSongTitle = &titleLabel;
    auto& best = info.AddChild("lbHighScore").At({kBoardWidth / 2, kRow / 2 - 50, 0});
    auto& bestLabel = best.AddComponent<Platform::Label>(kFont, 44.0f, Color::FromRGB(0x5b6580));
    bestLabel.sortingOrder = BoardDrawingOrder::kInfoText;
    refs.infoTile->lbHighScore = &bestLabel;
}

// After a continue (or a pause) the board waits for a touch: these words sit on the tile to touch.
GameObject& BuildResumeHint(GameObject& lineRoot) {
    // Starts hidden and without a position of its own; Build hands it to the note field.
    auto& resume = lineRoot.AddChild("resumeHint").Active(false);
    auto& resumeLabel = resume.AddComponent<Platform::Label>(
        kFont, 46.0f, Color::white(),
        Vantu::Keyfall::BoardText::Get(Vantu::Utils::TextKeys::LB_TAP_TO_GO_ON, "Tap to go on"));
    resumeLabel.sortingOrder = BoardDrawingOrder::kStartTileText;
    // Inside the tile in every language: broken into lines, shrunk when a word is still too long.
    resumeLabel.wrapWidth = kColumn - 40;
    // 40 less than the column and 80 less than the row, so a centred text keeps 20 free at the
    // sides and 40 above and below.
    resumeLabel.size = {kColumn - 40, kRow - 80};
    resumeLabel.minFontSize = 28;
    resumeLabel.wrap = true;
    return resume;
}

}  // namespace

BoardSceneRefs BoardScene::Build(Platform::World& world) {
    BoardSceneRefs refs;
    auto& root = world.CreateObject("Board");
    refs.root = &root;
    // At least 1 in both directions, so a screen size of zero cannot cause a division by zero in
    // the view width.
    float screenW = static_cast<float>(std::max(1, world.screenWidth()));
    float screenH = static_cast<float>(std::max(1, world.screenHeight()));
    // The view height is fixed and the width follows the screen. For 1080 x 1920 it is 1108 and
    // the board scale 1; for 1080 x 2400 it is about 886 and the scale 0.8. On wider screens the
    // scale stays at 1 and the view shows more beside the board.
    float viewWidth = FIELD_VIEW_HEIGHT * screenW / screenH;
    // The board fills the width of a 9:16 view and shrinks with narrower ones.
    float boardScale = std::min(1.0f, viewWidth / FIELD_VIEW_WIDTH_169);

    // The field camera sits so that the bottom of its view is world y 0 and the board is centred.
    auto& cameraRoot =
        root.AddChild("fieldCameraRoot").At({kBoardWidth / 2 * boardScale, FIELD_VIEW_HEIGHT / 2, 0});
    auto& cameraObj = cameraRoot.AddChild("noteCamera");
    auto& camera = cameraObj.AddComponent<Platform::Camera>();
    camera.orthographicSize = FIELD_VIEW_HEIGHT / 2;
    camera.depth = 0;
    // Neither the board's own display nor the screens' canvases: their cameras draw those.
    camera.cullingMask = ~((1u << UI_LAYER) | (1u << Platform::UICanvas::SCREEN_LAYER));
    camera.backgroundColor = Color::white();
    camera.gameObject().SetTag("MainCamera");
    refs.fieldCamera = &camera;
    // The pale board and its column lines ride with the camera, behind every tile.
    auto& backdrop = cameraObj.AddChild("boardBackground");
    Look(backdrop, "board_background", {viewWidth, FIELD_VIEW_HEIGHT}, {0.5f, 0.5f},
         BoardDrawingOrder::kBackground);
    // The camera stands at the scaled board's centre, so subtracting half the board puts line i at
    // world x kColumn * i * boardScale, exactly on a tile edge. The loop leaves out the two outer
    // borders.
    for (int i = 1; i < Vantu::Keyfall::BoardGeometry::kColumns; ++i)
        Look(backdrop.AddChild("columnLine" + std::to_string(i))
                 .At({(kColumn * i - kBoardWidth / 2) * boardScale, 0, 0}),
             "column_line", {3, FIELD_VIEW_HEIGHT}, {0.5f, 0.5f}, BoardDrawingOrder::kColumnLines);
    // A child of the camera object, so it keeps marking the view's corner when the camera moves.
    auto& bottomRight =
        cameraObj.AddChild("bottomRightLocation").At({viewWidth / 2, -FIELD_VIEW_HEIGHT / 2, 0});
    refs.bottomRightLocation = &bottomRight.transform();
    auto& screenTouchPos = root.AddChild("screenTouchPos");
    // The top of the keys' hit zone, faint over the board; the note field places and shows it.
    auto& hitZoneLine = root.AddChild("hitZoneLine").Active(false);
    Look(hitZoneLine, "column_line", {kBoardWidth, 4}, {0.5f, 0.5f}, BoardDrawingOrder::kColumnLines,
         Color::FromRGB(0x5b6580).WithAlpha(0.25f));

    // Carries the board scale for the marks, the line and the pool, so everything below it is
    // placed in unscaled column and row units.
    auto& tileScaling = root.AddChild("TileScaling").Scaled({boardScale, boardScale, 1});
    refs.tileScaling = &tileScaling.transform();
    // The marks run from top to bottom: index 0 is at y 480, one row up, and index 1 at y 0.
    for (int i = 0; i < 2; ++i) {
        auto& mark =
            tileScaling.AddChild("tileMark" + std::to_string(i)).At({0, kRow * static_cast<float>(1 - i), 0});
        refs.tileMarkArray.push_back(&mark.transform());
    }
    auto& lineRoot = tileScaling.AddChild("lineRoot");
    refs.lineRoot = &lineRoot.transform();
    // Pooled tiles wait hidden: nothing in the pool draws or answers a touch.
    auto& poolRoot = tileScaling.AddChild("poolRoot").Active(false);
    refs.poolRoot = &poolRoot.transform();
    BuildStartTile(lineRoot, refs);
    // One row above the start tile: the start tile fills y 0 to 480 of the line and the info tile
    // 480 to 960.
    auto& tilesContainer = lineRoot.AddChild("tilesContainer").At({0, kRow, 0});
    refs.tilesContainer = &tilesContainer;
    BuildInfoTile(tilesContainer, refs);
    auto& resume = BuildResumeHint(lineRoot);

    auto& effects = root.AddChild("touchEffects");
    auto& baseEffect = BuildTouchEffect(effects);

    auto& field = root.AddChild("InGameUIController").AddComponent<InGameUIController>();
    field.noteCamera = &camera;
    field.touchEffect = &baseEffect;
    // These are functions, not objects to copy, so a change in a builder applies to each tile the
    // field makes with it.
    field.touchEffectTemplate = BuildTouchEffect;
    field.noteSimpleTemplate = BuildNoteSimple;
    field.noteMultiTemplate = BuildNoteMulti;
    field.noteBonusTemplate = BuildNoteBonus;
    field.giftTemplate = BuildGift;
    field.noteDieTemplate = BuildNoteDie;
    field.poolRoot = &poolRoot.transform();
    field.lineRoot = &lineRoot.transform();
    field.screenTouchPos = &screenTouchPos.transform();
    field.bottomRightLocation = &bottomRight.transform();
    // Dereferences refs.noteStart, so BuildStartTile must have run before this point.
    field.startObj = &refs.noteStart->gameObject();
    field.hitZoneLine = &hitZoneLine;
    field.resumeHint = &resume;
    refs.noteField = &field;

    // The UI camera draws the progress display over the board.
    auto& uiCameraObj = root.AddChild("uiCamera").At({0, 0, -10});
    auto& uiCamera = uiCameraObj.AddComponent<Platform::Camera>();
    uiCamera.orthographicSize = FIELD_VIEW_HEIGHT / 2;
    // Drawn after the field camera, whose depth is 0. As it does not clear the background, the
    // board stays visible underneath.
    uiCamera.depth = 1;
    // The exact counterpart of the field camera's mask, which leaves this layer out. The UI
    // objects can therefore share world space with the board without being drawn twice.
    uiCamera.cullingMask = 1u << UI_LAYER;
    uiCamera.clearsBackground = false;
    refs.uiCamera = &uiCamera;
    auto& uiRoot = uiCameraObj.AddChild("uiRoot").OnLayer(UI_LAYER);
    BuildProgress(uiRoot, viewWidth, FIELD_VIEW_HEIGHT, refs, field);
    BuildTimingFeedback(uiRoot, FIELD_VIEW_HEIGHT, refs);
    // Has to follow both builders, since they set no layers themselves. An object left on another
    // layer would be missed by the UI camera and could turn up in the field camera's picture.
    SetLayerRecursive(uiRoot, UI_LAYER);

    auto& lineObj = root.AddChild("timingLine");
    auto& touchBar = lineObj.AddComponent<SetLongTileTouchBar>();
    // The visible line is a child of the object that holds the component, so it can be moved or
    // hidden while the component's own object stays active.
    auto& line = lineObj.AddChild("touchBar").At({kBoardWidth / 2 * boardScale, 0, 0});
    Look(line, "timing_line", {kBoardWidth, 6}, {0.5f, 0.5f}, BoardDrawingOrder::kTimingLine);
    touchBar._cam = &camera;
    touchBar._touchBar = &line;
    refs.touchBar = &touchBar;

    auto& engineObj = root.AddChild("KeyfallGamePlay");
    auto& gameplay = engineObj.AddComponent<Vantu::Keyfall::KeyfallGamePlay>();
    // The engine works on the same marks and note field that refs returns, so both must be
    // complete by now.
    gameplay.tileMarkArray = refs.tileMarkArray;
    gameplay.noteField = &field;
    refs.gameplay = &gameplay;
    // The pointers refer to objects in the World's tree and own nothing; they are valid only as
    // long as "Board" and its children exist.
    return refs;
}
