/*
 * Turns songs into comma-separated text, a fixed header line and then one line per song. Write
 * builds the cells in the order Header names them, sending text through Field and fractions
 * through Decimal, so a column added or moved in one must change in the other too.
 */
#include "content/catalogue/StoreCsvWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Vantu::Keyfall {
namespace {

// Text without a special character is returned as it is. Otherwise it is wrapped in quotes and
// each inner quote is doubled: a "b" becomes "a ""b""".
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A speed table with fewer than five entries gives 0 for the missing ones instead of reading past
// its end.
float Entry(const std::vector<float>& table, size_t i) { return i < table.size() ? table[i] : 0.0f; }

}  // namespace

std::string StoreCsvWriter::Header() {
    return "ID,name,author,songURL,posterUrl,fileVersion,storeID,price,starsToUnlock,maxBPM,tickPerTile,"
           "speedModifier,baseSpeed,1crownSpeed,2crownSpeed,3crownSpeed,4crownSpeed,speedPerStar,type,"
           "TryWithAds";
}

std::string StoreCsvWriter::Decimal(float value) {
    // NaN and the infinities have no plain decimal form.
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The reader wants plain numbers: no exponent.
    if (text.find_first_of("eE") != std::string::npos) {
        char fixed[64];
        // 1e10 comes out of to_chars as "1e+10" and is rewritten as "10000000000.000000". The
        // largest float has 39 digits before the point, so 64 bytes hold any value.
        std::snprintf(fixed, sizeof fixed, "%.6f", double(value));
        text = fixed;
    }
    return text;
}

std::string StoreCsvWriter::Write(const std::vector<SongDataModel>& songs) {
    std::string out = Header() + "\n";
    for (const SongDataModel& s : songs) {
        // maxBPM is rounded to a whole number because the parser reads that column as an integer.
        // The "0" fills speedPerStar, which the parser requires in the header but does not read.
        const std::vector<std::string> fields{std::to_string(s.ID),
                                              Field(s.name),
                                              Field(s.author),
                                              Field(s.songURL),
                                              Field(s.posterURL),
                                              std::to_string(s.version),
                                              Field(s.storeID),
                                              std::to_string(s.pricePrimary),
                                              std::to_string(s.starsToUnlock),
                                              std::to_string(static_cast<long>(std::lround(s.maxBPM))),
                                              std::to_string(s.tickPerTile),
                                              Decimal(s.speedModifier),
                                              Decimal(Entry(s.speedTable, 0)),
                                              Decimal(Entry(s.speedTable, 1)),
                                              Decimal(Entry(s.speedTable, 2)),
                                              Decimal(Entry(s.speedTable, 3)),
                                              Decimal(Entry(s.speedTable, 4)),
                                              "0",
                                              std::to_string(static_cast<int>(s.type)),
                                              std::to_string(s.TrywithAds)};
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
        out += "\n";
    }
    return out;
}

}  // namespace Vantu::Keyfall
