// A song card built by the scene data: what it shows for an open, a locked and a bought song, its best
// stars or crowns (greyed during a trial), and what its buttons ask of the home page.
#include "meta/home/NewSongItemView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TemporaryPrefs.h"
#include "core/game/GameConsts.h"
#include "core/localization/LocalizationManager.h"
#include "core/profile/ProfileHelper.h"
#include "economy/EconomyKeepers.h"
#include "economy/HighScoreManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/SongItemScene.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/ReadyPlayer.h"

namespace MuvraTest {
namespace {

using namespace Vantu::Keyfall;

// Builds a song card from the real scene data, gives it songs through SetModel and reads back
// which groups, texts and sprites it shows. The fixture prepares what the card looks up while
// doing so: the player's best scores, the star total, the English text table and the economy
// keepers. These have to be in place before SetModel, because the tests look at the card right
// after it without stepping a frame. The last group tests the credits line as a plain function.
SongDataModel Song(const std::string& id, int starsToUnlock, int price = 30) {
    SongDataModel s;
    s.storeID = id;
    s.name = "Song " + id;
    s.author = "Composer " + id;
    s.starsToUnlock = starsToUnlock;
    s.pricePrimary = price;
    return s;
}

// The score of 100 is the same for every song; the tests differ in stars and crowns alone.
ScoreItemModel Best(const std::string& id, int stars, int crowns) {
    ScoreItemModel s;
    s.itemName = id;
    s.highestScore = 100;
    s.highestStar = stars;
    s.highestCrown = crowns;
    return s;
}

class SongCard : public HeadlessTest {
protected:
    // Three songs with 3 stars each give the total of 9 that the lock is measured against.
    // "crowned" also has 2 crowns, and "other" is there for its stars.
    SongCard() : player(10, 5, {Best("won", 3, 0), Best("crowned", 3, 2), Best("other", 3, 0)}) {
        // Reads the table from the source tree, so the texts checked below are those of the real
        // file and a change of wording there shows up here.
        std::ifstream file(std::string(MUVRA_SOURCE_DIR) + "/cdn/LocalizationData.csv");
        const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Vantu::Utils::LocalizationManager::LoadLocalizationData(table);
        Vantu::Utils::LocalizationManager::ChangeLanguage("english");
        EconomyKeepers::Install();
        HighScoreManager::Instance().RefreshMetric();  // 9 stars over three songs
        EXPECT_EQ(ProfileHelper::Instance().TotalStars(), 9);
        auto& root = Platform::UICanvas::Create(world(), "list");
        auto& rows = root.Child("rows").Anchored(Platform::Anchor::Stretch);
        item = &SongItemScene::BuildSongCard(rows).Get<NewSongItemView>();
    }
    // The trial flag is shared by all tests and one of them sets it, so it is cleared here.
    // Uninstall answers the Install in the constructor.
    ~SongCard() override {
        GameConsts::isPlayingLockedSong = false;
        EconomyKeepers::Uninstall();
    }
    // Looks at the object's own switch and not at its parents, and counts a missing object as not
    // shown.
    bool Shown(Platform::GameObject* o) const { return o && o->activeSelf(); }
    // Gives the sprite names from left to right, so one comparison checks the three images and
    // their order.
    std::vector<std::string> Looks(const std::array<Platform::Image*, 3>& images) const {
        std::vector<std::string> out;
        for (auto* i : images) out.push_back(i->sprite.name);
        return out;
    }

