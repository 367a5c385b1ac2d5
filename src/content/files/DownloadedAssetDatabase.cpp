/*
 * Turns the cache database into text and back, as a journal of tab-separated lines in which "+"
 * sets an entry, "-" drops one, and a later line for a key overrides an earlier one. SetLine and
 * DropLine each make one line that can stand at the end of an existing journal, while ToIndexText
 * writes the header and one "+" line per entry. FromText replays the lines in order through Apply,
 * which splits them with ReadField; text without the header is parsed as JSON instead.
 * AppendEscaped and ReadField must stay exact inverses.
 */
#include "content/files/DownloadedAssetDatabase.h"

#include <charconv>

namespace Vantu::Utils {
namespace {

// Tabs and line breaks separate fields and lines, so inside a field they become two-character
// escapes; the backslash is doubled so that a literal "\t" in a path is not read back as a tab.
void AppendEscaped(std::string& out, std::string_view field) {
    for (char c : field) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// The field up to the next tab (or the end of the line), unescaped into `out`; false when malformed.
bool ReadField(std::string_view& line, std::string& out) {
    out.clear();
    size_t tab = line.find('\t');
    std::string_view field = line.substr(0, tab);
    // A field read from a used-up line comes back empty and counts as read; a line that ends
    // before its version fails later in Apply, because an empty version is not a number.
    line = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    if (field.find('\\') == std::string_view::npos) {
        out.assign(field);
        return true;
    }
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return false;
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

// One journal line into `db`; false when it does not read (a line cut by a kill).
bool Apply(std::string_view line, DownloadedAssetDatabase& db, std::string& key) {
    if (line.size() < 2 || line[1] != '\t') return false;
    const char op = line[0];
    line.remove_prefix(2);
    if (op == '-') {
        // Dropping a key that is not held changes nothing but still counts as a read line.
        if (!ReadField(line, key) || !line.empty()) return false;
        db.assets.erase(key);
        return true;
    }
    if (op != '+') return false;
    if (!ReadField(line, key)) return false;
    DownloadedAssetItem item;
    std::string version;
    // The field order must match SetLine. The item is filled aside, so a line that fails partway
    // leaves the database as it was.
    if (!ReadField(line, item.url) || !ReadField(line, item.localPath) ||
        !ReadField(line, item.localPathTileData) || !ReadField(line, version) ||
        !ReadField(line, item.dateCreated) || !line.empty())
        return false;
    // The number must fill the whole field: "12x" stops at the "x" and is refused, as is a value
    // out of range.
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), item.version);
    if (ec != std::errc() || end != version.data() + version.size()) return false;
    // A folded journal lists its entries in order: each goes at the end without a search.
    if (db.assets.empty() || db.assets.rbegin()->first < key)
        db.assets.emplace_hint(db.assets.end(), key, std::move(item));
    else
        db.assets.insert_or_assign(key, std::move(item));
    return true;
}

}  // namespace

std::optional<DownloadedAssetDatabase> DownloadedAssetDatabase::FromText(std::string_view text,
                                                                         std::string* error,
                                                                         ReadReport* report) {
    DownloadedAssetDatabase db;
    ReadReport read;
    if (!text.starts_with(INDEX_HEADER)) {
        if (!Platform::Json::FromText(text, db, error)) return std::nullopt;
        read.older = true;
        if (report) *report = read;
        return db;
    }
    text.remove_prefix(INDEX_HEADER.size());
    std::string key;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // A last line with no line break was cut by a kill: it is not part of the file.
        if (end == std::string_view::npos) {
            ++read.skipped;
            break;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // A malformed line costs only its own change; reading goes on with the next.
        ++(Apply(line, db, key) ? read.changes : read.skipped);
    }
    if (report) *report = read;
    return db;
}

std::string DownloadedAssetDatabase::SetLine(const std::string& key, const DownloadedAssetItem& item) {
    std::string line;
    line.reserve(32 + key.size() + item.url.size() + item.localPath.size() + item.localPathTileData.size());
    line += "+\t";
    AppendEscaped(line, key);
    line += '\t';
    AppendEscaped(line, item.url);
    line += '\t';
    AppendEscaped(line, item.localPath);
    line += '\t';
    AppendEscaped(line, item.localPathTileData);
    line += '\t';
    // Digits and a minus sign never need escaping.
    line += std::to_string(item.version);
    line += '\t';
    AppendEscaped(line, item.dateCreated);
    line += '\n';
    return line;
}

std::string DownloadedAssetDatabase::DropLine(const std::string& key) {
    std::string line = "-\t";
    AppendEscaped(line, key);
    line += '\n';
    return line;
}

std::string DownloadedAssetDatabase::ToIndexText() const {
    std::string text(INDEX_HEADER);
    for (const auto& [key, item] : assets) text += SetLine(key, item);
    return text;
}

}  // namespace Vantu::Utils
