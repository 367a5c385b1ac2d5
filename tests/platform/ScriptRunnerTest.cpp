/*
 * Runs text scripts through ScriptRunner against a fake game and checks which calls reach the
 * host, what the result code and failure text say, and what is printed. Parsing can be done apart
 * from running and gives back no commands when a line is bad; a run takes its commands in order
 * until one fails. Expectations step the game frame by frame until they hold or the patience runs
 * out. The fake keeps its state between runs within a test, so later runs see earlier calls and
 * frames unless the test resets them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/script/ScriptRunner.h"

using namespace Platform;

namespace {

// A game that is a few fields: the scene switches after a number of frames, popups and objects are
// lists, and every call is recorded.
class FakeGame : public ScriptHost {
public:
    // Records whole milliseconds, then steps in tenths: 0.5 s is logged as "run 500" and takes
    // five frames.
    void Run(double seconds) override {
        calls.push_back("run " + std::to_string(static_cast<int>(seconds * 1000)));
        for (double t = 0; t < seconds; t += FrameSeconds()) Frame();
    }
    void Frame() override {
        ++frames;
        // Equality makes the switch happen once, and the default -1 is never met because the count
        // is already 1 at the first check.
        if (frames == sceneSwitchFrame) scene = nextScene;
    }
    double FrameSeconds() const override { return 0.1; }
    // An object counts as shown when it has an entry in `texts`, even an empty one, so a test must
    // add one before the runner will tap it.
    bool IsShown(std::string_view path) override { return texts.count(std::string(path)) > 0; }
    std::optional<std::string> TextOf(std::string_view path) override {
        auto it = texts.find(std::string(path));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool Tap(std::string_view path, std::string&) override {
        calls.push_back("tap " + std::string(path));
        return true;
    }
    bool Drag(std::string_view path, float dx, float dy, std::string&) override {
        calls.push_back("drag " + std::string(path) + " " + std::to_string(int(dx)) + " " +
                        std::to_string(int(dy)));
        return true;
    }
    bool Scroll(std::string_view path, float notches, std::string&) override {
        calls.push_back("scroll " + std::string(path) + " " + std::to_string(int(notches)));
        return true;
    }
    void Back() override { calls.push_back("back"); }
    std::string CurrentScene() override { return scene; }
    std::vector<std::string> OpenPopups() override { return popups; }
    // Leaves no entry in `calls`; the file name comes back through `where` instead.
    bool Screenshot(std::string_view name, std::string& where) override {
        where = std::string(name) + ".png";
        return true;
    }
    bool Bot(const ScriptBotOrder& order, std::string& outcome) override {
        calls.push_back(order.perfect ? "bot perfect" : "bot miss " + std::to_string(order.missAfter));
        outcome = "score 10";
        return true;
    }
    // Records a different word from PassTime, so a test can tell which of the two a clock command
    // reached.
    void MoveClock(double seconds) override { calls.push_back("clock " + std::to_string(int(seconds))); }
    void PassTime(double seconds) override { calls.push_back("pass " + std::to_string(int(seconds))); }
    void SetNetwork(bool on) override { calls.push_back(on ? "network on" : "network off"); }
    bool SetAds(std::string_view mode, std::string&) override {
        calls.push_back("ads " + std::string(mode));
        return true;
    }

    // The economy, the census, two presses in a frame and the background: only when the game has them,
    // else the host's own refusal.
    bool FillHearts(std::string& outcome) override {
        // One flag gates four optional abilities. When it is off the base class answers and
        // nothing is recorded, so an empty `calls` shows that the game did none of it.
        if (!hasEconomy) return ScriptHost::FillHearts(outcome);
        calls.push_back("fill-hearts");
        outcome = "hearts 5 of 5";
        return true;
    }
    bool Census(std::string& outcome) override {
        if (!hasEconomy) return ScriptHost::Census(outcome);
        calls.push_back("census");
        outcome = "objects 7, behaviours 9, heap 1024 bytes";
        return true;
    }
    bool TapTwice(std::string_view path, std::string& why) override {
        if (!hasEconomy) return ScriptHost::TapTwice(path, why);
        calls.push_back("tap twice " + std::string(path));
        return true;
    }
    bool Background(bool sent, std::string& why) override {
        if (!hasEconomy) return ScriptHost::Background(sent, why);
        calls.push_back(sent ? "background on" : "background off");
        return true;
    }

    bool hasEconomy = false;
    std::string scene = "NewSplashScreen";
    std::string nextScene = "Landing";
    int frames = 0;
    int sceneSwitchFrame = -1;
    std::vector<std::string> popups;
    std::map<std::string, std::string> texts;
    std::vector<std::string> calls;
};

class ScriptRun : public testing::Test {
protected:
    // Runs a script with a new runner but the same game, and leaves the failure text and the
    // printed output in the fixture for the test to read.
    int Run(const char* script) {
        std::FILE* sink = std::tmpfile();
        ScriptRunner runner(game, sink);
        // Two seconds of game time is about 20 of the fake's 0.1 s frames.
        runner.patienceSeconds = 2.0;
        const int code = runner.RunText(script);
        failure = runner.failure();
        // Switching the stream from writing to reading needs this reposition. The temporary file
        // goes when it is closed, so the output is copied first, up to 4096 bytes of it.
        std::rewind(sink);
        char buf[4096];
        output.assign(buf, std::fread(buf, 1, sizeof buf, sink));
        std::fclose(sink);
        return code;
    }
    FakeGame game;
    std::string failure;
    std::string output;
};

TEST_F(ScriptRun, EveryActionReachesTheGameInOrder) {
    game.texts["retryButton"] = "Retry";
    // The comment and the blank line produce no call. A forward `clock` arrives as PassTime and a
    // backward one as MoveClock, while `phone-clock` uses MoveClock even for +60.
    EXPECT_EQ(Run("# a comment\n"
                  "network off\n\n"
                  "wait 0.5\n"
                  "tap retryButton\n"
                  "drag retryButton 0 -300\n"
                  "scroll retryButton -3\n"
                  "back\n"
                  "clock +3600\n"
                  "clock -86400\n"
                  "phone-clock +60\n"
                  "bot miss-after=12\n"
                  "ads fail\n"),
              ScriptRunner::kPassed)
        << output;
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"network off", "run 500", "tap retryButton",
                                        "drag retryButton 0 -300", "scroll retryButton -3", "back",
                                        "pass 3600", "clock -86400", "clock 60", "bot miss 12", "ads fail"}));
    // What the host puts in `outcome` is printed after the command and a colon.
    EXPECT_NE(output.find("ok   bot miss-after=12: score 10"), std::string::npos) << output;
}

TEST_F(ScriptRun, AnExpectationWaitsForTheGameWithinItsPatience) {
    game.sceneSwitchFrame = 15;  // 1.5 s of game time
    EXPECT_EQ(Run("expect-scene Landing\n"), ScriptRunner::kPassed) << output;
    // The wait ends at the frame where the scene matches, not at the 20 or so that the patience
    // would allow.
    EXPECT_EQ(game.frames, 15);
}

TEST_F(ScriptRun, StopsAtTheFirstFailedExpectationAndNamesIt) {
    // Frame 30 is 3 s of game time against a patience of 2 s. The wait goes through Frame and not
    // Run, which would have left a "run" entry in `calls`.
    game.sceneSwitchFrame = 30;  // later than the patience allows
    game.popups = {"noInternetPopup"};
    EXPECT_EQ(Run("expect-popup noInternetPopup\n"
                  "expect-scene Landing\n"
                  "tap never\n"),
              ScriptRunner::kFailed);
    // The failure gives the line number, the command as written, then the state found in place of
    // the one expected.
    EXPECT_EQ(failure, "line 2: expect-scene Landing: the scene is NewSplashScreen");
    EXPECT_NE(output.find("FAIL line 2"), std::string::npos) << output;
    EXPECT_TRUE(game.calls.empty());  // the tap after it never ran
}

TEST_F(ScriptRun, TextIsTheRestOfTheLine) {
    game.texts["lbMessage"] = "Check your connection";
    // Quotes around the text are optional and are not compared.
    EXPECT_EQ(Run("expect-text lbMessage Check your connection\n"
                  "expect-text lbMessage \"Check your connection\"\n"),
              ScriptRunner::kPassed)
        << output;
    // The whole text must match; a leading part of it is not enough.
    EXPECT_EQ(Run("expect-text lbMessage Check\n"), ScriptRunner::kFailed);
    EXPECT_EQ(failure, "line 1: expect-text lbMessage Check: the text is \"Check your connection\"");
}

TEST_F(ScriptRun, PopupsOpenAndClosed) {
    game.popups = {"QuitGamePopUp"};
    EXPECT_EQ(Run("expect-no-popup QuitGamePopUp\n"), ScriptRunner::kFailed);
    EXPECT_EQ(failure, "line 1: expect-no-popup QuitGamePopUp: still open; open popups: QuitGamePopUp");
    game.popups.clear();
    EXPECT_EQ(Run("expect-no-popup QuitGamePopUp\nexpect-popup QuitGamePopUp\n"), ScriptRunner::kFailed);
    EXPECT_EQ(failure, "line 2: expect-popup QuitGamePopUp: open popups: none");
}

TEST_F(ScriptRun, ATapOnAnObjectNotShownFails) {
    // The fake's Tap accepts and records every name, so with no call recorded the refusal must
    // come from the runner, before the game is asked to tap.
    EXPECT_EQ(Run("tap guestButton\n"), ScriptRunner::kFailed);
    EXPECT_EQ(failure, "line 1: tap guestButton: no shown object guestButton");
    EXPECT_TRUE(game.calls.empty());
}

struct BadLine {
    const char* name;
    const char* script;
    const char* error;
};

// Parsing needs no game, so this suite does without the fake.
class ScriptParse : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParse, ABadLineRunsNothingAndIsNamed) {
    std::string error;
    // One bad line empties the whole result: the valid `wait 1` above `fly away` is not returned
    // either.
    EXPECT_TRUE(ScriptRunner::Parse(GetParam().script, &error).empty());
    EXPECT_EQ(error, GetParam().error);
}

// Each error names the line, the rule broken and the text as written. A script of nothing but
// comments has no line to blame, so its message carries no number.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParse,
    testing::Values(
        BadLine{"UnknownVerb", "wait 1\nfly away\n", "line 2: unknown command 'fly': fly away"},
        BadLine{"WaitWithoutNumber", "wait soon", "line 1: wait takes seconds (0 or more): wait soon"},
        BadLine{"NegativeWait", "wait -1", "line 1: wait takes seconds (0 or more): wait -1"},
        BadLine{"TapWithTwoNames", "tap a b", "line 1: tap takes 1 argument(s): tap a b"},
        BadLine{"DragWithoutDistance", "drag list 10", "line 1: drag takes 3 argument(s): drag list 10"},
        BadLine{"ScrollWithoutNotches", "scroll list far",
                "line 1: scroll takes OBJECT NOTCHES: scroll list far"},
        BadLine{"NetworkMaybe", "network maybe", "line 1: network takes on or off: network maybe"},
        BadLine{"BackgroundMaybe", "background maybe",
                "line 1: background takes on or off: background maybe"},
        BadLine{"BotUnknown", "bot lazy", "line 1: bot takes perfect or miss-after=N: bot lazy"},
        BadLine{"AdsSometimes", "ads sometimes",
                "line 1: ads takes available, unavailable or fail: ads sometimes"},
        BadLine{"ScreenshotLeavingItsFolder", "screenshot ../splash",
                "line 1: a screenshot's name is a plain file name: screenshot ../splash"},
        BadLine{"TextWithoutText", "expect-text lbMessage",
                "line 1: expect-text takes OBJECT TEXT: expect-text lbMessage"},
        BadLine{"OnlyComments", "# nothing\n\n", "the script has no commands"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(ScriptRun, CensusAndHeartsReachAGameThatHasThemAndFailPlainlyWhereItHasNot) {
    game.hasEconomy = true;
    EXPECT_EQ(Run("census\nfill-hearts\ncensus\n"), ScriptRunner::kPassed) << output;
    EXPECT_EQ(game.calls, (std::vector<std::string>{"census", "fill-hearts", "census"}));
    EXPECT_NE(output.find("ok   census: objects 7, behaviours 9, heap 1024 bytes"), std::string::npos)
        << output;

    game.hasEconomy = false;
    game.calls.clear();
    // The run stops at fill-hearts, so census needs a run of its own below to show its refusal.
    EXPECT_EQ(Run("fill-hearts\ncensus\n"), ScriptRunner::kFailed);
    EXPECT_NE(failure.find("this host keeps no hearts"), std::string::npos) << failure;
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(Run("census\n"), ScriptRunner::kFailed);
    EXPECT_NE(failure.find("does not count what it holds"), std::string::npos) << failure;

    std::string error;
    // Arguments are counted while parsing, before it matters what the host can do.
    EXPECT_TRUE(ScriptRunner::Parse("census now", &error).empty());
    EXPECT_EQ(error, "line 1: census takes 0 argument(s): census now");
}

// Two presses in a frame and the app sent to the background reach a game that can do them; one that
// cannot fails plainly.
TEST_F(ScriptRun, TwoPressesInAFrameAndTheBackgroundReachTheGameOrFailPlainly) {
    // This entry makes the button shown, so what fails is the double press and not the search for
    // the object.
    game.texts["buyButton"] = "Buy";
    EXPECT_EQ(Run("tap-twice buyButton\n"), ScriptRunner::kFailed);
    EXPECT_NE(failure.find("cannot press twice in a frame (buyButton)"), std::string::npos) << failure;
    EXPECT_EQ(Run("background on\n"), ScriptRunner::kFailed);
    EXPECT_NE(failure.find("no background to go to (on)"), std::string::npos) << failure;

    game.hasEconomy = true;
    game.calls.clear();
    EXPECT_EQ(Run("tap-twice buyButton\nbackground on\nbackground off\n"), ScriptRunner::kPassed) << output;
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"tap twice buyButton", "background on", "background off"}));
}

// A recorded run: four words of whole numbers after the song, and a host that keeps results.
TEST_F(ScriptRun, ARecordedRunReadsWholeNumbersAndNeedsAHostThatKeepsResults) {
    std::string error;
    EXPECT_TRUE(ScriptRunner::Parse("record-run song_one 41000 3 0", &error).size() == 1) << error;
    // A fraction, a negative number and one argument too few are each refused while parsing.
    for (const char* bad :
         {"record-run song_one 41000.5 3 0", "record-run song_one -1 3 0", "record-run song 1 2"}) {
        // Emptied so that a message from the previous bad line cannot satisfy the search below.
        error.clear();
        EXPECT_TRUE(ScriptRunner::Parse(bad, &error).empty()) << bad;
        EXPECT_NE(error.find("record-run takes"), std::string::npos) << error;
    }
    // The same line parses, but the fake does not override this ability, so the refusal comes from
    // the base class when the command runs.
    EXPECT_EQ(Run("record-run song_one 41000 3 0\n"), ScriptRunner::kFailed);
    EXPECT_NE(failure.find("this host keeps no results"), std::string::npos) << failure;
}

}  // namespace