    TemporaryPrefs prefs;
    ReadyPlayer player;
    NewSongItemView* item = nullptr;
};

TEST_F(SongCard, AnOpenSongShowsPlayAndItsBestStars) {
    item->SetModel(Song("won", 0));
    EXPECT_EQ(item->lbTitle->text, "Song won");
    EXPECT_EQ(item->lbAuthor->text, "Composer won");
    EXPECT_TRUE(Shown(item->unlockedGroup));
    EXPECT_FALSE(Shown(item->lockedGroup));
    EXPECT_TRUE(Shown(item->starPanel));
    EXPECT_FALSE(Shown(item->crownPanel));
    EXPECT_EQ(Looks(item->stars), (std::vector<std::string>{"star_full", "star_full", "star_full"}));
}

// This song has 3 stars as well, but a crown hides the star panel. Two of three crowns give two
// full images and an empty one.
TEST_F(SongCard, CrownsTakeThePlaceOfStarsOnceWon) {
    item->SetModel(Song("crowned", 0));
    EXPECT_TRUE(Shown(item->crownPanel));
    EXPECT_FALSE(Shown(item->starPanel));
    EXPECT_EQ(Looks(item->crowns), (std::vector<std::string>{"crown_full", "crown_full", "crown_empty"}));
}

TEST_F(SongCard, ATrialRunGreysTheResults) {
    // Set before SetModel, which picks the sprites. The stored 3 stars stay as they are and are
    // merely drawn as empty.
    GameConsts::isPlayingLockedSong = true;
    item->SetModel(Song("won", 0));
    EXPECT_EQ(Looks(item->stars), (std::vector<std::string>{"star_empty", "star_empty", "star_empty"}));
}

// The card names the gap and not the total: 15 stars needed less the 9 held leaves 6. The price of
// 70 appears as "x 70" beside the diamond.
TEST_F(SongCard, ALockedSongShowsWhatIsMissingAndItsPrice) {
    item->SetModel(Song("far", 15, 70));  // the player holds 9 stars
    EXPECT_TRUE(Shown(item->lockedGroup));
    EXPECT_FALSE(Shown(item->unlockedGroup));
    EXPECT_EQ(item->lblDeficientStar->text, "6 more stars to unlock");
    EXPECT_EQ(item->priceRuby->text, "x 70");
    EXPECT_EQ(item->disc->sprite.name, "diamond");
}

// Cards are used again while the list scrolls, so SetModel has to switch off what the last song
// left on and not just switch on what the new one needs.
TEST_F(SongCard, ARecycledCardShowsTheNewSongWhole) {
    item->SetModel(Song("far", 15, 70));
    item->SetModel(Song("won", 0));
    EXPECT_TRUE(Shown(item->unlockedGroup));
    EXPECT_FALSE(Shown(item->lockedGroup));
    EXPECT_EQ(item->lbTitle->text, "Song won");
}

// The listener plays the part of the shop by adding the song to the bought list. The player still
// has 9 of 15 stars, so the card opens because it checks the purchase again once the listener has
// returned.
TEST_F(SongCard, BuyingItOpensItAtOnce) {
    int asked = 0;
    item->OnTryToBuySong.Connect(
        decltype(item->OnTryToBuySong)::Callback::FromCallable([&](NewSongItemView& view) {
            ++asked;
            ProfileHelper::Instance().ListBoughtSongs()->push_back(view.Model().storeID);
        }));
    item->SetModel(Song("far", 15, 70));
    item->OnSongBuyItemClicked();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Shown(item->unlockedGroup));
}

TEST_F(SongCard, APlayersOwnSongGetsAPosterDrawnFromItsTitle) {
    SongDataModel own = Song("my_evening_song", 0);
    own.name = "Evening Song";
    // The file address marks the song as the player's own. Its poster name leads nowhere, so the
    // card writes the title over a tint worked out from that title and shows no loading sign.
    own.songURL = "file:///home/player/.local/share/muvra/mysongs/my_evening_song.ogg";
    own.posterURL = "my_evening_song";  // no such poster on the server
    item->SetModel(own);
    ASSERT_TRUE(Shown(&item->lbPosterTitle->gameObject()));
    EXPECT_EQ(item->lbPosterTitle->text, "Evening Song");
    EXPECT_EQ(item->poster->color, NewSongItemView::PosterTintOf("Evening Song"));
    EXPECT_FALSE(Shown(item->posterLoading));
    // A song of the server's catalogue on the same card waits for its poster instead.
    SongDataModel server = Song("won", 0);
    server.posterURL = "won";
    // The same card is used on purpose: the drawn title must disappear, or it would lie over the
    // poster of the next song.
    item->SetModel(server);
    EXPECT_FALSE(Shown(&item->lbPosterTitle->gameObject()));
}

struct CreditsCase {
    const char* name;
    SongDataModel song;
    const char* line;
};
// Fills the three fields that the credits line is made of, in the order author, singer, genre; an
// empty string stands for a missing one.
SongDataModel Credits(std::string author, std::string singer, std::string genre) {
    SongDataModel s;
    s.author = std::move(author);
    s.singerNames = std::move(singer);
    s.Genre = std::move(genre);
    return s;
}
class SongCredits : public testing::TestWithParam<CreditsCase> {};

// Missing parts leave no separator behind: an author without singer or genre stands alone. A
// singer equal to the author is named once, so "Ann Lee" twice and "Folk" give two parts and not
// three.
TEST_P(SongCredits, JoinWhatTheSongHas) {
    EXPECT_EQ(NewSongItemView::CreditsLine(GetParam().song), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongCredits,
    testing::Values(CreditsCase{"the composer alone", Credits("Erik Satie", "", ""), "Erik Satie"},
                    CreditsCase{"composer and genre", Credits("Erik Satie", "", "Piano"),
                                "Erik Satie \u00b7 Piano"},
                    CreditsCase{"a singer who wrote the song once", Credits("Ann Lee", "Ann Lee", "Folk"),
                                "Ann Lee \u00b7 Folk"}),
    NameField{});

}  // namespace
}  // namespace MuvraTest
