/*
 * Plays the continue offer through a headless game and checks what the player sees, pays and gets
 * back. A test sets the diamonds and the best score with Player, opens the offer with ShowOffer,
 * then taps buttons by name and steps frames or seconds on the host. The outcome is read from the
 * recording screen, where ends counts finished runs and continues lists resumed ones, and from the
 * captured mobile and engine events. Player comes before ShowOffer, and an ad mode that a test
 * needs from the start is set before the tap that asks for the video.
 */
#include "meta/continue/ContinuePopUpController.h"

#include <gtest/gtest.h>

#include "ads/ContinueFixture.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/audio/AudioManager.h"
#include "content/audio/BuiltInSounds.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/continue/CountdownView.h"
#include "meta/continue/NoAdsPopupController.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Mode = Platform::LocalAdMediation::Mode;

struct PriceCase {
    const char* name;
    int score;
    int price;
};
// Deriving from the fixture as well as the parameter interface gives each price its own freshly
// set up world, so no popup carries over from one score to the next.
class ContinuePrice : public ContinueTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(ContinuePrice, IsTheScoreOverFiftyAndNeverLessThanOne) {
    Player(0, 0);
    // The arguments are the score, the stars won and the continues already used. Three used
    // continues put the offer on its diamond button, where the price matters.
    Offer& offer = ShowOffer(GetParam().score, 0, 3);
    EXPECT_EQ(offer.priceToContinue, GetParam().price);
    EXPECT_EQ(offer.lbPriceToContinue->text, "x " + std::to_string(GetParam().price));
}

// The division rounds down: 120 / 50 gives 2 and 999 / 50 gives 19. 100 and 50 sit exactly on a
// step, while 10 and 0 would give 0 and are raised to 1.
INSTANTIATE_TEST_SUITE_P(Scores, ContinuePrice,
                         testing::Values(PriceCase{"score 120", 120, 2}, PriceCase{"score 100", 100, 2},
                                         PriceCase{"score 60", 60, 1}, PriceCase{"score 50", 50, 1},
                                         PriceCase{"score 10", 10, 1}, PriceCase{"score 0", 0, 1},
                                         PriceCase{"score 999", 999, 19}),
                         NameField{});

struct ButtonCase {
    const char* name;
    int numContinue;
    bool byVideo;
};
class ContinueButton : public ContinueTest, public testing::WithParamInterface<ButtonCase> {};

// numContinue counts the continues before this one, so 0 to 2 offer the video and 3 is the first
// that costs diamonds. The cases 2 and 3 hold the border from both sides, and exactly one of the
// two buttons may be active.
TEST_P(ContinueButton, VideoForTheFirstThreeContinuesDiamondsAfter) {
    Player(0, 0);
    Offer& offer = ShowOffer(200, 1, GetParam().numContinue);
    EXPECT_EQ(Active(offer._watchAd), GetParam().byVideo);
    EXPECT_EQ(Active(offer._disc), !GetParam().byVideo);
    EXPECT_TRUE(log.Contains("Number of continue clicked" + std::to_string(GetParam().numContinue)));
}

INSTANTIATE_TEST_SUITE_P(Continues, ContinueButton,
                         testing::Values(ButtonCase{"first", 0, true}, ButtonCase{"third", 2, true},
                                         ButtonCase{"fourth", 3, false}, ButtonCase{"fifth", 4, false}),
                         NameField{});

struct MessageCase {
    const char* name;
    int best, score, stars, tilesToStar;
    const char* supportive;  // empty: not shown
    const char* encouraging;
    const char* view;  // "star", "crown" or ""
    // How many images are active, counted from the left and including the star or crown being
    // played for: 1 star won lights 2, and 5 won lights 3 crowns, the first three wins being
    // stars. It is not looked at when view is empty.
    int lit;
};
class ContinueMessage : public ContinueTest, public testing::WithParamInterface<MessageCase> {};

