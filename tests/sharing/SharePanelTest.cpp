// The share panel over a score card in a bare scene, drawn by the software renderer: the share button
// shows and hides it, an app button captures the card from the drawn frame and puts picture and
// message in the desktop outbox. Pictures go to the build's screens/ folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/local/LocalShareOutbox.h"
#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/Offscreen.h"
#include "backends/sdl/render/SdlScreenCapture.h"
#include "platform/Json.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Palette.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareService.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "reporting/sharing/NewScoreCard.h"
#include "reporting/sharing/NewShareManager.h"
#include "scenes/SharePanelScene.h"
#include "sharing/ShareTestSupport.h"
#include "support/FileText.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using MuvraTest::ReadFile;

using namespace Platform;
using Vantu::Keyfall::NewShareManager;
using Vantu::Keyfall::SharedRun;
namespace fs = std::filesystem;

namespace {

// The trailing slash lets a test append a picture's file name directly.
const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/";
// The world and the off-screen renderer share this size, so a screen point and a drawn pixel are
// the same distance in the tests' arithmetic.
constexpr int kWidth = 540, kHeight = 960;

// Each test starts with the panel built over a results background and still hidden. The renderer,
// the screen capture, the share outbox and the address opener are put into the world first, so a
// press on an app button runs through to files under the temporary folder, where the test reads
// them back.
class SharePanel : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        world().SetScreenSize(kWidth, kHeight);
        // The temporary path is a process-wide setting. The old value is kept so that TearDown can
        // put it back for the tests that follow.
        temporaryBefore = Storage::TemporaryPath();
        Storage::SetTemporaryPath((temp.path() / "tmp").string());
        ASSERT_TRUE(screen.ok());
        // The callback uses the fixture's own screen, so TearDown has to take it out of the world
        // before the members are destroyed.
        world().SetRenderer([this](World& w) {
            screen.Render(w);
            ++framesDrawn;
        });
        // The capture reads from the same renderer that draws the frame, which is what lets a test
        // compare the saved picture with the screen pixel by pixel.
        world().Service<ScreenCaptureSlot>().Install(std::make_shared<SdlScreenCapture>(screen.renderer()));
        // The callback takes the place of opening the share's folder on the desktop: it notes the
        // folder and reports success.
        outbox = std::make_shared<LocalShareOutbox>(temp.path() / "outbox", [this](const fs::path& folder) {
            openedFolders.push_back(folder);
            return true;
        });
        world().Service<ShareServiceSlot>().Install(outbox);
        UrlOpener::Install(urls);

        // The results screen's share button under the panel, as the screen lays them.
        auto& screenRoot = UICanvas::Create(world(), "Results");
        screenRoot.Child("background")
            .Anchored(Anchor::Stretch)
            .With<Image>(Look{"white", Palette::BOARD_TOP, false});
        auto& share = screenRoot.Child("btnShare").Anchored(Anchor::Bottom, {0, 200}).Size(420, 140);
        share.With<Button>(Look{"ui_pill", Palette::BLUE});
        refs = SharePanelScene::Build(screenRoot);
        manager = refs.shareManager;
        share.OnClick([m = manager] { m->ActivateSharingPanel(); });
        // The run has to be in place before the root is activated below, because the card and the
        // message are already filled by the end of SetUp, with no button pressed.
        manager->runSource = [] { return SharedRun{"Moonlight Waltz", 1234, 5}; };
        refs.root->gameObject().SetActive(true);
        host.Step();
    }
    // Takes back what SetUp put in shared places, while the screen those callbacks use still
    // exists.
    void TearDown() override {
        world().SetRenderer({});
        world().Service<ScreenCaptureSlot>().Install(nullptr);
        Storage::SetTemporaryPath(temporaryBefore);
    }

    // EXPECT is used here because the ASSERT macros only work in functions that return nothing.
    Button& ShareButton(const std::string& name) {
        GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }
    // A tap is a press and a release on two frames; the click lands on the second.
    void Press(const char* button) {
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(host.TapObject(button, refs.menuCamera)) << button;
        host.Step(2);
    }
    // A touch on the dim near the top of the screen (screen points start at the lower left), above
    // the card, where nothing else of the panel is.
    void PressDim() {
        host.Tap({kWidth / 2.0f, kHeight - 20.0f});
        host.Step(2);
    }
    // The half second lets the panel finish moving, since a press made while it moves is ignored.
    // Tests about the app buttons start from here.
    void OpenPanel() {
        Press("btnShare");
        host.StepSeconds(0.5);
        ASSERT_FALSE(manager->isPanelHidden);
    }
    // Lists one folder per share, and nothing while the outbox folder does not exist yet. The
    // order of a directory listing is not defined, so tests check that there is exactly one before
    // they use the first.
    std::vector<fs::path> Shares() const {
        std::vector<fs::path> out;
        if (fs::exists(outbox->outbox()))
            for (auto& e : fs::directory_iterator(outbox->outbox())) out.push_back(e.path());
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the outbox and the screen that are
    // declared after it.
    MuvraTest::TempDirectory temp;
    std::string temporaryBefore;
    Offscreen screen{kWidth, kHeight};
    int framesDrawn = 0;
    std::shared_ptr<LocalShareOutbox> outbox;
    std::vector<fs::path> openedFolders;
    std::shared_ptr<MuvraTest::RecordingUrlOpener> urls = std::make_shared<MuvraTest::RecordingUrlOpener>();
    SharePanelRefs refs;
    // A shortcut to the manager in refs, filled by SetUp; the fixture does not own it.
    NewShareManager* manager = nullptr;
};

