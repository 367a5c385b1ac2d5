// The screen's board pieces: the scaler that fits four columns and their margins to the view's width
// one row above the bottom line, the camera bounds it reads, and the background that follows the
// run's star steps.
#include <gtest/gtest.h>

#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/game/BackgroundController.h"
#include "meta/game/CameraData.h"
#include "meta/game/TileScaling.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/HeadlessFixture.h"

namespace {

using namespace Vantu::Keyfall;

// One view width and the board scale it must give. At scale 1, four columns of 272 and a margin of
// 10 on each side take 4 * 272 + 2 * 10 = 1108, so the expected scale is the width over 1108.
struct ScalerCase {
    const char* name;
    float viewWidth;
    float scale;
};
class BoardScaler : public MuvraTest::HeadlessTest, public testing::WithParamInterface<ScalerCase> {};

TEST_P(BoardScaler, FillsTheViewsWidthOneRowAboveTheBottom) {
    auto& board = world().CreateObject("TileScaling");
    auto& scaler = board.AddComponent<TileScaling>();
    // The lane lines (riding with the view) go between the columns as fitted, not where they were.
    auto& view = world().CreateObject("view").At({300, 500, 0});
    // The parent view stands off the origin, so a fit that wrote x as a local position would land
    // 300 too far right. The height has to stay 500 + 7 = 507.
    for (int i = 0; i < 3; ++i)
        scaler.columnLines.push_back(&view.AddChild("line").At({0, 7, 0}).transform());
    // Left edge, bottom edge and width of the view. The board lands at -50 + 10 = -40 and -300 +
    // 480 = 180 for each width, since these offsets are not scaled. At 1108 the lines stand at
    // 232, 504 and 776.
    scaler.Fit(-50, -300, GetParam().viewWidth);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(scaler.columnLines[size_t(i)]->position().x, -40 + 272 * (i + 1) * GetParam().scale,
                    1e-3);
        EXPECT_FLOAT_EQ(scaler.columnLines[size_t(i)]->position().y, 507);
    }
    const auto scale = board.transform().localScale();
    EXPECT_NEAR(scale.x, GetParam().scale, 1e-5);
    EXPECT_NEAR(scale.y, GetParam().scale, 1e-5);
    EXPECT_EQ(scale.z, 0);
    const auto at = board.transform().position();
    EXPECT_FLOAT_EQ(at.x, -40);
    EXPECT_FLOAT_EQ(at.y, 180);
    EXPECT_FLOAT_EQ(at.z, 1);
}

INSTANTIATE_TEST_SUITE_P(Views, BoardScaler,
                         testing::Values(ScalerCase{"Wide1108", 1108, 1},
                                         ScalerCase{"Narrow1080", 1080, 1080.0f / 1108},
                                         ScalerCase{"Tall909", 909.13849f, 909.13849f / 1108}),
                         [](const auto& info) { return std::string(info.param.name); });

class BoardCamera : public MuvraTest::HeadlessTest {};

TEST_F(BoardCamera, TheScalerStartsFromTheCamerasBounds) {
    // 540 × 960 (9:16) with the field camera's view height: 1108 wide, its bottom-left at (−554, −984.9).
    auto& cameraObject = world().CreateObject("camera");
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    // Half the view's height, set before CameraData is added because the bounds are checked right
    // after that, with no frame in between. The width follows as 1969.8 * 9 / 16 = 1108.01.
    camera.orthographicSize = 1969.8f / 2;
    cameraObject.AddComponent<CameraData>();
    EXPECT_EQ(CameraData::gameCamera, &camera);
    EXPECT_NEAR(CameraData::width, 1108, 0.05);
    EXPECT_NEAR(CameraData::bottomLeft.y, -984.9, 0.05);
    auto& board = world().CreateObject("TileScaling");
    board.AddComponent<TileScaling>();
    // Fit is not called here: within this frame the scaler has to fit itself from the static
    // bounds, to about (-544, -504.9).
    host.Step();
    EXPECT_NEAR(board.transform().position().x, CameraData::bottomLeft.x + 10, 0.01);
    EXPECT_NEAR(board.transform().position().y, CameraData::bottomLeft.y + 480, 0.01);
    EXPECT_NEAR(board.transform().localScale().x, 1, 1e-4);
}

class Background : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        auto& o = world().CreateObject("background");
        sprite = &o.AddComponent<Platform::SpriteRenderer>("bg0");
        bg = &o.AddComponent<BackgroundController>();
        bg->_bgSR = sprite;
        bg->_bgSprites = {"bg0", "bg1", "bg2", "bg3", "bg4", "bg5", "bg6"};
        // The sprite and the list were assigned after the component was added, so switching the
        // object off and on enables the controller again with both in place.
        o.SetActive(false);
        o.SetActive(true);
    }
    Platform::SpriteRenderer* sprite = nullptr;
    BackgroundController* bg = nullptr;
};

TEST_F(Background, FollowsTheStarStepsAndGoesBackAtAReset) {
    KeyfallGamePlay::OnProgresRecordChanged.Raise(2);
    EXPECT_EQ(sprite->sprite.name, "bg2");
    bg->ChangeBg(0);
    EXPECT_EQ(sprite->sprite.name, "bg2") << "0 changes nothing";
    bg->ChangeBg(-3);
    EXPECT_EQ(sprite->sprite.name, "bg2");
    bg->ChangeBg(7);  // past the list: one of the first five
    // The pick may vary, so a range is checked; each name ends in its own one-digit index.
    const char c = sprite->sprite.name.back();
    EXPECT_TRUE(c >= '0' && c <= '4') << sprite->sprite.name;
    InGameUIController::OnResetGameplay.Raise();
    EXPECT_EQ(sprite->sprite.name, "bg0");
}

TEST_F(Background, HearsNothingOnceDisabled) {
    // The event is static, so a handler still attached after this would switch the sprite to bg3.
    bg->gameObject().SetActive(false);
    KeyfallGamePlay::OnProgresRecordChanged.Raise(3);
    EXPECT_EQ(sprite->sprite.name, "bg0");
}

}  // namespace
