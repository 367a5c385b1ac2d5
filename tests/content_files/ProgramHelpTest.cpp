// Every program and every command answers --help with its usage on stdout, exit code 0, and does
// nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDirectory.h"

namespace {
namespace fs = std::filesystem;

// One command line and the start of the usage it must print. DIR in the arguments stands for a
// path that must not exist after the run. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct HelpCase {
    const char* name;
    const char* program;
    const char* arguments;  // before --help
    const char* usage;      // how the first line starts
};

class ProgramHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(ProgramHelp, PrintsTheUsageAndDoesNothingElse) {
    // Goes two levels up from the running test program and into bin, so the programs are found
    // whatever directory the test is started from.
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
    ASSERT_TRUE(fs::is_regular_file(bin / GetParam().program)) << "build " << GetParam().program << " first";
    MuvraTest::TempDirectory dir;
    // Each command would make or read something in --out / --data: with --help it must not.
    const std::string out = (dir.path() / "made").string();
    std::string arguments = GetParam().arguments;
    // Puts the path in place of each DIR, so "build --out DIR" becomes "build --out <temp>/made".
    for (size_t at; (at = arguments.find("DIR")) != std::string::npos;) arguments.replace(at, 3, out);
    // The cd makes files written to a relative path land in the temporary directory. The paths are
    // quoted, while the arguments are left bare so that the shell splits them into words.
    const std::string command = "cd '" + dir.str() + "' && '" + (bin / GetParam().program).string() + "' " +
                                arguments + " --help > help.txt 2> err.txt";
    // system returns a wait status, not the exit code, so it has to be unpacked with the macros
    // below.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir.path() / "help.txt");
    std::stringstream text;
    text << in.rdbuf();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. Usage printed to stderr would be in err.txt and fail it.
    EXPECT_EQ(text.str().rfind(GetParam().usage, 0), 0u) << text.str();
    EXPECT_FALSE(fs::exists(out)) << "the command ran";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramHelp,
    testing::Values(
        HelpCase{"Game", "muvra", "--data DIR", "usage: muvra "},
        HelpCase{"Simulator", "muvra-sim", "", "usage: muvra-sim COMMAND"},
        HelpCase{"SimulatorRun", "muvra-sim", "run --song x --content file:///x --data DIR",
                 "usage: muvra-sim run "},
        HelpCase{"Content", "muvra-content", "", "usage: muvra-content COMMAND"},
        HelpCase{"ContentBuild", "muvra-content", "build --out DIR", "usage: muvra-content build "},
        HelpCase{"ContentCatalogue", "muvra-content", "catalogue --cdn DIR",
                 "usage: muvra-content catalogue "},
        HelpCase{"ContentImport", "muvra-content", "import x.mid --data DIR", "usage: muvra-content import "},
        HelpCase{"ContentPosters", "muvra-content", "posters --out DIR", "usage: muvra-content posters "},
        HelpCase{"ContentPrepare", "muvra-content", "prepare x.mid --store-id x --out DIR",
                 "usage: muvra-content prepare "},
        HelpCase{"ContentNotes", "muvra-content", "notes x.mid", "usage: muvra-content notes "},
        HelpCase{"ContentServe", "muvra-content", "serve --root DIR --port 0", "usage: muvra-content serve "},
        HelpCase{"ContentSounds", "muvra-content", "sounds --out DIR", "usage: muvra-content sounds "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
