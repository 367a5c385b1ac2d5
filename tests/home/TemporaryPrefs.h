#pragma once
// The preference store in a folder of the test's own, so that a test's switches (the offset, the daily
// reward's first start, haptics) never reach the next test or the player's real preferences.
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDirectory.h"

namespace MuvraTest {

class TemporaryPrefs {
public:
    TemporaryPrefs() { Platform::PlayerPrefs::SetDirectory(folder_.path()); }
    ~TemporaryPrefs() { Platform::PlayerPrefs::SetDirectory(after_.path()); }
    TemporaryPrefs(const TemporaryPrefs&) = delete;
    TemporaryPrefs& operator=(const TemporaryPrefs&) = delete;

private:
    TempDirectory folder_;
    TempDirectory after_;  // empty, until the next test chooses its own
};

}  // namespace MuvraTest
