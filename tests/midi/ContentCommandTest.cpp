// muvra-content prepare and build, run as the content pipeline runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/midi/MidiFileWriter.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;
using Platform::MidiFileWriter;

namespace {

// Runs the built program as a separate process, so arguments, exit codes, printed text and written
// files are checked together. Input and output stay in a temporary directory that belongs to the
// one test.
class ContentCommand : public testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so a build without the tool reports
    // skipped tests, not failures.
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "muvra-content is not built";
    }

    // The exit code; stderr goes to err.txt in the directory.
    int Run(const std::string& arguments) {
        // The quotes keep paths with spaces in one piece for the shell. Each run overwrites
        // out.txt and err.txt, so they describe the latest run only.
        std::string command =
            "'" + tool + "' " + arguments + " > '" + Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        // std::system returns a wait status, from which the exit code has to be extracted. A
        // process ended by a signal has none and gives -1, which matches neither the 0 nor the 2
        // the tests expect.
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    const std::string tool = std::string(MUVRA_BINARY_DIR) + "/bin/muvra-content";
    MuvraTest::TempDirectory dir;
};

// The signature's 3 is an exponent: 2^3 = 8, so the time is 6/8. 750000 microseconds a quarter
// make 60,000,000 / 750,000 = 80 quarters a minute, and counting eighths doubles that to 160. Six
// notes of 96 ticks, at 96 ticks per tile, give six tiles.
TEST_F(ContentCommand, PrepareWritesTheDocumentWithTheFilesTiming) {
    Platform::MidiFile file{1, 192, {{}, {}}};
    file.tracks[0].events = {MidiFileWriter::TimeSignature(0, 6, 3), MidiFileWriter::Tempo(0, 750000)};
    for (int n = 0; n < 6; ++n) {
        // Both tracks get the same notes, because prepare refuses a file with a single track, as
        // the next test shows. Each note ends on the tick where the next begins.
        for (auto* t : {&file.tracks[0], &file.tracks[1]}) {
            t->events.push_back(MidiFileWriter::NoteOn(n * 96, 0, 60 + n, 100));
            t->events.push_back(MidiFileWriter::NoteOff(n * 96 + 96, 0, 60 + n));
        }
    }
    Write("song.mid", MidiFileWriter::Write(file));

    ASSERT_EQ(Run("prepare '" + Path("song.mid") + "' --store-id six --ticks-per-tile 96 --out '" +
                  Path("six.bytes") + "'"),
              0)
        << Read("err.txt");
    auto document = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(Read("six.bytes"));
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->titledata.size(), 6u);
    EXPECT_FLOAT_EQ(document->BPM, 160);  // 80 quarters a minute over eighths
    EXPECT_EQ(document->tickPerQuarterNote, 192);
    EXPECT_EQ(document->denominator, 3);
    EXPECT_EQ(document->songDataModel.storeID, "six");
    EXPECT_EQ(document->songDataModel.tickPerTile, 96);
    EXPECT_NE(Read("out.txt").find("6 tiles"), std::string::npos);
    // All notes are equally long, so the shortest one reported is the first, at time 0.
    EXPECT_NE(Read("out.txt").find("Min duration in ticks is 96 at time 0"), std::string::npos);
}

// Three different failures: bytes that are no MIDI file, a valid file with one track only, and a
// path that does not exist. All must end with code 2 and leave no output behind. They share one
// output name, so a file left by an earlier input would also be noticed.
TEST_F(ContentCommand, PrepareRefusesBadInputWithOneLineAndNoFile) {
    Write("text.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
    Platform::MidiFile oneTrack{0, 96, {{}}};
    oneTrack.tracks[0].events = {MidiFileWriter::NoteOn(0, 0, 60, 100), MidiFileWriter::NoteOff(96, 0, 60)};
    Write("one.mid", MidiFileWriter::Write(oneTrack));
    const char* inputs[] = {"text.mid", "one.mid", "missing.mid"};
    for (const char* input : inputs) {
        EXPECT_EQ(Run("prepare '" + Path(input) + "' --store-id x --out '" + Path("x.bytes") + "'"), 2)
            << input;
        std::string err = Read("err.txt");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("muvra-content prepare: ")) << err;
        EXPECT_FALSE(fs::exists(Path("x.bytes"))) << input;
    }
}

// Builds twice into separate folders and compares the songs byte by byte, so anything that varies
// between runs, such as a time stamp, would fail. A song absent from the second folder reads as
// empty and differs too.
TEST_F(ContentCommand, BuildGivesTheSameFilesEveryTime) {
    ASSERT_EQ(Run("build --no-audio --out '" + Path("a") + "'"), 0) << Read("err.txt");
    ASSERT_EQ(Run("build --no-audio --out '" + Path("b") + "'"), 0) << Read("err.txt");
    int songs = 0;
    for (auto& e : fs::directory_iterator(dir.path() / "a" / "songs")) {
        std::string name = e.path().filename().string();
        std::string again = (dir.path() / "b" / "songs" / name).string();
        std::ifstream x(e.path(), std::ios::binary), y(again, std::ios::binary);
        std::stringstream sx, sy;
        sx << x.rdbuf();
        sy << y.rdbuf();
        EXPECT_EQ(sx.str(), sy.str()) << name;
        auto document = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(sx.str());
        ASSERT_TRUE(document.has_value()) << name;
        EXPECT_GT(document->BPM, 0) << name;
        EXPECT_FALSE(document->titledata.empty()) << name;
        ++songs;
    }
    // Without a lower bound, an empty songs folder would pass, as the loop would check nothing.
    EXPECT_GE(songs, 12);
}

}  // namespace
