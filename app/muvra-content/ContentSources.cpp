#include "ContentSources.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "content/midi/SongSource.h"

namespace MuvraContent {
namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

bool CatalogueSource::Load(const std::string& cataloguePath, const std::string& songsDir,
                           CatalogueSource& out, std::string* error) {
    std::string text;
    if (!ReadFile(cataloguePath, text)) {
        *error = "cannot read " + cataloguePath;
        return false;
    }
    if (!Platform::Json::FromText(text, out, error)) {
        *error = cataloguePath + ": " + *error;
        return false;
    }
    if (out.speedTable.size() != 5 || out.fastSpeedTable.size() != 5) {
        *error = cataloguePath + ": a speed table has five factors";
        return false;
    }
    std::set<std::string> storeIDs;
    std::set<int32_t> ids;
    for (CatalogueSong& song : out.songs) {
        if (!storeIDs.insert(song.storeID).second || !ids.insert(song.ID).second) {
            *error = cataloguePath + ": " + song.storeID + " or its ID is listed twice";
            return false;
        }
        if (!song.speedTable.empty() && song.speedTable.size() != 5) {
            *error = song.storeID + ": a speed table has five factors";
            return false;
        }
        const std::string path = songsDir + "/" + song.storeID + ".song";
        Vantu::Keyfall::SongSource source;
        if (!ReadFile(path, text) || !Vantu::Keyfall::SongSource::Parse(text, source, error)) {
            *error = path + ": " + (error->empty() ? "cannot read" : *error);
            return false;
        }
        if (source.storeID != song.storeID) {
            *error = path + ": its id is " + source.storeID;
            return false;
        }
        song.title = source.title;
        song.composer = source.composer;
        // The game counts beats of the time signature's note value, as its MIDI reader does.
        song.beatsPerMinute = source.tempo * source.denominator / 4.0;
        song.ticksPerTile = source.TicksPerTile();
        song.tilesPerSecond = source.tempo / 60.0 * source.tileNote / 4.0;
    }
    return true;
}

std::vector<Vantu::Keyfall::SongDataModel> CatalogueSource::StoreSongs() const {
    std::vector<Vantu::Keyfall::SongDataModel> list;
    for (const CatalogueSong& song : songs) {
        Vantu::Keyfall::SongDataModel s;
        s.ID = song.ID;
        s.name = song.title;
        s.author = song.composer;
        s.songURL = song.builtIn ? "" : song.storeID + audioExtension;
        s.posterURL = song.storeID;
        s.version = songVersion;
        s.storeID = song.storeID;
        s.pricePrimary = song.price;
        s.starsToUnlock = song.starsToUnlock;
        s.maxBPM = float(std::lround(song.beatsPerMinute));
        s.tickPerTile = song.ticksPerTile;
        s.speedModifier = song.speedModifier;
        s.speedTable = !song.speedTable.empty()                    ? song.speedTable
                       : song.tilesPerSecond >= fastTilesPerSecond ? fastSpeedTable
                                                                   : speedTable;
        s.type = static_cast<Vantu::Keyfall::SongItemType>(song.type);
        s.TrywithAds = song.tryWithAds;
        list.push_back(std::move(s));
    }
    return list;
}

int CatalogueSource::BuiltInCount() const {
    int n = 0;
    for (const CatalogueSong& s : songs) n += s.builtIn;
    return n;
}

bool BuildTextTable(const std::string& sourcePath, std::string& csv, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = sourcePath + ": " + why;
        return false;
    };
    std::string text;
    if (!ReadFile(sourcePath, text)) return fail("cannot read");
    auto source = Platform::Json::Parse(text, error);
    if (!source) return fail(*error);
    const auto& languages = (*source)["languages"];
    const auto& rows = (*source)["rows"];
    if (!languages.is_array() || languages.empty() || !rows.is_array())
        return fail("needs \"languages\" and \"rows\" lists");
    csv = "ID";
    for (const auto& language : languages) {
        if (!language.is_string()) return fail("a language is a name");
        csv += "," + language.get<std::string>();
    }
    csv += "\n";
    std::set<std::string> ids;
    for (const auto& row : rows) {
        const std::string id = row.is_object() && row.contains("ID") && row["ID"].is_string()
                                   ? row["ID"].get<std::string>()
                                   : "";
        // A key that reads as a number is never found by the game's lookup.
        const bool numeric = id.find_first_not_of("0123456789.-") == std::string::npos;
        if (numeric || id.find_first_of(",\"\\ ") != std::string::npos || !ids.insert(id).second)
            return fail("the key '" + id + "' is empty, a number, listed twice or not a plain word");
        csv += id;
        for (const auto& language : languages) {
            const std::string name = language.get<std::string>();
            const auto found = row.find(name);
            if (found == row.end() || !found->is_string() || found->get<std::string>().empty())
                return fail(id + " has no " + name + " text");
            const std::string t = found->get<std::string>();
            if (t.find_first_of("\"\\\r\n") != std::string::npos)
                return fail(
                    id +
                    ": a text holds no quotes, backslashes or line breaks (the game's reader drops them)");
            csv += ",\"" + t + "\"";
        }
        csv += "\n";
    }
    return true;
}

}  // namespace MuvraContent
