// The results screen as a player sees it, at a tablet's 3:4, a phone's 9:16 and a notched phone's
// 9:19.5: a new best, a lower score under the best, a run into the crowns with gifts, a trial, and the
// share panel over it. Every object inside its parent and every text inside its box in each language
// of the text table; a picture of each in English in the build's screens/results folder. Sharing from
// the screen puts the card's picture and the message in the desktop outbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "backends/local/LocalShareOutbox.h"
#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "backends/sdl/render/SdlScreenCapture.h"
#include "gameplay/display/GiftBoxController.h"
#include "platform/resources/Resources.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareService.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "reporting/sharing/NewScoreCard.h"
#include "reporting/sharing/NewShareManager.h"
#include "results/ResultsFixture.h"
#include "support/FileText.h"

namespace MuvraTest {
namespace {

using namespace Platform;
namespace fs = std::filesystem;

const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/results/";

struct Aspect {
    const char* name;
    int width, height;
    float notchTop, homeBottom;  // safe-area insets in pixels
};
constexpr Aspect kAspects[] = {
    {"3x4", 720, 960, 0, 0}, {"9x16", 540, 960, 0, 0}, {"9x19_5", 540, 1170, 66, 30}};

enum class Shown { NewBest, NoBest, Crowns, Trial, SharePanel, GiftBox };
struct ScreenCase {
    const char* name;
    Shown shown;
};

class ResultScreensBase : public ResultsTest {
protected:
    void Prepare(const Aspect& aspect) {
        world().SetScreenSize(aspect.width, aspect.height);
        auto& insets = world().Service<SafeAreaInsets>();
        insets.top = aspect.notchTop;
        insets.bottom = aspect.homeBottom;
        screen = std::make_unique<Offscreen>(aspect.width, aspect.height);
        ASSERT_TRUE(screen->ok());
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        world().SetRenderer([this](World& w) { screen->Render(w); });
    }
    void TearDown() override {
        world().SetRenderer({});
        TextTable::Shared().Clear();
    }
    // The run and the record each picture shows, and the screen opened on them.
    void Show(Shown shown) {
        Vantu::Keyfall::GameManager::Instance().sessionData->currentLevel->songData.name = "Moonlight Waltz";
        switch (shown) {
            case Shown::NewBest:
            case Shown::SharePanel:
                Player(12, 48, {MakeScore(SONG, 900, 1)});
                Run(1234, 2);
                break;
            case Shown::NoBest:
                Player(12, 48, {MakeScore(SONG, 2000, 3)});
                Run(812, 1);
                break;
            case Shown::Crowns:
            case Shown::GiftBox:
                Player(12, 48, {MakeScore(SONG, 2000, 3, 1)});
                Run(5678, 6, 2);
                break;
            case Shown::Trial:
                Player(12, 48);
                Vantu::Keyfall::GameConsts::isPlayingLockedSong = true;
                Run(640, 3);
                break;
        }
        auto& results = OpenResults(3);
        if (shown == Shown::GiftBox) {
            results.OnClickGiftBox();
            host.StepSeconds(1);
            results.giftBox->OnClickGiftBox();  // the box opens and shows what it drew
            host.StepSeconds(1);
        }
        if (shown == Shown::SharePanel) {
            world().FindObjectOfType<Vantu::Keyfall::NewShareManager>()->ActivateSharingPanel();
            host.StepSeconds(1);
        }
    }
    void Close() {
        SceneManager().OpenScene(Scenes::Landing);
        host.StepSeconds(0.2);
    }
    static Vantu::Keyfall::SceneManager& SceneManager() { return Vantu::Keyfall::SceneManager::Instance(); }

