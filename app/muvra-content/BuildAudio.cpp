/*
 * Runs outside audio programs as child processes and puts their output in place only once it is
 * complete. Rendering goes from the synthesiser to a partial file, is checked and renamed, then is
 * cut to the length of the notes in the same MIDI file. Encoding takes the same run, check and
 * rename path without the cut. Negative codes from the process runner mean that the tool gave no
 * usable exit code, and the check turns them into the error text.
 */
#include "BuildAudio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiParser.h"

// POSIX leaves this declaration to the program; passing it on gives the tool our own environment.
extern char** environ;

namespace MuvraContent {
namespace fs = std::filesystem;

int RunTool(const std::vector<std::string>& argv, ToolLimit limit) {
    std::vector<char*> args;
    // The pointers borrow the strings of `argv`, which outlive the spawn. `argv` must hold at
    // least the program name, since args[0] is what gets looked up.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading /dev/null gives end of file at once, so a tool that asks for input cannot hang on
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return TOOL_NOT_STARTED;
    int status = 0;
    if (limit.seconds <= 0 && !limit.stop) {
        // A signal handled by this process can interrupt the wait while the tool still runs, so
        // EINTR means wait again.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return TOOL_NOT_STARTED;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : TOOL_NOT_STARTED;
    }
    // Polled, so that a tool that never ends (a file that asks for hours of music) is killed on time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit.seconds);
    for (;;) {
        // The tool is asked about before the clock, so one that finished during the last sleep
        // keeps its exit code even if the deadline has passed meanwhile.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A stop signal sent to the whole process group may have ended the tool before us.
        if (done == pid && limit.stop && limit.stop->load()) return TOOL_STOPPED;
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : TOOL_NOT_STARTED;
        if (done < 0 && errno != EINTR) return TOOL_NOT_STARTED;
        // With only a stop flag, `seconds` is 0 and the deadline is already past; the first test
        // keeps that from counting as late.
        const bool late = limit.seconds > 0 && std::chrono::steady_clock::now() >= deadline;
        if (late || (limit.stop && limit.stop->load())) {
            ::kill(pid, SIGKILL);
            // Waiting after the kill reaps the child and makes sure it has stopped writing before
            // the caller removes its partial file.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return TOOL_STOPPED;
        }
        // The pause sets how late an exit, a stop or the deadline may be noticed: about 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ToolExists(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // "/usr/bin::/bin" splits into three parts, the middle one empty; without this test the
        // name would be looked up in the current directory.
        if (dir.empty()) continue;
        if (::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {

// The tool writes a temporary file; only a complete one is renamed into place.
bool Finish(const fs::path& partial, const std::string& target, int code, const char* tool,
            std::string* error) {
    std::error_code ec;
    // An exit code of 0 is not enough: a missing or empty output counts as failure too.
    if (code != 0 || !fs::is_regular_file(partial, ec) || fs::file_size(partial, ec) == 0) {
        if (error)
            *error =
                std::string(tool) + (code == TOOL_STOPPED ? " was stopped (past its time limit, or asked to)"
                                     : code < 0           ? " could not be started"
                                                          : " failed");
        fs::remove(partial, ec);
        return false;
    }
    // The partial file lies in the target's own folder, so the rename stays on one file system and
    // replaces an older target in one step.
    fs::rename(partial, target, ec);
    if (ec && error) *error = "cannot rename into " + target + ": " + ec.message();
    return !ec;
}

}  // namespace

namespace {

// Where the last note of a MIDI file ends, in seconds; 0 when it cannot be read.
double LastNoteEnd(const std::string& midi) {
    Platform::StandardMidiFileReader::Install();
    std::ifstream in(midi, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MidiData data;
    // The 0 tells RenderWav to leave the music uncut.
    if (MidiParser::ParseNotesData(bytes, data) != 0) return 0;
    // The last note to start need not be the last to end: one at 10 s lasting 4 s outlasts one at
    // 12 s lasting 1 s, so every note of every track is compared.
    double end = 0;
    for (const auto& [track, notes] : data.notesData)
        for (const auto& n : notes) end = std::max(end, double(n.timeAppear) + n.duration);
    return end;
}

// The synthesiser rings on for seconds after the last note; the song's music ends with its notes (a
// short fade keeps the cut soft), so the music is as long as the song the tiles are made from.
bool TrimToSong(const fs::path& wav, double songSeconds, std::string* error) {
    constexpr double FADE_SECONDS = 0.25;
    SF_INFO info{};
    SNDFILE* in = sf_open(wav.c_str(), SFM_READ, &info);
    if (!in) {
        if (error) *error = std::string("cannot read the rendered music: ") + sf_strerror(nullptr);
        return false;
    }
    // A 10 s song at 44100 Hz keeps 10.25 * 44100 = 452025 frames; a shorter render is kept whole.
    const sf_count_t keep =
        std::min<sf_count_t>(info.frames, sf_count_t((songSeconds + FADE_SECONDS) * info.samplerate));
    std::vector<float> samples(size_t(keep) * info.channels);
    const sf_count_t read = sf_readf_float(in, samples.data(), keep);
    sf_close(in);
    // Counted from the frames really read, which may be fewer than asked for. With none read, the
    // loop below does not run and nothing is divided by zero.
    const sf_count_t fade = std::min<sf_count_t>(read, sf_count_t(FADE_SECONDS * info.samplerate));
    for (sf_count_t f = 0; f < fade; ++f) {
        // `f` counts back from the end: the last frame gets gain 0, and the gain climbs towards 1
        // further back. In the 10 s example the fade covers 11025 frames and starts just where the
        // last note ends.
        const float gain = float(f) / float(fade);
        for (int c = 0; c < info.channels; ++c) samples[size_t((read - 1 - f) * info.channels + c)] *= gain;
    }
    const fs::path partial = wav.string() + ".trim.wav";
    // The copied info gives the trimmed file the sample format, rate and channel count of the
    // render.
    SF_INFO outInfo = info;
    SNDFILE* out = sf_open(partial.c_str(), SFM_WRITE, &outInfo);
    if (!out) {
        if (error) *error = std::string("cannot write the trimmed music: ") + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t written = sf_writef_float(out, samples.data(), read);
    // Closing comes before the rename so that the file is finished when it takes over the name.
    sf_close(out);
    std::error_code ec;
    if (written != read) {
        fs::remove(partial, ec);
        if (error) *error = "the trimmed music was not written whole";
        return false;
    }
    fs::rename(partial, wav, ec);
    if (ec && error) *error = "cannot rename into " + wav.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

bool RenderWav(const std::string& midi, const std::string& wav, const std::string& soundFont,
               std::string* error, ToolLimit limit) {
    fs::path partial = wav + ".part.wav";
    int code = RunTool({"fluidsynth", "-ni", "-q", "-g", "0.7", "-F", partial.string(), "-T", "wav", "-r",
                        "44100", soundFont, midi},
                       limit);
    if (!Finish(partial, wav, code, "fluidsynth", error)) return false;
    const double songSeconds = LastNoteEnd(midi);
    // No known end means no cut, and the full render counts as success.
    return songSeconds <= 0 || TrimToSong(wav, songSeconds, error);
}

bool EncodeOgg(const std::string& wav, const std::string& ogg, unsigned serial, std::string* error) {
    fs::path partial = ogg + ".part.ogg";
    // No limit is passed, so this call blocks until oggenc ends.
    int code =
        RunTool({"oggenc", "-Q", "-q", "4", "--serial", std::to_string(serial), "-o", partial.string(), wav});
    return Finish(partial, ogg, code, "oggenc", error);
}

}  // namespace MuvraContent
