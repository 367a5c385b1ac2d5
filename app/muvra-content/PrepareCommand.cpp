// muvra-content prepare SONG.mid --store-id ID [--ticks-per-tile N] [--version V] [--name NAME] [--out FILE]
// Turns a MIDI file (playback track 0, note track 1) into the song's tile-data document.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "PrepareSong.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"

namespace MuvraContent {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content prepare: %s\n", message.c_str());
    return 2;
}

// Accepts the text only if all of it is a number: stoi throws on no digits or on overflow, and
// "12x" uses 2 of 3 characters and is refused. In that last case out has already been set to 12,
// so callers must not use it after false.
bool ToInt(const std::string& text, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

int RunPrepare(const std::vector<std::string>& args) {
    std::string input, out;
    Vantu::Keyfall::SongDataModel song;
    song.version = 1;
    song.speedModifier = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. It takes whatever follows, even text with a leading dash, so "--version -1"
        // gives -1. False means the option stood last.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string text;
        if (a == "--store-id") {
            if (!value(song.storeID) || song.storeID.empty()) return Fail("--store-id needs a value");
        } else if (a == "--ticks-per-tile") {
            // The order of the tests matters: fetch the text, parse it, and only then look at the
            // range. Without this option PrepareSong picks the length itself when the record holds
            // none above 0.
            if (!value(text) || !ToInt(text, song.tickPerTile) || song.tickPerTile <= 0)
                return Fail("--ticks-per-tile needs a positive whole number");
        } else if (a == "--version") {
            if (!value(text) || !ToInt(text, song.version)) return Fail("--version needs a whole number");
        } else if (a == "--name") {
            if (!value(song.name)) return Fail("--name needs a value");
        } else if (a == "--out") {
            if (!value(out) || out.empty()) return Fail("--out needs a file name");
        } else if (!a.empty() && a[0] == '-') {
            // This comes after the known options, so only an argument without a leading dash can
            // become the input file.
            return Fail("unknown option " + a);
        } else if (input.empty()) {
            input = a;
        } else {
            return Fail("one MIDI file at a time");
        }
    }
    // The storeID is required because it names the default output below and is the key under which
    // PrepareSong reads its result back.
    if (input.empty() || song.storeID.empty())
        return Fail("usage: prepare SONG.mid --store-id ID [--ticks-per-tile N] [--out FILE]");
    if (out.empty()) out = song.storeID + ".bytes";

    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(input, bytes)) return Fail("cannot read " + input);
    // Set before the parser and the preparation run, so that their lesser log lines do not crowd
    // the one-line result on the console.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    PreparedSong prepared;
    std::string error;
    if (!PrepareSong(bytes, song, prepared, &error)) return Fail(input + ": " + error);
    // The document is turned into text in full before the output file is opened, and the existing
    // file is replaced only once the new one is complete.
    if (!WriteWholeFile(out, Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(prepared.document),
                        &error))
        return Fail(error);
    std::printf("%s: %zu tiles, %d ticks per tile, BPM %g; %s\n", out.c_str(),
                prepared.document.titledata.size(), prepared.document.songDataModel.tickPerTile,
                prepared.document.BPM, prepared.shortestTile.c_str());
    return 0;
}

const bool registered = RegisterCommand(
    {"prepare",
     "prepare SONG.mid --store-id ID [--ticks-per-tile N] [--version V] [--name NAME] [--out FILE]",
     RunPrepare});

}  // namespace
}  // namespace MuvraContent