// Nothing is pressed here: activating the root in SetUp and stepping one frame is enough to fill
// both the message and the card.
TEST_F(SharePanel, ShowingThePanelFillsTheCardAndTheMessage) {
    EXPECT_EQ(
        manager->shareMessage,
        "I scored 1234 in Moonlight Waltz! Can you TAP better?  \nDon't just listen, PLAY your favourite "
        "songs on MUVRA.\nAndroid : " +
            manager->androidStoreUrl + " \niOS :" + manager->iosStoreUrl);
    EXPECT_TRUE(log.Contains("I scored 1234 in Moonlight Waltz!"));
    EXPECT_EQ(refs.scoreCard->songName->text, "Moonlight Waltz");
    // The run's 5 steps are split on the card: the first 3 are stars and the 2 beyond them are
    // crowns.
    EXPECT_EQ(refs.scoreCard->starsText->text, "3");
    EXPECT_EQ(refs.scoreCard->crownsText->text, "2");
    EXPECT_FALSE(refs.scoreCard->newBestMarker->activeSelf());
}

TEST_F(SharePanel, ShareButtonShowsAndHidesThePanelAndIgnoresAPressWhileItMoves) {
    Press("btnShare");
    // Press steps only two frames, so these checks see the panel in motion. The flags and the card
    // change at once, while isMoving stays true until the animation ends.
    EXPECT_FALSE(manager->isPanelHidden);
    EXPECT_TRUE(manager->isCardActive);
    EXPECT_TRUE(manager->isMoving);
    EXPECT_TRUE(refs.scoreCard->card->activeSelf());
    EXPECT_TRUE(manager->blurBgGameObject->activeSelf());
    EXPECT_TRUE(manager->backGroundDimmer->GetBool("isCardOn"));

    // Still moving: a second press (it lands on the dim now over the button) changes nothing.
    PressDim();
    EXPECT_FALSE(manager->isPanelHidden);
    EXPECT_TRUE(manager->isCardActive);
    EXPECT_TRUE(refs.scoreCard->card->activeSelf());

    // Once the movement is over the app buttons accept touches, and the same touch on the dim that
    // was ignored above will hide the panel.
    host.StepSeconds(0.5);
    EXPECT_FALSE(manager->isMoving);
    EXPECT_TRUE(manager->mediaPanelAnimator->IsInState("Shown"));
    EXPECT_TRUE(ShareButton("share_other").interactable);
    ASSERT_TRUE(screen.SavePng(kScreens + "share_panel.png"));

    PressDim();
    EXPECT_TRUE(manager->isPanelHidden);
    EXPECT_FALSE(manager->isCardActive);
    EXPECT_FALSE(refs.scoreCard->card->activeSelf());
    EXPECT_FALSE(manager->backGroundDimmer->GetBool("isCardOn"));
    // The app buttons are shut off as soon as hiding starts, before the sheet has moved away.
    EXPECT_FALSE(ShareButton("share_other").interactable);
    // The blur and the sheet take time to go, unlike the flags, so their end state is checked a
    // second later.
    host.StepSeconds(1.0);
    EXPECT_NEAR(manager->blurBg->color.a, 0.0f, 0.0001f);
    EXPECT_TRUE(manager->mediaPanelAnimator->IsInState("Hidden"));
}

