// Our note lists against a second, independent MIDI reader (npm's midi-file, run by tools/midi-check)
// on MIDI files made by other people (Debian's openttd-openmsx). Both are set up by scripts/bootstrap;
// on a machine without them the test says so and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(MidiCrossCheck, OurNotesAgreeNoteForNoteWithASecondReaderOnOthersFiles) {
    namespace fs = std::filesystem;
    const std::string root = MUVRA_SOURCE_DIR;
    const std::string tool = std::string(MUVRA_BINARY_DIR) + "/bin/muvra-content";
    const std::string music = "/usr/share/games/openttd/baseset/openmsx/";
    const char* files[] = {"busy_schedule.mid", "harp_harmony.mid", "tttheme2.mid", "ttsong_iv_imuh3.mid"};
    if (!fs::exists(root + "/tools/midi-check/node_modules/midi-file/package.json"))
        GTEST_SKIP() << "tools/midi-check is not set up (scripts/bootstrap)";
    if (!fs::exists(music + files[0])) GTEST_SKIP() << "openttd-openmsx is not installed (scripts/bootstrap)";
    if (!fs::exists(tool)) GTEST_SKIP() << "muvra-content is not built";
    if (std::system("command -v node > /dev/null") != 0) GTEST_SKIP() << "node is not installed";

    std::string command = "'" + root + "/tools/midi-check/check.sh' '" + tool + "'";
    for (const char* f : files) command += " '" + music + f + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