// At most one of the two messages shows in these cases. A best of 500 against a score of 300 names
// the next star, but against 480 the 20 missing points take its place, and a score equal to the
// best already counts as a great run. With 6 stars and crowns won there is nothing left to name,
// so both labels and both views stay hidden.
TEST_P(ContinueMessage, CheersWithTheNextStarOrTheBestScore) {
    const MessageCase& c = GetParam();
    Player(0, c.best);
    Offer& offer = ShowOffer(c.score, c.stars, 0, c.tilesToStar);
    // Looks at the first character of the expected text, so an empty string means the label's
    // object must be inactive. The text is compared only when the label should show.
    EXPECT_EQ(Active(&offer.lbSupportiveMessage->gameObject()), *c.supportive != 0);
    if (*c.supportive) {
        EXPECT_EQ(offer.lbSupportiveMessage->text, c.supportive);
    }
    EXPECT_EQ(Active(&offer.lbEncourageMessage->gameObject()), *c.encouraging != 0);
    if (*c.encouraging) {
        EXPECT_EQ(offer.lbEncourageMessage->text, c.encouraging);
    }
    EXPECT_EQ(Active(offer.starView), std::string(c.view) == "star");
    EXPECT_EQ(Active(offer.crownView), std::string(c.view) == "crown");
    // With an empty view this picks the star images, but the check below then skips them.
    const auto& images = std::string(c.view) == "crown" ? offer.ActiveCrownImages : offer.ActiveStarImages;
    if (*c.view) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(images[size_t(i)]), i < c.lit) << "image " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ContinueMessage,
    testing::Values(
        MessageCase{"best far ahead", 500, 300, 1, 50, "Only 50 tiles to the next star!", "", "star", 2},
        MessageCase{"best close", 500, 480, 1, 50, "", "So close! 20 points to your best.", "", 0},
        MessageCase{"best beaten", 300, 400, 1, 50, "", "Great run: 400 points!", "", 0},
        MessageCase{"best equalled", 400, 400, 1, 50, "", "Great run: 400 points!", "", 0},
        MessageCase{"third star next", 900, 100, 2, 30, "Only 30 tiles to the next star!", "", "star", 3},
        MessageCase{"third crown next", 9000, 100, 5, 40, "Only 40 tiles to the next star!", "", "crown", 3},
        MessageCase{"every crown won", 9000, 100, 6, 40, "", "", "", 0}),
    NameField{});

// How far the run got decides the words: a run lost within its first few tiles is not praised for its
// score ("Great run: 0 points!") nor told its distance to the best; it hears a plain "Keep going!".
TEST_F(ContinueTest, ARunLostInItsFirstTilesHearsAPlainKeepGoing) {
    // The border lies between 9 and 10 tiles: 9 tiles with 18 points still hear the plain words,
    // while 10 tiles with 20 points are praised for the score. The case with a best of 500 shows
    // that the distance to the best is held back as well.
    struct Case {
        int tiles, best, score;
        const char* encouraging;
    };
    for (const Case& c : {Case{0, 0, 0, "Keep going!"}, Case{3, 500, 6, "Keep going!"},
                          Case{9, 0, 18, "Keep going!"}, Case{10, 0, 20, "Great run: 20 points!"}}) {
        SCOPED_TRACE(c.tiles);
        Counter::Clear();
        Player(0, c.best);
        Offer& offer = ShowOffer(c.score, 0, 0, 50, c.tiles);
        EXPECT_FALSE(Active(&offer.lbSupportiveMessage->gameObject()));
        EXPECT_TRUE(Active(&offer.lbEncourageMessage->gameObject()));
        EXPECT_EQ(offer.lbEncourageMessage->text, c.encouraging);
        // All cases share one fixture, so the popup is closed and a frame stepped before the next
        // case opens its own offer.
        popups->ClosePopup();
        host.Step();
    }
}

TEST_F(ContinueTest, TheCountdownRunningOutEndsTheRunExactlyOnce) {
    Player(0, 0);
    Offer& offer = ShowOffer(120, 1, 0);
    // After 7.5 seconds the label still reads 1 and the run goes on. One more second, 8.5 in all,
    // is past the end. The further 10 seconds would reveal a countdown that fires again after its
    // popup has closed.
    host.StepSeconds(7.5f);
    EXPECT_EQ(screen.ends, 0);
    EXPECT_EQ(offer.countdown->lbCountdown->text, "1");
    host.StepSeconds(1);
    EXPECT_EQ(screen.ends, 1);
    EXPECT_TRUE(screen.continues.empty());
    EXPECT_FALSE(Shown("ContinuePopup"));
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 1);
}

