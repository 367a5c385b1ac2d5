/*
 * Turns the text of a store table into the three song lists of a catalogue. The CSV reader hands
 * over one record at a time: record 0 settles where the known columns lie, and later records are
 * read cell by cell through a table that says how to read a column and which song field receives
 * it. A bad header fails the whole parse, while a bad song record costs that song alone. Songs
 * gather in local lists and move into the caller's catalogue after the whole text has been read,
 * so a failed parse leaves the catalogue untouched.
 */
#include "content/catalogue/StoreDataParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "content/catalogue/CSVReader.h"
#include "content/tiles/TileDataLimits.h"
#include "platform/Log.h"

namespace Vantu::Keyfall {

namespace {

// A column of kind Unused must still be named in the header, but its cells are not read.
enum class Kind { Text, Integer, Decimal, Unused };

// `set` gets the cell in every form at once: the text, an integer and a float. Only the one that
// matches `kind` carries the value; the two numbers are 0 otherwise. It is null for an Unused
// column, so such a column must be passed over before the call.
struct Column {
    const char* name;
    Kind kind;
    void (*set)(SongDataModel&, std::string&, int32_t, float);
};

// The setters capture nothing, which is what lets them convert to plain function pointers. The
// text one moves the string out of the reader's field list, which the reader allows.
#define TEXT(field) [](SongDataModel& s, std::string& t, int32_t, float) { s.field = std::move(t); }
#define INTEGER(field) [](SongDataModel& s, std::string&, int32_t n, float) { s.field = n; }
#define DECIMAL(expr) [](SongDataModel& s, std::string&, int32_t, float f) { s.expr = f; }

// Names are matched exactly, case included. The order here is the order in which cells are
// checked, so the first bad cell in this order is the one reported. The array size must equal the
// number of entries: a spare slot would hold a null name.
const std::array<Column, 20> kColumns{{
    {"ID", Kind::Integer, INTEGER(ID)},
    {"name", Kind::Text, TEXT(name)},
    {"author", Kind::Text, TEXT(author)},
    {"songURL", Kind::Text, TEXT(songURL)},
    {"posterUrl", Kind::Text, TEXT(posterURL)},
    {"fileVersion", Kind::Integer, INTEGER(version)},
    {"storeID", Kind::Text, TEXT(storeID)},
    {"price", Kind::Integer, INTEGER(pricePrimary)},
    {"starsToUnlock", Kind::Integer, INTEGER(starsToUnlock)},
    {"maxBPM", Kind::Integer, [](SongDataModel& s, std::string&, int32_t n, float) { s.maxBPM = float(n); }},
    {"tickPerTile", Kind::Integer, INTEGER(tickPerTile)},
    {"speedModifier", Kind::Decimal, DECIMAL(speedModifier)},
    {"baseSpeed", Kind::Decimal, DECIMAL(speedTable[0])},
    {"1crownSpeed", Kind::Decimal, DECIMAL(speedTable[1])},
    {"2crownSpeed", Kind::Decimal, DECIMAL(speedTable[2])},
    {"3crownSpeed", Kind::Decimal, DECIMAL(speedTable[3])},
    {"4crownSpeed", Kind::Decimal, DECIMAL(speedTable[4])},
    {"speedPerStar", Kind::Unused, nullptr},
    {"type", Kind::Integer,
     [](SongDataModel& s, std::string&, int32_t n, float) { s.type = static_cast<SongItemType>(n); }},
    {"TryWithAds", Kind::Integer, INTEGER(TrywithAds)},
}};

#undef TEXT
#undef INTEGER
#undef DECIMAL

// The column that holds a song field the value check names.
const char* ColumnOf(const TileDataProblem& problem) {
    static constexpr const char* kSpeedColumns[] = {"baseSpeed", "1crownSpeed", "2crownSpeed", "3crownSpeed",
                                                    "4crownSpeed"};
    // Index 2, for example, gives "2crownSpeed"; an index outside 0 to 4 falls back to the field's
    // own name. That pointer lies inside `problem`, which must outlive its use.
    if (problem.speedIndex >= 0 && problem.speedIndex < 5) return kSpeedColumns[problem.speedIndex];
    return problem.field.c_str();
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole cell must be the number: "12a" stops at the 'a' and is refused, as is an empty cell.
// The plus sign is removed by hand because from_chars does not accept one.
bool ReadInteger(std::string_view text, int32_t& out) {
    std::string_view s = TrimSpace(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ReadDecimal(std::string_view text, float& out) {
    std::string_view s = TrimSpace(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // Only plain decimals: from_chars would also take "inf", "nan" and hex digits after "0x".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    // from_chars ignores the locale, so the decimal mark is '.' on every device. "1.5e2" reads as
    // 150, and "1.5.2" fails because the text is not used up.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return ec == std::errc() && end == s.data() + s.size();
}

// `text` cut to at most `limit` bytes, never inside a UTF-8 sequence (nor before a combining mark's base).
void CutText(std::string& text, size_t limit) {
    // Past this test text[limit] exists. With a limit of 4, "abcé" (5 bytes) has the second byte
    // of 'é' at index 4, so the cut steps back to 3 and leaves "abc".
    if (text.size() <= limit) return;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

bool IsShownText(const char* column) {
    return std::string_view(column) == "name" || std::string_view(column) == "author";
}

}  // namespace

StoreDataParser::Result StoreDataParser::Parse(std::string_view csv, StoreDataModel& storeData,
                                               std::string* error, std::vector<std::string>* skipped) {
    if (csv.empty()) return Result::EmptyText;

    std::vector<SongDataModel> all;
    std::vector<SongDataModel> hot;
    std::vector<SongDataModel> fresh;
    // The usual room; a bigger table grows with the records actually read, never with what the text
    // merely looks like (8 MiB of blank lines are a million line feeds and no song).
    all.reserve(100);
    hot.reserve(10);
    fresh.reserve(10);
    std::array<int, kColumns.size()> position;
    // The -1 entries are gone before a song is read: a column not found in the header sets
    // `failure`, which stops all later records.
    position.fill(-1);
    size_t headerSize = 0;
    std::string failure;

    std::vector<std::string> skippedRows;
    Utils::CSVReader::LoadFromString(csv, MAX_FIELDS, [&](int index, std::vector<std::string>& line) {
        // The callback cannot tell the reader to stop, so the records after a failed header still
        // arrive and are ignored here.
        if (!failure.empty()) return;
        if (index == 0) {
            // The reader keeps one field more than the limit, so a size of 1025 stands for 1025 or
            // more.
            if (line.size() > MAX_FIELDS) {
                failure = "record 0: more than " + std::to_string(MAX_FIELDS) + " columns";
                return;
            }
            // The keys are views into `line`, good only during this call; what must last is copied
            // out as positions.
            std::unordered_map<std::string_view, int> seen;
            for (size_t i = 0; i < line.size(); ++i) {
                // Columns the catalogue does not know are accepted, but a repeated name fails the
                // header even among those.
                if (!seen.emplace(line[i], int(i)).second) {
                    failure = "record 0, column \"" + line[i] + "\": named twice in the header";
                    return;
                }
            }
            for (size_t c = 0; c < kColumns.size(); ++c) {
                auto it = seen.find(kColumns[c].name);
                if (it == seen.end()) {
                    failure =
                        std::string("record 0, column \"") + kColumns[c].name + "\": missing from the header";
                    return;
                }
                position[c] = it->second;
            }
            headerSize = line.size();
            return;
        }
        // This also protects the lookups below, since every stored position is less than
        // headerSize. Records dropped here are not listed in `skipped`.
        if (line.size() != headerSize) return;
        // One bad record costs that song only: the rest of the catalogue is read.
        auto skip = [&](const char* column, const std::string& reason) {
            skippedRows.push_back("record " + std::to_string(index) + ", column \"" + column +
                                  "\": " + reason);
        };
        SongDataModel song;
        for (size_t c = 0; c < kColumns.size(); ++c) {
            const Column& column = kColumns[c];
            std::string& cell = line[size_t(position[c])];
            int32_t n = 0;
            float f = 0;
            bool ok = true;
            switch (column.kind) {
                case Kind::Unused:
                    // Goes on with the next column, past the call of `set`, which is null here.
                    continue;
                case Kind::Text:
                    if (IsShownText(column.name)) {
                        CutText(cell, MAX_SHOWN_TEXT_BYTES);
                    } else if (cell.size() > MAX_NAME_BYTES) {
                        // A cut address or storeID would name another file: the song goes instead.
                        skip(column.name, std::to_string(cell.size()) + " bytes is longer than " +
                                              std::to_string(MAX_NAME_BYTES));
                        return;
                    }
                    break;
                case Kind::Integer:
                    ok = ReadInteger(cell, n);
                    break;
                case Kind::Decimal:
                    ok = ReadDecimal(cell, f);
                    break;
            }
            if (!ok) {
                std::string shown = cell;
                CutText(shown, 40);
                const std::string_view digits = TrimSpace(cell);
                // Only picks the wording: "99999999999" is made of digits yet failed, so it is out
                // of range, while "12a" is not a number.
                const bool tooLarge =
                    !digits.empty() && digits.find_first_not_of("+-0123456789") == std::string_view::npos;
                skip(column.name, "\"" + shown + (tooLarge ? "\" is out of range" : "\" is not a number"));
                return;
            }
            column.set(song, cell, n, f);
        }
        // A song whose numbers cannot give a run is refused like a cell that is not a number.
        if (auto problem = TileDataLimits::CheckSong(song)) {
            skip(ColumnOf(*problem), problem->reason + ": no run can be played at this value");
            return;
        }
        // The copies must be taken before the song is moved into `all`, which leaves it emptied.
        if (song.type == SongItemType::Hot) hot.push_back(song);
        if (song.type == SongItemType::New) fresh.push_back(song);
        all.push_back(std::move(song));
    });

    if (!failure.empty()) {
        if (error) *error = failure;
        return Result::Malformed;
    }
    for (const std::string& row : skippedRows) Platform::Log::Warning("store.csv: song skipped: " + row);
    if (skipped) *skipped = std::move(skippedRows);
    storeData.listAllSongs = std::move(all);
    storeData.listHotSongs = std::move(hot);
    storeData.listNewSongs = std::move(fresh);
    return Result::Parsed;
}

}  // namespace Vantu::Keyfall
