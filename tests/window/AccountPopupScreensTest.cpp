// The account popups and the song list's login entry as a player sees them, at a tablet's 3:4, a
// phone's 9:16 and a notched phone's 9:19.5: every object inside its parent and every text inside its
// box in each language of the text table, and a picture of each in English (and Japanese) in the
// build's screens/ folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "core/game/DeviceIdentifier.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/UserDataModel.h"
#include "meta/navigation/PopupManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "scenes/AccountScenes.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;
using namespace Vantu::Keyfall;

namespace {

const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/account/";

struct Aspect {
    const char* name;
    int width, height;
    float notchTop, homeBottom;  // safe-area insets in pixels
};
constexpr Aspect kAspects[] = {
    {"3x4", 720, 960, 0, 0}, {"9x16", 540, 960, 0, 0}, {"9x19_5", 540, 1170, 66, 30}};

struct PopupCase {
    const char* name;
    const char* popup;  // the template shown, audited from its root
    bool guest = true;
};

UserDataModel Copy(int stars, int diamonds, int crowns, std::vector<std::string> songs) {
    UserDataModel m;
    m.stars = stars;
    m.diamond = diamonds;
    m.crowns = crowns;
    m.life = 20;
    m.listBoughtSongs = std::move(songs);
    return m;
}

// The song list around the login entry: a few song cards under it, in the safe area, at order 0.
GameObject& BuildSongList(World& world) {
    namespace P = Palette;
    auto& root = UICanvas::Create(world, "songList", 0);
    root.Child("background")
        .Anchored(Anchor::Stretch)
        .With<Image>(Look{"board_background", Color::white(), false});
    auto& safe = root.Child("safe").With<SafeArea>();
    auto& list = safe.Child("content").Anchored(Anchor::Stretch).Margins(40, 200, 40, 0);
    AccountScenes::BuildFbLoginTile(list);
    for (int i = 0; i < 4; ++i)
        list.Child("song_" + std::to_string(i))
            .Anchored(Anchor::TopStretch, {0, -240 - i * 240.0f})
            .Height(200)
            .With<Image>(Look{"ui_card", P::PANEL, false});
    return root.gameObject();
}

class AccountPopupScreens : public testing::TestWithParam<std::tuple<PopupCase, Aspect>> {
protected:
    void SetUp() override {
        auto [popup, aspect] = GetParam();
        host = std::make_unique<HeadlessHost>(aspect.width, aspect.height);
        screen = std::make_unique<Offscreen>(aspect.width, aspect.height);
        ASSERT_TRUE(screen->ok());
        PlayerPrefs::SetDirectory(prefs.path());
        DeviceIdentifier::SetProvider([] { return std::string("5f0c2a9e81d4b7c3a6e2"); });
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        World& w = host->world();
        auto& insets = w.Service<SafeAreaInsets>();
        insets.top = aspect.notchTop;
        insets.bottom = aspect.homeBottom;
        w.CreateObject("background").AddComponent<Camera>().cullingMask = 0;
        // Under the popups, the song list with its login entry (itself the tile's picture).
        BuildSongList(w);
        auto& popups = PopupManager::Create(w);
        Vantu::Keyfall::ScreenCatalogue::Install(nullptr, &popups,
                                                 {"Profile", "DataChooser", "SocialConsent"});
        StaticDataManager::isGuestLogin = popup.guest;
        StaticDataManager::generalObjs.clear();
        StaticDataManager::generalObjs.emplace_back(
            Copy(42, 120, 7, {"song-moonlight-waltz", "song-city-of-stars", "song-river-flows"}));
        StaticDataManager::generalObjs.emplace_back(Copy(18, 35, 2, {}));
        host->Step();
    }
    void TearDown() override {
        TextTable::Shared().Clear();
        StaticDataManager::isGuestLogin = false;
        StaticDataManager::generalObjs.clear();
        StaticDataManager::DataUploadBlock = false;
        DeviceIdentifier::SetProvider(nullptr);
    }
    void Show(const PopupCase& popup) {
        if (*popup.popup) PopupManager::Instance()->ShowPopup(popup.popup);
        host->Step();
        host->Step();  // the profile's details routine writes the name
    }
    GameObject* Root(const PopupCase& popup) {
        return host->world().Find(*popup.popup ? popup.popup : "songList");
    }

    MuvraTest::TempDirectory prefs;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Offscreen> screen;
};

TEST_P(AccountPopupScreens, FitsEveryLanguageAndIsPictured) {
    auto [popup, aspect] = GetParam();
    FontBook fonts;
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    std::filesystem::create_directories(kScreens);
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        // Built again in each language: the texts are read when it is made.
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        // The song list under the popup too, so the whole picture is in one language.
        if (*popup.popup) PopupManager::Instance()->ClosePopup();
        host->world().Destroy(host->world().Find("songList"));
        host->Step();
        BuildSongList(host->world());
        host->Step();
        Show(popup);
        GameObject* root = Root(popup);
        ASSERT_NE(root, nullptr) << popup.name;
        screen->Render(host->world());  // the real faces measure the texts
        host->Step();
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        if (language == "English" || language == "Japanese") {
            screen->Render(host->world());
            std::string file = kScreens + popup.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen->SavePng(file)) << file;
        }
    }
}

std::string Name(const testing::TestParamInfo<std::tuple<PopupCase, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(Popups, AccountPopupScreens,
                         testing::Combine(testing::Values(PopupCase{"profileGuest", "Profile", true},
                                                          PopupCase{"profileLinked", "Profile", false},
                                                          PopupCase{"dataChooser", "DataChooser"},
                                                          PopupCase{"socialConsent", "SocialConsent"},
                                                          PopupCase{"loginTile", ""}),
                                          testing::ValuesIn(kAspects)),
                         Name);

}  // namespace
