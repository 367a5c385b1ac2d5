// The unlocked-songs popup: its cards show the songs a run opened, a touch starts one song once, a
// player without hearts is sent to recharge, and a popup opened without songs closes itself.
#include "meta/home/UnlockSongPopupController.h"

#include <gtest/gtest.h>

#include "TemporaryPrefs.h"
#include "core/game/GameManager.h"
#include "meta/home/NewSongItemView.h"
#include "meta/navigation/PopupManager.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessFixture.h"
#include "support/ReadyPlayer.h"

namespace MuvraTest {
namespace {

using namespace Vantu::Keyfall;

SongDataModel Song(const std::string& id) {
    SongDataModel s;
    s.storeID = id;
    s.name = "Song " + id;
    return s;
}

// Opens the popup through the real PopupManager, with a factory in place of the scene and counters
// in place of the actions that leave the popup. Tests can therefore count game starts and recharge
// suggestions without either taking place.
class UnlockedSongs : public HeadlessTest {
protected:
    // lives is a parameter because player is built before the constructor body, so a derived
    // fixture can't lower the hearts in time. The session must exist before a song is clicked,
    // since the chosen song is read back from its currentLevel.
    explicit UnlockedSongs(int lives = 5) : player(0, lives) {
        GameManager::Instance().sessionData = std::make_shared<SessionDataModel>();
        popups = &PopupManager::Create(world());
        // The factory runs when ShowPopup asks for this name, and sets popup on the way. It makes
        // three cards, one more than the songs used below, so that a spare card has to be hidden.
        popups->allPopUps.push_back(
            {"SongUnlockedPopup", [this](Platform::RectTransform& parent) -> Platform::GameObject& {
                 auto& root = parent.Child("SongUnlockedPopup");
                 popup = &root.gameObject().AddComponent<UnlockSongPopupController>();
                 for (int i = 0; i < 3; ++i)
                     popup->songItems.push_back(&root.Child("card" + std::to_string(i))
                                                     .gameObject()
                                                     .AddComponent<NewSongItemView>());
                 popup->openMainGame = [this] { ++gamesOpened; };
                 popup->suggestRechargeLives = [this] { ++rechargeSuggested; };
                 return root.gameObject();
             }});
        popups->ShowPopup("SongUnlockedPopup");
    }
    // GameManager is shared between tests, so the session is dropped here.
    ~UnlockedSongs() override { GameManager::Instance().sessionData = nullptr; }
    int CardsShown() const {
        int n = 0;
        // activeSelf adds 1 for a visible card and 0 for a hidden one.
        for (auto* item : popup->songItems) n += item->gameObject().activeSelf();
        return n;
    }

    TemporaryPrefs prefs;
    ReadyPlayer player;
    PopupManager* popups = nullptr;
    UnlockSongPopupController* popup = nullptr;
    int gamesOpened = 0;
    int rechargeSuggested = 0;
};

// Two songs over three cards must leave two visible, with the second song on the card at index 1.
// The data goes in through the SceneController base, which must turn out to be the popup itself.
TEST_F(UnlockedSongs, ShowsACardPerSongTheRunOpened) {
    ASSERT_NE(popup, nullptr);
    NewlyUnlockedSongModel model;
    model.newlyUnlockedSongs = {Song("a"), Song("b")};
    // As the results hand it over: the popup's scene controller gets the songs as its data.
    auto* controller = popups->CurrentPopUp()->GetComponentInChildren<Platform::SceneController>(true);
    ASSERT_EQ(controller, popup);
    controller->OnSet(Platform::SceneData(model));
    host.Step(3);
    EXPECT_EQ(CardsShown(), 2);
    EXPECT_EQ(popup->songItems[1]->Model().storeID, "b");
    EXPECT_TRUE(popup->songItems[0]->unlocked());
}

// The two clicks carry different songs, so the stored id tells which one counted: the first starts
// the game and the second changes neither the count nor the level.
TEST_F(UnlockedSongs, ATouchedSongStartsOnce) {
    popup->OnSongClicked(Song("a"));
    popup->OnSongClicked(Song("b"));
    EXPECT_EQ(gamesOpened, 1);
    EXPECT_EQ(GameManager::Instance().SessionData()->currentLevel->songData.storeID, "a");
}

// Empty scene data makes the popup log its message and leave the stack by the next step.
TEST_F(UnlockedSongs, WithoutDataClosesItselfAndNotTheScreenUnder) {
    popup->OnSet(Platform::SceneData{});
    host.Step();
    EXPECT_TRUE(log.Contains(UnlockSongPopupController::NO_DATA_LOG));
    EXPECT_TRUE(popups->popUpStack.empty());
}

class UnlockedSongsWithoutHearts : public UnlockedSongs {
protected:
    UnlockedSongsWithoutHearts() : UnlockedSongs(0) {}
};

// With 0 hearts the same click that starts a game above asks for a recharge instead, once.
TEST_F(UnlockedSongsWithoutHearts, SendThePlayerToRecharge) {
    popup->OnSongClicked(Song("a"));
    EXPECT_EQ(gamesOpened, 0);
    EXPECT_EQ(rechargeSuggested, 1);
}

}  // namespace
}  // namespace MuvraTest
