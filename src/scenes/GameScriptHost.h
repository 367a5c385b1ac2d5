#pragma once
// A script's view of the game in a World: objects found by name in the topmost scene first, taps and
// drags as a finger would make them through the UI camera, the back key, the current screen and the
// open popups from the screen stack. How frames run, how the screen is saved, the simulated player,
// the device's clock and its network are the program's (the headless simulator's or the window's).
#include <string>
#include <string_view>

#include "content/tiles/SongDataModel.h"
#include "gameplay/sim/RunSummary.h"
#include "platform/core/World.h"
#include "platform/script/ScriptHost.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class GameScriptHost : public Platform::ScriptHost {
public:
    explicit GameScriptHost(Platform::World& world) : world_(world) {}

    void Run(double seconds) override;
    bool IsShown(std::string_view path) override;
    std::optional<std::string> TextOf(std::string_view path) override;
    bool Tap(std::string_view path, std::string& why) override;
    bool Drag(std::string_view path, float dx, float dy, std::string& why) override;
    bool TapTwice(std::string_view path, std::string& why) override;
    bool Background(bool sent, std::string& why) override;
    bool Scroll(std::string_view path, float notches, std::string& why) override;
    void Back() override;
    std::string CurrentScene() override;
    std::vector<std::string> OpenPopups() override;
    bool RecordRun(const std::string& song, int score, int stars, int crowns, std::string& outcome) override;
    // The simulated player on the game screen's run: from its start tile to its loss (or the end of
    // its first pass). What follows the loss (the continue offer, the results) stays on screen.
    bool Bot(const Platform::ScriptBotOrder& order, std::string& outcome) override;
    // The tutorial popup, when it is open, read to its end as a player would.
    void ReadTutorial();
    // What the simulated player's last run came to.
    const RunSummary& lastRun() const { return lastRun_; }
    // The catalogue's song as the session's level, then the game screen.
    bool OpenSong(std::string_view storeID, std::string& outcome) override;
    // The same for a song record of the caller's (a tile document of its own).
    static void PlaySong(const SongDataModel& song);

    bool FillHearts(std::string& outcome) override;
    // The World's objects and behaviours and the heap in use.
    bool Census(std::string& outcome) override;

    // The shown object a script means by a name or a path of names; nullptr when none is shown.
    Platform::GameObject* FindShown(std::string_view path);

    Platform::World& world() { return world_; }

private:
    bool ScreenPointOf(Platform::GameObject& object, Platform::Vector2& point, std::string& why);
    Platform::World& world_;
    RunSummary lastRun_;
};

}  // namespace Vantu::Keyfall
