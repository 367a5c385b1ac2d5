/*
 * Creates the score text as a child of the board's UI camera and registers it with the run view.
 */
#include "ScoreLabel.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "scenes/BoardDrawingOrder.h"
#include "scenes/BoardRunView.h"
#include "scenes/BoardScene.h"

namespace MuvraApp {

namespace {
// Big, over the board, where a thumb never covers it.
constexpr float kBelowTheTop = 190;
constexpr float kFontSize = 150;
constexpr Platform::Color kScoreRed = Platform::Color::FromRGB(0xff4d6d);
}  // namespace

// The view's centre is height 0, so half the field height is the top edge and the label sits 190
// units below it. It reads "0" until changed.
Platform::Label& ScoreLabel::Build(const BoardSceneRefs& board, BoardRunView& view) {
    auto& object = board.uiCamera->gameObject()
                       .AddChild("lbScore")
                       .At({0, BoardScene::FIELD_VIEW_HEIGHT / 2 - kBelowTheTop, 0})
                       .OnLayer(BoardScene::UI_LAYER);
    auto& label = object.AddComponent<Platform::Label>("Bold", kFontSize, kScoreRed, "0");
    label.sortingOrder = BoardDrawingOrder::kScore;
    view.ScoreText = &label;
    return label;
}

}  // namespace MuvraApp
