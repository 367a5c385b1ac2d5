// muvra-content import against files that ask for more than a song: a few bytes of MIDI that play for
// days, a synthesiser that never ends, an import stopped half way. None may fill the disk or leave files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/midi/MidiFileWriter.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;
using Platform::MidiFileWriter;

namespace {

class ImportLimits : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "muvra-content is not built";
        fs::create_directories(dir.path() / "fakebin");
        Write("font.sf2", "not a sound font, the fake synthesiser never reads it");
    }

    // A stand-in for fluidsynth: `script` runs with the output file as $1.
    void FakeSynthesiser(const std::string& script) {
        const fs::path path = dir.path() / "fakebin" / "fluidsynth";
        Write("fakebin/fluidsynth",
              "#!/bin/sh\nwhile [ \"$1\" != \"-F\" ]; do shift; done\nout=\"$2\"\n" + script + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    // The exit code of `prefix muvra-content import MIDI --data DIR ...`, the fake tools first on PATH.
    int Import(const std::string& midi, const std::string& more = "", const std::string& prefix = "") {
        const std::string command = "PATH='" + (dir.path() / "fakebin").string() + "':/usr/bin:/bin " +
                                    prefix + " '" + tool + "' import '" + Path(midi) + "' --data '" +
                                    Path("data") + "' --soundfont '" + Path("font.sf2") + "' " + more +
                                    " > '" + Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Eight notes, then the end of the track `silence` ticks after the last one.
    void WriteMidi(const std::string& name, int64_t silence) const {
        Platform::MidiFile file;
        file.format = 0;
        file.ticksPerQuarterNote = 480;
        Platform::MidiTrack track;
        for (int i = 0; i < 8; ++i) {
            track.events.push_back(MidiFileWriter::NoteOn(i * 480, 0, 60 + i, 100));
            track.events.push_back(MidiFileWriter::NoteOff(i * 480 + 400, 0, 60 + i));
        }
        const int64_t lastNoteOff = 7 * 480 + 400;
        track.events.push_back(
            MidiFileWriter::Meta(lastNoteOff + silence, Platform::MidiEvent::META_END_OF_TRACK, {}));
        file.tracks.push_back(track);
        auto bytes = MidiFileWriter::Write(file);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Every file under the data folder's own songs, hidden ones included.
    std::vector<std::string> SongFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir.path() / "data" / "mysongs", ec))
            names.push_back(fs::relative(e.path(), dir.path() / "data" / "mysongs").string());
        return names;
    }

    const std::string tool = std::string(MUVRA_BINARY_DIR) + "/bin/muvra-content";
    MuvraTest::TempDirectory dir;
};

TEST_F(ImportLimits, ASongThatPlaysForDaysIsRefusedBeforeAnythingIsWritten) {
    // Eight notes, then the longest delta a file can hold: 268 million ticks, about 39 hours.
    WriteMidi("days.mid", 0x0FFFFFFF);
    FakeSynthesiser("printf 'RIFF' > \"$out\"");
    EXPECT_EQ(Import("days.mid"), 2);
    EXPECT_NE(Read("err.txt").find("a song may play at most 20 minutes"), std::string::npos)
        << Read("err.txt");
    EXPECT_EQ(SongFiles(), std::vector<std::string>{});
}

TEST_F(ImportLimits, ASynthesiserPastItsTimeIsKilledAndItsFilesGo) {
    WriteMidi("song.mid", 0);
    FakeSynthesiser("printf 'RIFF....WAVE' > \"$out\"; exec /bin/sleep 60");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Import("song.mid", "--render-limit 1"), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_NE(Read("err.txt").find("fluidsynth was stopped"), std::string::npos) << Read("err.txt");
    EXPECT_EQ(SongFiles(), std::vector<std::string>{});
}

TEST_F(ImportLimits, AnImportStoppedBySignalLeavesNoFile) {
    WriteMidi("song.mid", 0);
    FakeSynthesiser("printf 'RIFF....WAVE' > \"$out\"; exec /bin/sleep 60");
    EXPECT_EQ(Import("song.mid", "", "timeout --preserve-status -s TERM 2"), 2) << Read("err.txt");
    EXPECT_EQ(SongFiles(), std::vector<std::string>{});
}

TEST_F(ImportLimits, WhatAKilledImportLeftGoesAtTheNextStart) {
    fs::create_directories(dir.path() / "data" / "mysongs" / ".importing");
    Write("data/mysongs/.importing/my_song.bytes", "half a document");
    Write("data/mysongs/.importing/my_song.wav.part.wav", std::string(4096, 'x'));
    WriteMidi("days.mid", 0x0FFFFFFF);
    EXPECT_EQ(Import("days.mid"), 2);  // even an import that is refused clears them
    EXPECT_EQ(SongFiles(), std::vector<std::string>{});
}

}  // namespace