TEST_F(ContinueTest, DecliningEndsTheRunOnceAndTheCountdownThenAddsNothing) {
    Player(0, 0);
    ShowOffer(120, 1, 0);
    ASSERT_TRUE(Tap("noThanksButton"));
    // Ten seconds outlast the whole countdown, so a timer still alive after the tap would raise
    // ends to 2.
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 1);
    EXPECT_FALSE(Shown("ContinuePopup"));
    EXPECT_EQ(Report(engineEvents, "Click")["item"], "Finish Game");
    EXPECT_TRUE(Report(mobileEvents, "song_continue").is_null());
}

TEST_F(ContinueTest, AWatchedVideoContinuesTheRunAndTheCountdownNeverEndsIt) {
    Player(0, 0);
    ShowOffer(120, 1, 0);
    ASSERT_TRUE(Tap("_watchAd"));
    PlayToTheEnd();
    // Comparing the whole vector checks two things at once: that the run was continued a single
    // time, and that the value handed over was false.
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
    EXPECT_FALSE(Shown("ContinuePopup"));
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 0);
}

TEST_F(ContinueTest, AContinueIsReportedWithTheSongTheTimePlayedAndTheBestStarsAndCrowns) {
    Player(0, 0);  // the song's best: 2 stars, no crown
    ShowOffer(120, 1, 1);
    ASSERT_TRUE(Tap("_watchAd"));
    PlayToTheEnd();
    const auto report = Report(mobileEvents, "song_continue");
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["song_title"], "Moonlight Waltz");
    // The counter is the number of continues given to ShowOffer, here 1. The values of the report
    // are texts, so numbers are compared as strings.
    EXPECT_EQ(report["song_continue_attempt_counter"], "1");
    EXPECT_EQ(report["duration_of_song_played"], "42.5");
    EXPECT_EQ(report["stars_before"], "2");
    EXPECT_EQ(report["crowns_before"], "0");
}

TEST_F(ContinueTest, NoVideoShowsTheNoAdsPopupWhoseCloseEndsTheRunOnce) {
    Player(0, 0);
    ads->SetMode(Mode::Unavailable);
    ShowOffer(120, 1, 0);
    ASSERT_TRUE(Tap("_watchAd"));
    host.Step();
    EXPECT_TRUE(Shown("NoAdsPopup"));
    // Longer than a full countdown. The run must not end behind the open popup; it is the tap on
    // okButton that ends it and takes both popups away.
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 0) << "the paused countdown waits for the player";
    ASSERT_TRUE(Tap("okButton"));
    host.Step(2);
    EXPECT_EQ(screen.ends, 1);
    EXPECT_TRUE(screen.continues.empty());
    EXPECT_FALSE(Shown("NoAdsPopup"));
    EXPECT_FALSE(Shown("ContinuePopup"));
}

TEST_F(ContinueTest, WithoutAConnectionTheNoAdsPopupOpensAndNoVideoIsAsked) {
    Player(0, 0);
    ShowOffer(120, 1, 0);
    // The connection goes after the offer has opened, so the offer has to notice it when the
    // button is tapped. A shownCount of 0 proves that the ad service was not even tried.
    online = false;
    ASSERT_TRUE(Tap("_watchAd"));
    host.Step(3);
    EXPECT_TRUE(Shown("NoAdsPopup"));
    EXPECT_EQ(ads->shownCount(), 0);
    ASSERT_TRUE(Tap("okButton"));
    host.Step(2);
    EXPECT_EQ(screen.ends, 1);
    EXPECT_FALSE(Shown("ContinuePopup"));
}

TEST_F(ContinueTest, AVideoThatFailsToShowLeavesTheOfferWaitingForThePlayer) {
    Player(0, 0);
    ads->SetMode(Mode::FailToShow);
    ShowOffer(120, 1, 0);
    ASSERT_TRUE(Tap("_watchAd"));
    // The failed video must leave the countdown stopped, or these ten seconds would end the run.
    // The second tap then shows that the button still works after a failure and leads to a normal
    // continue.
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 0);
    EXPECT_TRUE(Shown("ContinuePopup"));
    ads->SetMode(Mode::Available);
    ASSERT_TRUE(Tap("_watchAd"));
    PlayToTheEnd();
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
}

