#pragma once
// What a start-up or flow script needs from the game it drives: a clock to run, fingers, the back
// key, eyes on the screens and popups, and the device's clock and network. The headless simulator and
// the window each implement it; the commands and their outcomes are the script runner's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// How the simulated player plays a run that is on screen.
struct ScriptBotOrder {
    bool perfect = true;
    int missAfter = -1;     // >= 0: tiles touched before it lets one pass
    double maxSeconds = 0;  // > 0: the run is stopped after this many seconds of play
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Runs the game for this many seconds of its own time.
    virtual void Run(double seconds) = 0;
    // One frame; the runner polls its expectations frame by frame.
    virtual void Frame() = 0;
    virtual double FrameSeconds() const = 0;

    // `path` is an object name or a path of names ("landing/tabBar/tab2"); only shown objects count.
    virtual bool IsShown(std::string_view path) = 0;
    virtual std::optional<std::string> TextOf(std::string_view path) = 0;
    // A finger down and up on the shown object (a drag by dx, dy reference units); false with a reason.
    virtual bool Tap(std::string_view path, std::string& why) = 0;
    virtual bool Drag(std::string_view path, float dx, float dy, std::string& why) = 0;
    // Two fingers down and up together on the shown object: two presses that arrive within one frame.
    virtual bool TapTwice(std::string_view path, std::string& why) {
        why = "this program cannot press twice in a frame (" + std::string(path) + ")";
        return false;
    }
    // The app sent to the background (true) or brought back (false), as a phone does.
    virtual bool Background(bool sent, std::string& why) {
        why = std::string("this program has no background to go to (") + (sent ? "on" : "off") + ")";
        return false;
    }
    // The mouse wheel turned by `notches` over the object (positive away from the player: the list
    // under it moves back up); a program without a wheel says why not.
    virtual bool Scroll(std::string_view /*path*/, float /*notches*/, std::string& why) {
        why = "this program has no mouse wheel";
        return false;
    }
    virtual void Back() = 0;

    virtual std::string CurrentScene() = 0;
    // Every popup open now, framework popups and template popups alike, bottom first.
    virtual std::vector<std::string> OpenPopups() = 0;

    // Saves what the screen shows as NAME.png; `where` gets the file or the reason it failed.
    virtual bool Screenshot(std::string_view name, std::string& where) = 0;
    // Plays the run on screen to its end; `outcome` gets a one-line summary or the reason it failed.
    virtual bool Bot(const ScriptBotOrder& order, std::string& outcome) = 0;
    // Chooses a song of the catalogue for the next run and opens the game screen for it, as a touch
    // on the song in a list would; false with the reason.
    virtual bool OpenSong(std::string_view storeID, std::string& outcome) {
        outcome = "this game has no songs to open (" + std::string(storeID) + ")";
        return false;
    }
    // The device's clock jumps ahead or back (the game's own clock does not), as a player setting the
    // phone's time would: a server's clock stays where it is.
    virtual void MoveClock(double seconds) = 0;
    // Time passes: the device's clock and the clock of any server the host runs itself move ahead
    // together, so the days a server counts (daily rewards) pass too. A host whose servers are
    // elsewhere can only move the device's clock.
    virtual void PassTime(double seconds) { MoveClock(seconds); }
    virtual void SetNetwork(bool on) = 0;
    // Keeps a finished run's result for a song as the economy would (best score, stars, crowns), for
    // scripts that need a played history without playing; a host without the economy refuses.
    virtual bool RecordRun(const std::string& song, int score, int stars, int crowns, std::string& outcome) {
        (void)song, (void)score, (void)stars, (void)crowns;
        outcome = "this host keeps no results";
        return false;
    }
    // How the advertisement service behaves from now on: "available", "unavailable" (nothing to show)
    // or "fail" (videos that fail to play). A host without a service it can steer refuses.
    virtual bool SetAds(std::string_view mode, std::string& why) {
        why = "no advertisement service to steer in this program (asked: " + std::string(mode) + ")";
        return false;
    }
    // The player's hearts filled to the maximum, as a purchase of hearts would, for scripts that play
    // more runs than the hearts allow; a host without the economy refuses.
    virtual bool FillHearts(std::string& outcome) {
        outcome = "this host keeps no hearts";
        return false;
    }
    // What the game holds now (its objects, their behaviours, the heap in use), one line in `outcome`,
    // for soaks that compare the start of a long session with its end.
    virtual bool Census(std::string& outcome) {
        outcome = "this program does not count what it holds";
        return false;
    }
};

}  // namespace Platform
