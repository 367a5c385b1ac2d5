#pragma once
// The app going to the background and coming back: focus lost or the window minimised (on a phone,
// the app leaving the screen) raises OnApplicationPause(true); coming back raises it with false.
// The host raises these on the main thread between frames, once per change.
#include <functional>
#include <vector>

namespace Platform {

class World;

class AppEvents {
public:
    using Handler = std::function<void(bool paused)>;
    explicit AppEvents(World&) {}

    // A token for Unsubscribe.
    int SubscribePause(Handler handler);
    void UnsubscribePause(int token);

    // Host side. Repeating the current state raises nothing.
    void RaisePause(bool paused);
    bool paused() const { return paused_; }

    // The current World's events.
    static AppEvents& Current();

private:
    struct Entry {
        int token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextToken_ = 1;
    bool paused_ = false;
};

}  // namespace Platform