TEST_F(ContinueTest, DiamondsPayTheFourthContinue) {
    Player(10, 0);
    ShowOffer(120, 1, 3);
    ASSERT_TRUE(Tap("_disc"));
    host.Step();
    // A score of 120 costs 120 / 50 = 2 diamonds, which leaves 8 of the 10.
    EXPECT_EQ(profile().CurrentDiamond(), 8);
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
    EXPECT_FALSE(Shown("ContinuePopup"));
    EXPECT_EQ(ads->shownCount(), 0);
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 0);
    // The whole object is compared, so an extra or missing field fails too. The sink is the song's
    // title and the amount is a text.
    EXPECT_EQ(Report(mobileEvents, "diamond_out"),
              Platform::Json::Parse(R"({"sink":"Moonlight Waltz","amount":"2"})").value());
    EXPECT_EQ(Report(mobileEvents, "item_acquired"),
              Platform::Json::Parse(R"({"item":"Diamond","quantity":"2"})").value());
    EXPECT_FALSE(Report(mobileEvents, "song_continue").is_null());
    EXPECT_EQ(Report(engineEvents, "Click")["item"], "Continue Game");
}

TEST_F(ContinueTest, TooFewDiamondsOpenTheShopAndTheOfferStaysUntilThePlayerCanPay) {
    Player(1, 0);
    ShowOffer(120, 1, 3);
    ASSERT_TRUE(Tap("_disc"));
    host.Step(3);
    // SceneNames is read only when a popup is open, since back() on an empty list is undefined.
    EXPECT_EQ(stack->TopPopup() ? stack->SceneNames().back() : std::string(), "Shop");
    EXPECT_EQ(profile().CurrentDiamond(), 1);
    host.StepSeconds(10);
    EXPECT_EQ(screen.ends, 0);
    EXPECT_TRUE(Shown("ContinuePopup"));
    // Bought in the shop; the shop is still open when the player continues.
    profile().SetCurrentDiamond(5);
    // The shop still covers the offer, so a tap would not reach its button. The offer is looked up
    // through the popup manager and continued directly.
    auto* shown = popups->CurrentPopUp();
    ASSERT_NE(shown, nullptr);
    auto* offer = shown->GetComponent<Offer>();
    ASSERT_NE(offer, nullptr);
    offer->ContinueGame();
    host.Step(3);
    // The price is still 2, so 5 - 2 = 3. The attempt that opened the shop took nothing.
    EXPECT_EQ(profile().CurrentDiamond(), 3);
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
    EXPECT_EQ(stack->popupCount(), 0u) << "the shop of the first attempt is closed";
    EXPECT_FALSE(Shown("ContinuePopup"));
}

// Exactly the price is enough; pressed twice within one frame it is paid once; and the spend is in the
// file at once, though the game screen is open (a kill after the continue must not hand it back).
TEST_F(ContinueTest, ExactlyThePriceContinuesOncePressedTwiceInAFrameAndIsSavedAtOnce) {
    Player(2, 0);
    Offer& offer = ShowOffer(120, 1, 3);
    // The balance has to equal the price for this test to mean anything. A strict comparison in
    // the payment would open the shop here, which the check on popupCount would show.
    ASSERT_EQ(offer.priceToContinue, 2);
    ASSERT_TRUE(screens.onGameScreen);
    offer.ContinueGame();
    // No frame is stepped between the two calls, so the first must itself mark the offer as
    // decided. Otherwise the second would find 0 diamonds and open the shop, or continue the run
    // twice.
    offer.ContinueGame();
    host.Step(3);
    EXPECT_EQ(profile().CurrentDiamond(), 0);
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
    EXPECT_EQ(stack->popupCount(), 0u) << "exactly the price must not open the shop";
    // CurrentDiamond above reads the profile in memory; this reads the saved record, and the test
    // has not asked for a save itself.
    auto saved = ReadLocal();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->diamond, 0);
}