TEST_F(SharePanel, AnAppGetsTheCardsPictureAndTheMessageInTheOutbox) {
    OpenPanel();
    Press("share_whatsapp");
    // The picture comes from a drawn frame, so the share is complete only some frames after the
    // click.
    host.Step(3);

    auto shares = Shares();
    ASSERT_EQ(shares.size(), 1u);
    // Comparing the whole lists shows that the folder opened is the one just written, and that it
    // was opened once.
    EXPECT_EQ(openedFolders, shares);
    EXPECT_EQ(ReadFile(shares[0] / LocalShareOutbox::MESSAGE_FILE), manager->shareMessage);
    auto asked = Json::Parse(ReadFile(shares[0] / LocalShareOutbox::REQUEST_FILE));
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ((*asked)["subject"].get<std::string>(), "MUVRA");
    EXPECT_EQ((*asked)["target"].get<std::string>(), "com.whatsapp");
    EXPECT_EQ((*asked)["picture"].get<std::string>(), "shared img.png");
    EXPECT_TRUE(fs::exists(shares[0] / "shared img.png"));
    // The capture is written to the temporary folder and is still there after the share, beside
    // the copy in the outbox.
    EXPECT_TRUE(fs::exists(temp.path() / "tmp" / "shared img.png"));
    EXPECT_TRUE(log.Contains("sharing on com.whatsapp"));
    EXPECT_TRUE(log.Contains("Share result: Success, selected app: com.whatsapp"));
    fs::create_directories(kScreens);  // the first test of a fresh build to keep a picture makes the folder
    fs::copy_file(shares[0] / "shared img.png", kScreens + "shared_card.png",
                  fs::copy_options::overwrite_existing);
}

// Works out the card's pixel rectangle from the scene's constants, then compares every pixel of
// the saved picture with the same place on the screen.
TEST_F(SharePanel, ThePictureIsTheCardsRectangleOfTheDrawnFrame) {
    OpenPanel();
    Press("share_other");
    host.Step(2);
    std::string error;
    SDL_Surface* png = LoadPngSurface((temp.path() / "tmp" / "shared img.png").string(), &error);
    ASSERT_NE(png, nullptr) << error;

    // The card is 920 of the canvas' 1080 units wide view: 460 of 540 pixels; its height the whole
    // pixel rows inside it (291.04 pixels tall: 291 rows, never a row of what lies behind it).
    const float pixelsPerUnit = UICanvas::ScaleFactorFor(kWidth, kHeight);
    const float width = SharePanelScene::CARD_WIDTH * pixelsPerUnit;
    const float cardHeight = SharePanelScene::CARD_WIDTH / 1.5805422f * pixelsPerUnit;
    // In canvas units, measured upwards from the middle of the screen: the card's centre less half
    // its height.
    const float cardBottom = SharePanelScene::CARD_CENTRE_Y - SharePanelScene::CARD_WIDTH / 1.5805422f / 2;
    // Turned into pixels counted from the bottom of the screen, hence the added half height of
    // 480.
    const float bottomEdge = kHeight / 2.0f + cardBottom * pixelsPerUnit;
    // The first row wholly above the card's lower edge. The 0.001 absorbs float error: an edge
    // computed as 100.0004 still gives row 100, not 101.
    const int bottomUp = static_cast<int>(std::ceil(bottomEdge - 0.001f));
    // Rows cut by an edge are left out, so the count depends on where the card sits. With a lower
    // edge at 100.5 the upper one is near 391.54, and rows 101 up to 391 give 290; with a lower
    // edge at 100 the count is 291.
    const int expectedHeight = static_cast<int>(std::floor(bottomEdge + cardHeight + 0.001f)) - bottomUp;
    EXPECT_EQ(png->w, 460);
    EXPECT_EQ(png->h, expectedHeight);
    EXPECT_TRUE(log.Contains("card width is 460"));

    // Its lower-left corner is the start marker on the card's lower edge.
    const int left = static_cast<int>(std::ceil(kWidth / 2.0f - width / 2 - 0.001f));
    // Screen.Pixel and the picture count rows from the top, while bottomUp counts from the bottom,
    // so the rectangle is turned over here.
    const int top = kHeight - bottomUp - expectedHeight;
    // The top row is the card's own, not the dimmed results above it.
    EXPECT_NE(screen.Pixel(left + 230, top - 1).r, screen.Pixel(left + 230, top).r) << "a row above the card";
    int differing = 0;
    SDL_LockSurface(png);
    for (int y = 0; y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            // The pitch is a row's length in bytes and may include padding, so it is divided by 4
            // to step in 32-bit pixels instead of using the width.
            uint32_t p = static_cast<const uint32_t*>(png->pixels)[y * (png->pitch / 4) + x];
            Color drawn = screen.Pixel(left + x, top + y);
            int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Drawn colours run from 0 to 1. One step of 255 is allowed for rounding on the way
            // into the file.
            if (std::abs(r - static_cast<int>(std::lround(drawn.r * 255))) > 1 ||
                std::abs(g - static_cast<int>(std::lround(drawn.g * 255))) > 1 ||
                std::abs(b - static_cast<int>(std::lround(drawn.b * 255))) > 1)
                ++differing;
        }
    SDL_UnlockSurface(png);
    SDL_FreeSurface(png);
    EXPECT_EQ(differing, 0);
}

