#pragma once
// The songs of the shipped catalogue as a player gets them: the catalogue's record and where its tile
// document lies (built in, or on the content server's side).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/catalogue/StoreDataParser.h"

namespace MuvraTest {

struct ShippedSong {
    Vantu::Keyfall::SongDataModel record;
    std::filesystem::path document;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<ShippedSong> ShippedSongs() {
    namespace fs = std::filesystem;
    const fs::path source = MUVRA_SOURCE_DIR;
    Vantu::Keyfall::StoreDataModel store;
    if (Vantu::Keyfall::StoreDataParser::Parse(ReadBytes(source / "cdn" / "store.csv"), store) !=
        Vantu::Keyfall::StoreDataParser::Result::Parsed)
        return {};
    std::vector<ShippedSong> songs;
    for (const auto& r : store.listAllSongs) {
        const fs::path dir = r.songURL.empty() ? source / "assets" / "songs" : source / "cdn" / "songs";
        songs.push_back({r, dir / (r.storeID + ".bytes")});
    }
    return songs;
}

}  // namespace MuvraTest