TEST_F(ContinueTest, TheShopForMissingDiamondsOpensInFrontOnItsDiamondsPageAndLeadsBackToTheOffer) {
    Player(1, 0);
    ShowOffer(120, 1, 3);
    // The page is shared by everything that opens the shop, so it is set to a different one first.
    // Finding IAP afterwards proves that the tap chose it.
    Vantu::Keyfall::ShopSceneController::shopScene = Scenes::LivesPopup;
    ASSERT_TRUE(Tap("_disc"));
    host.Step(3);
    ASSERT_EQ(stack->popupCount(), 1u);
    EXPECT_EQ(Vantu::Keyfall::ShopSceneController::shopScene, Scenes::IAP) << "the diamonds page";
    // The shop is in front: a touch where the offer's button lies reaches the shop, not the offer.
    Tap("_disc");
    host.Step(3);
    EXPECT_EQ(stack->popupCount(), 1u) << "the touch went through the shop to the offer";
    // Diamonds bought, the shop closed: the offer is in front again and the continue is paid.
    profile().SetCurrentDiamond(5);
    // Closing the shop must uncover the same offer, whose button then takes the tap again and pays
    // 2 of the 5 diamonds.
    stack->Close(true);
    host.Step(3);
    ASSERT_TRUE(Shown("ContinuePopup"));
    ASSERT_TRUE(Tap("_disc"));
    host.Step(3);
    EXPECT_EQ(profile().CurrentDiamond(), 3);
    EXPECT_EQ(screen.continues, std::vector<bool>{false});
}

TEST_F(ContinueTest, BoardTouchesAreBlockedForAsLongAsTheOfferIsOpen) {
    // The controller exists before the offer opens, so canTouch can be seen going off with the
    // offer and coming back a frame after the player declines.
    auto& field = world().CreateObject("field").AddComponent<InGameUIController>();
    Player(0, 0);
    ShowOffer(120, 1, 0);
    EXPECT_FALSE(field.canTouch);
    ASSERT_TRUE(Tap("noThanksButton"));
    host.Step();
    EXPECT_TRUE(field.canTouch);
}

TEST_F(ContinueTest, TheTickingStartsJustAfterTheOfferOpensAndStopsWithTheDecision) {
    // The order matters: the audio system gets its loader before the manager is initialized, and
    // the effects are loaded before the offer opens. Without the loaded effects there would be no
    // ticking clip to find.
    Platform::HeadlessAudio::Install(world());
    world().Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());
    auto& audio = Vantu::Utils::AudioManager::Instance();
    audio.Initialize();
    ASSERT_TRUE(Vantu::Utils::BuiltInSounds::LoadEffects(world(), audio));
    // Ticking means that some effect voice is playing the very clip cached under the offer's sound
    // name, so other effects do not count.
    auto ticking = [&audio] {
        for (auto* voice : audio.sfxPlayers)
            if (voice->isPlaying() && voice->clip() == audio.cachedSound[Offer::TICKING_SOUND]) return true;
        return false;
    };
    Player(0, 0);
    ShowOffer(120, 1, 0);
    EXPECT_FALSE(ticking()) << "not before a tenth of a second";
    host.StepSeconds(0.2f);
    EXPECT_TRUE(ticking());
    ASSERT_TRUE(Tap("noThanksButton"));
    // Read straight after the tap, without stepping time in between, so the sound has to stop with
    // the decision and not when the popup is gone.
    EXPECT_FALSE(ticking());
}

TEST_F(ContinueTest, TheNoAdsPopupAloneOnlyClosesItself) {
    Player(0, 0);
    popups->ShowPopup(Vantu::Keyfall::PopupName::NoAdsPopup);
    struct Listener {
        int heard = 0;
        // Adds 1 only when the signal carries true, so heard would stay 0 if the popup reported
        // anything else.
        void OnClose(bool closed) { heard += closed; }
    } listener;
    auto& closing = Vantu::Keyfall::NoAdsPopupController::onSceneClose;
    closing.Connect(&listener, &Listener::OnClose);
    ASSERT_TRUE(Tap("okButton"));
    host.Step();
    // The signal belongs to the class and outlives this test, while the listener lies on the
    // stack. It must be disconnected before it goes out of scope, or a later close would call into
    // a dead object.
    closing.Disconnect(&listener, &Listener::OnClose);
    EXPECT_FALSE(Shown("NoAdsPopup"));
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(screen.ends, 0);
}

}  // namespace
}  // namespace MuvraTest
