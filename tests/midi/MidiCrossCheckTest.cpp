// Our note lists against a second, independent MIDI reader (npm's midi-file, run by tools/midi-check)
// on MIDI files made by other people (Debian's openttd-openmsx). Both are set up by scripts/bootstrap.
// A machine that cannot reach the npm registry may lack them: there the test says so and skips. In CI
// (CI=true) a missing piece fails the test instead, so the cross-check cannot quietly stop running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool InContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

TEST(MidiCrossCheck, OurNotesAgreeNoteForNoteWithASecondReaderOnOthersFiles) {
    namespace fs = std::filesystem;
    const std::string root = MUVRA_SOURCE_DIR;
    const std::string tool = std::string(MUVRA_BINARY_DIR) + "/bin/muvra-content";
    const std::string music = "/usr/share/games/openttd/baseset/openmsx/";
    const char* files[] = {"busy_schedule.mid", "harp_harmony.mid", "tttheme2.mid", "ttsong_iv_imuh3.mid"};
    std::string missing;
    if (!fs::exists(root + "/tools/midi-check/node_modules/midi-file/package.json"))
        missing = "tools/midi-check is not set up (scripts/bootstrap)";
    else if (!fs::exists(music + files[0]))
        missing = "openttd-openmsx is not installed (scripts/bootstrap)";
    else if (!fs::exists(tool))
        missing = "muvra-content is not built";
    else if (std::system("command -v node > /dev/null") != 0)
        missing = "node is not installed (scripts/bootstrap)";
    if (!missing.empty()) {
        if (InContinuousIntegration()) FAIL() << missing << ": CI must run the MIDI cross-check";
        GTEST_SKIP() << missing;
    }

    std::string command = "'" + root + "/tools/midi-check/check.sh' '" + tool + "'";
    for (const char* f : files) command += " '" + music + f + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