TEST_F(SharePanel, TheSheetSaysTheCardWentAndClosesWithItsOwnButton) {
    OpenPanel();
    Press("share_whatsapp");
    host.Step(3);
    // A finished share leaves the sheet open with its notice showing; only the close button
    // pressed below hides it.
    ASSERT_EQ(Shares().size(), 1u);
    EXPECT_TRUE(manager->toastMessage->activeSelf());
    EXPECT_EQ(manager->toastLabel->text, manager->sharedText);
    Press("btnCloseShare");
    host.StepSeconds(0.5);
    EXPECT_TRUE(manager->isPanelHidden);
}

// The message still goes out in full. The request names no picture, and none is put in the share's
// folder.
TEST_F(SharePanel, InstagramGetsTheTextWithoutThePicture) {
    OpenPanel();
    Press("share_instagram");
    host.Step(3);
    auto shares = Shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_TRUE(manager->onlyText);
    EXPECT_FALSE(fs::exists(shares[0] / "shared img.png"));
    EXPECT_EQ(ReadFile(shares[0] / LocalShareOutbox::MESSAGE_FILE), manager->shareMessage);
    auto asked = Json::Parse(ReadFile(shares[0] / LocalShareOutbox::REQUEST_FILE));
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ((*asked)["target"].get<std::string>(), "com.instagram.android");
    EXPECT_EQ((*asked)["picture"].get<std::string>(), "");
}

TEST_F(SharePanel, AMissingAppShowsTheToastForASecondAndAHalfAndSharesNothing) {
    // Every app but this one now counts as missing, so the list has to be set before the button is
    // pressed.
    outbox->SetInstalledApps({"com.whatsapp"});
    OpenPanel();
    Press("share_twitter");
    host.Step(2);
    EXPECT_TRUE(manager->toastMessage->activeSelf());
    EXPECT_EQ(manager->toastLabel->text, manager->notInstalledText);
    EXPECT_EQ(manager->appName, "com.twitter.android");
    // The two waits bracket the second and a half: the toast is still up after about 1.2 seconds
    // and gone after about 1.7.
    host.StepSeconds(1.2);
    EXPECT_TRUE(manager->toastMessage->activeSelf());
    host.StepSeconds(0.5);
    EXPECT_FALSE(manager->toastMessage->activeSelf());
    EXPECT_TRUE(Shares().empty());
    // No picture in the temporary folder either: a missing app stops the share before the card is
    // captured.
    EXPECT_FALSE(fs::exists(temp.path() / "tmp" / "shared img.png"));
}

// This way uses neither the capture nor the outbox, so the address is there right after the press,
// with no further frames. Spaces become plus signs, so the two before the line break show as ++
// ahead of %0A.
TEST_F(SharePanel, SmsOpensTheMessagesAppWithTheEscapedMessage) {
    OpenPanel();
    Press("share_sms");
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_TRUE(urls->opened[0].starts_with(
        "sms:?body=I+scored+1234+in+Moonlight+Waltz%21+Can+you+TAP+better%3F++%0ADon%27t+just+listen"))
        << urls->opened[0];
    EXPECT_TRUE(Shares().empty());
}

}  // namespace
