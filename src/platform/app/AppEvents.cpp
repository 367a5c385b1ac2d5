/*
 * Keeps the pause handlers and calls them in order of subscription, but only when the paused state
 * really changes.
 */
#include "platform/app/AppEvents.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Platform {

int AppEvents::SubscribePause(Handler handler) {
    handlers_.push_back({nextToken_, std::move(handler)});
    return nextToken_++;
}

void AppEvents::UnsubscribePause(int token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
}

void AppEvents::RaisePause(bool paused) {
    if (paused == paused_) return;
    // Stored before the handlers run, so a handler that raises the same state again returns at
    // once.
    paused_ = paused;
    // A copy: a handler may unsubscribe itself or another.
    std::vector<Entry> now = handlers_;
    for (const Entry& e : now) {
        // Checked against the live list, so a handler removed by an earlier one is skipped.
        bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                      [&](const Entry& h) { return h.token == e.token; });
        if (stillThere) e.handler(paused);
    }
}

AppEvents& AppEvents::Current() {
    return World::Current().Service<AppEvents>();
}

}  // namespace Platform
