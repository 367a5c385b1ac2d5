#pragma once
// A song's tile-data document from its MIDI file, by the game's own preparation run on headless frames.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "content/tiles/SongTileData.h"

namespace MuvraContent {

struct PreparedSong {
    Vantu::Keyfall::SongTileData document;  // BPM, ticks per quarter note and denominator filled in
    std::string shortestTile;               // the preparation's own line about its shortest tile
    int frames = 0;                         // frames the preparation took
};

// `song` is the record embedded in the document (storeID, version, name...); its tickPerTile, when 0,
// becomes the most common length of the note track's notes. False with a one-line reason in *error
// when the bytes are not a MIDI file with a note track that yields tiles.
bool PrepareSong(const std::vector<uint8_t>& midiBytes, Vantu::Keyfall::SongDataModel song, PreparedSong& out,
                 std::string* error);

// Reads a whole file; false when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
// Writes a whole file under a temporary name and renames it into place.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace MuvraContent
