/*
 * Joins the song catalogue with the song sources it names and turns the result into store records,
 * and separately builds the CSV text table. Load has to succeed before StoreSongs is called,
 * because titles, credits, tempo and tile length come from the .song files and not from the JSON.
 * StoreSongs then only copies and chooses values, without reading files. Load and BuildTextTable
 * stop at the first problem, return false and put the reason in error, which must not be null.
 */
#include "ContentSources.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "content/midi/SongSource.h"

namespace MuvraContent {
namespace {

// Leaves text untouched and returns false when the file does not open. An empty file counts as
// read and gives an empty text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

class TextRow {
public:
    std::string ID, english, japanese, vietnamese;
    MUVRA_RECORD(TextRow, ID, english, japanese, vietnamese)
};

class TextSource {
public:
    std::vector<TextRow> rows;
    MUVRA_RECORD(TextSource, rows)
};

}  // namespace

// Fills out as it goes, so after false it may hold a partly completed catalogue that should not be
// used.
bool CatalogueSource::Load(const std::string& cataloguePath, const std::string& songsDir, CatalogueSource& out,
                           std::string* error) {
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
        // Both keys must be unique on their own: two songs may share neither a storeID nor a
        // numeric ID.
        if (!storeIDs.insert(song.storeID).second || !ids.insert(song.ID).second) {
            *error = cataloguePath + ": " + song.storeID + " or its ID is listed twice";
            return false;
        }
        // An empty table is allowed here and means that StoreSongs picks one by the song's pace.
        if (!song.speedTable.empty() && song.speedTable.size() != 5) {
            *error = song.storeID + ": a speed table has five factors";
            return false;
        }
        const std::string path = songsDir + "/" + song.storeID + ".song";
        Vantu::Keyfall::SongSource source;
        // ReadFile sets no message, so an error that is still empty at this point is reported as
        // "cannot read".
        if (!ReadFile(path, text) || !Vantu::Keyfall::SongSource::Parse(text, source, error)) {
            *error = path + ": " + (error->empty() ? "cannot read" : *error);
            return false;
        }
        // The file was found by the catalogue's storeID; this makes sure the id written inside it
        // agrees, as after copying a song file without changing its id.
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
        // Rounded to whole beats, halves upwards. A 6/8 song at tempo 100 has 100 * 8 / 4 = 200
        // beats per minute; 92.5 would become 93.
        s.maxBPM = float(std::lround(song.beatsPerMinute));
        s.tickPerTile = song.ticksPerTile;
        s.speedModifier = song.speedModifier;
        // The song's own table wins, then its pace decides. With the default limit of 2.5, a song
        // at 2 tiles per second gets speedTable and one at exactly 2.5 gets fastSpeedTable.
        s.speedTable = !song.speedTable.empty()                       ? song.speedTable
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

// Appends to csv row by row, so after false it holds only part of the table.
bool BuildTextTable(const std::string& sourcePath, std::string& csv, std::string* error) {
    std::string text;
    TextSource source;
    if (!ReadFile(sourcePath, text)) {
        *error = "cannot read " + sourcePath;
        return false;
    }
    if (!Platform::Json::FromText(text, source, error)) {
        *error = sourcePath + ": " + *error;
        return false;
    }
    std::set<std::string> ids;
    csv = "ID,english,japanese,vietnamese\n";
    for (const TextRow& row : source.rows) {
        // A key that reads as a number is never found by the game's lookup.
        const bool numeric = row.ID.find_first_not_of("0123456789.-") == std::string::npos;
        // An empty key also counts as numeric, since the search finds no other character in it. So
        // "" and "-1.5" are refused while "level2" passes. The insert comes last and sees only
        // keys that passed the other tests.
        if (numeric || row.ID.find_first_of(",\"\\ ") != std::string::npos || !ids.insert(row.ID).second) {
            *error = sourcePath + ": the key '" + row.ID + "' is empty, listed twice or not a plain word";
            return false;
        }
        csv += row.ID;
        // The order must match the header line above. Quoting lets a text contain commas: key k
        // with the texts A, "B, C" and D becomes k,"A","B, C","D". Nothing is escaped, so a quote
        // inside a text would end its field early.
        for (const std::string* t : {&row.english, &row.japanese, &row.vietnamese}) {
            if (t->empty() || t->find_first_of("\"\\\r\n") != std::string::npos) {
                *error = sourcePath + ": " + row.ID + " needs three texts without quotes, backslashes or breaks";
                return false;
            }
            csv += ",\"" + *t + "\"";
        }
        csv += "\n";
    }
    return true;
}

}  // namespace MuvraContent