    std::unique_ptr<Offscreen> screen;
};

class ResultScreens : public ResultScreensBase,
                      public testing::WithParamInterface<std::tuple<ScreenCase, Aspect>> {};

TEST_P(ResultScreens, FitsEveryLanguageAndIsPictured) {
    auto [shown, aspect] = GetParam();
    FontBook fonts;
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    Prepare(aspect);
    fs::create_directories(kScreens);
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        // Texts are read when the screen is built: it is opened again in each language.
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        Show(shown.shown);
        GameObject* root = world().Find("NewResultUI");
        ASSERT_NE(root, nullptr);
        screen->Render(world());  // the real faces measure the texts
        host.Step();
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        if (language == "English" || (language == "Japanese" && shown.shown == Shown::NewBest)) {
            screen->Render(world());
            std::string file = kScreens + shown.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen->SavePng(file)) << file;
        }
        Close();
    }
}

std::string Name(const testing::TestParamInfo<std::tuple<ScreenCase, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(Results, ResultScreens,
                         testing::Combine(testing::Values(ScreenCase{"newBest", Shown::NewBest},
                                                          ScreenCase{"noBest", Shown::NoBest},
                                                          ScreenCase{"crowns", Shown::Crowns},
                                                          ScreenCase{"trial", Shown::Trial},
                                                          ScreenCase{"sharePanel", Shown::SharePanel},
                                                          ScreenCase{"giftBox", Shown::GiftBox}),
                                          testing::ValuesIn(kAspects)),
                         Name);

class ShareFromResults : public ResultScreensBase {};

TEST_F(ShareFromResults, TheShareButtonOpensThePanelOverTheCardAndAnAppGetsPictureAndMessage) {
    FontBook fonts;
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    Prepare(kAspects[1]);
    const std::string temporaryBefore = Storage::TemporaryPath();
    Storage::SetTemporaryPath((folder.path() / "tmp").string());
    world().Service<ScreenCaptureSlot>().Install(std::make_shared<SdlScreenCapture>(screen->renderer()));
    auto outbox =
        std::make_shared<LocalShareOutbox>(folder.path() / "outbox", [](const fs::path&) { return true; });
    world().Service<ShareServiceSlot>().Install(outbox);

    Show(Shown::Crowns);
    auto& camera = UICanvas::UICamera(world());
    ASSERT_TRUE(host.TapObject("btnShare", &camera));
    host.StepSeconds(1);
    auto* manager = world().FindObjectOfType<Vantu::Keyfall::NewShareManager>();
    ASSERT_FALSE(manager->isPanelHidden);
    // The card tells the run: 6 star steps are 3 stars and 3 crowns.
    EXPECT_EQ(manager->scoreCard->songName->text, "Moonlight Waltz");
    EXPECT_EQ(manager->scoreCard->scoreText->text, "5678");
    EXPECT_EQ(manager->scoreCard->starsText->text, "3");
    EXPECT_EQ(manager->scoreCard->crownsText->text, "3");
    ASSERT_TRUE(host.TapObject("share_other", &camera));
    host.Step(4);

    std::vector<fs::path> shares;
    if (fs::exists(outbox->outbox()))
        for (auto& e : fs::directory_iterator(outbox->outbox())) shares.push_back(e.path());
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(
        ReadFile(shares[0] / LocalShareOutbox::MESSAGE_FILE).rfind("I scored 5678 in Moonlight Waltz!", 0),
        0u);
    const fs::path picture = shares[0] / "shared img.png";
    ASSERT_TRUE(fs::exists(picture));
    std::string error;
    SDL_Surface* png = LoadPngSurface(picture.string(), &error);
    ASSERT_NE(png, nullptr) << error;
    // The card's width on this screen (920 of 1080 units over 540 pixels) and the fixed ratio.
    EXPECT_EQ(png->w, 460);
    // The whole pixel rows inside the card (291.04 tall, less its part rows at the two edges).
    EXPECT_LE(png->h, static_cast<int>(std::floor(460 / 1.5805422f)));
    EXPECT_GE(png->h, static_cast<int>(std::floor(460 / 1.5805422f)) - 1);
    SDL_FreeSurface(png);
    fs::create_directories(kScreens);
    fs::copy_file(picture, kScreens + "shared_card.png", fs::copy_options::overwrite_existing);

    world().Service<ScreenCaptureSlot>().Install(nullptr);
    Storage::SetTemporaryPath(temporaryBefore);
}

}  // namespace
}  // namespace MuvraTest
