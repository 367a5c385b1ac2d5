/*
 * Parses CSV text into rows keyed by column name and looks up translations by ID in the current
 * language. Loading restores the saved language, splits the text into lines and fields, converts
 * the cells and indexes the rows; lookups then follow that index. The table, language, index and
 * change handlers are static, so all callers share them. A language change needs a loaded table,
 * and it stores the choice before the handlers run.
 */
#include "core/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <unordered_map>

#include "core/localization/SystemLanguage.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantu::Utils {

// Replacing a handler in place keeps its owner's position in the calling order; a new owner goes
// last.
void LanguageChangeHandlers::Connect(const void* owner, std::function<void()> handler) {
    for (auto& h : handlers_)
        if (h.first == owner) {
            h.second = std::move(handler);
            return;
        }
    handlers_.emplace_back(owner, std::move(handler));
}

void LanguageChangeHandlers::Disconnect(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
}

// A handler disconnected during the walk is still called this time, and one connected during it
// waits for the next change.
void LanguageChangeHandlers::operator()() const {
    // A handler may connect or disconnect others while we walk: walk a copy.
    auto current = handlers_;
    for (auto& h : current)
        if (h.second) h.second();
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole number with an optional sign and surrounding white space, within 32 bits.
bool ReadInt(std::string_view text, int32_t& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A sign with no digits after it is not a number.
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // The limit is one past the int32 maximum so that "-2147483648" can still be read. Leaving
        // here also keeps the 64-bit value from overflowing, however many digits follow.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) value = -value;
    // Turns away 2147483648 without a minus sign, the one value the loop lets through too far.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Plain decimal number: sign, digits (thousands commas allowed before the point), point, exponent.
bool ReadFloat(std::string_view text, float& out) {
    // Copies the accepted characters into a form from_chars can read: "1,234.5" becomes "1234.5".
    // Digits on either side of the point count, so ".5" and "5." pass while "." fails. Anything
    // left over at the end makes the cell text.
    std::string_view s = TrimSpace(text);
    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
    int digits = 0;
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits > 0)); ++i)
        if (s[i] != ',') clean.push_back(s[i]), ++digits;
    if (i < s.size() && s[i] == '.') {
        clean.push_back(s[i++]);
        for (; i < s.size() && IsDigit(s[i]); ++i) clean.push_back(s[i]), ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back(s[i++]);
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
        int expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) clean.push_back(s[i]), ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    const char* begin = clean.data();
    // from_chars accepts a leading minus but not a plus.
    if (*begin == '+') ++begin;
    float value = 0;
    auto [end, ec] = std::from_chars(begin, clean.data() + clean.size(), value);
    // A value outside the float range, such as 1e99, fails here and stays text.
    if (ec != std::errc() || end != clean.data() + clean.size()) return false;
    out = value;
    return true;
}

const LocalizedValue* Find(const LocalizationRow& row, std::string_view column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
}

}  // namespace

// The first row of each ID, and for each row the next one with the same ID: a row without the
// language's column gives way to the next, as a walk over the table would.
struct LocalizationManager::RowIndex {
    // A transparent hash, paired with equal_to<>, lets the map be searched with a string_view
    // without building a string.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> first;
    std::vector<size_t> next;
    const LocalizationRow* rows = nullptr;  // the table it was built for, to notice a table set by hand
    size_t count = 0;
};

LocalizationManager::RowIndex& LocalizationManager::IndexStorage() {
    static RowIndex index;
    return index;
}

// Tracks how many quotes lie to the right of the current position. In a,"b,c",d the commas have 2,
// 1 and 0 quotes after them, so the middle one stays inside its field. Quotes are kept in the
// fields. The views point into the given line, which must outlive them; an empty line gives one
// empty field.
std::vector<std::string_view> LocalizationManager::SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::vector<std::string_view> LocalizationManager::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // Two different break characters in a row form one line end, while two equal ones are two:
        // "\n\n" leaves an empty line between them.
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Integers are tried before floats so that "12" stays exact. The original spelling of a number is
// not kept: "12.50" becomes a float that ToText shows as 12.5.
LocalizedValue LocalizationManager::ParseValue(std::string_view field) {
    while (!field.empty() && field.front() == TRIM_CHARS[0]) field.remove_prefix(1);
    while (!field.empty() && field.back() == TRIM_CHARS[0]) field.remove_suffix(1);
    std::string value;
    value.reserve(field.size());
    for (char c : field)
        if (c != '\\') value.push_back(c);
    int32_t n = 0;
    if (ReadInt(value, n)) return n;
    float f = 0;
    if (ReadFloat(value, f)) return f;
    return value;
}

std::string LocalizationManager::ToText(const LocalizedValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* n = std::get_if<int32_t>(&value)) return std::to_string(*n);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

const std::vector<LocalizationRow>& LocalizationManager::LoadLocalizationData(std::string_view text) {
    LoadLanguage();
    list.clear();
    // The old index must go with the old rows. clear() keeps the vector's storage, so a new table
    // with as many rows could have the same address and count and pass for the old one in Index().
    IndexStorage() = RowIndex{};
    auto lines = SplitLines(text);
    if (lines.size() < 2) return list;
    auto header = SplitFields(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        auto fields = SplitFields(lines[l]);
        // Skips blank lines, including the empty one after a final line break, and rows whose
        // first cell is empty.
        if (fields.empty() || fields[0].empty()) continue;
        LocalizationRow row;
        // Cells beyond the header are dropped. A short row simply lacks its last columns, which
        // GetTranslation treats differently from an empty cell: a missing column passes the lookup
        // on to the next row with that ID.
        const size_t count = std::min(fields.size(), header.size());
        for (size_t j = 0; j < count; ++j) row[std::string(header[j])] = ParseValue(fields[j]);
        list.push_back(std::move(row));
    }
    Index();
    return list;
}

// Only the header's names are examined, and "ID" must match exactly; the rows are not parsed.
bool LocalizationManager::IsTable(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    auto end = text.find_first_of("\r\n");
    auto header = SplitFields(text.substr(0, end == std::string_view::npos ? text.size() : end));
    bool hasId = false;
    size_t languages = 0;
    for (std::string_view name : header) {
        if (name == "ID")
            hasId = true;
        else if (!name.empty())
            ++languages;
    }
    return hasId && languages > 0;
}

const LocalizationManager::RowIndex& LocalizationManager::Index() {
    RowIndex& index_ = IndexStorage();
    // The index counts as current while the table's storage address and row count are unchanged.
    if (index_.rows == list.data() && index_.count == list.size()) return index_;
    constexpr size_t NONE = static_cast<size_t>(-1);
    index_.first.clear();
    index_.first.reserve(list.size());
    index_.next.assign(list.size(), NONE);
    // Maps each ID to the latest row seen with it, so the next duplicate can be linked behind that
    // row. With IDs A, B, A in rows 0 to 2, first holds A=0 and B=1, and next[0] is 2. The keys
    // are views into the rows, which stay put during the loop.
    std::unordered_map<std::string_view, size_t> last;
    for (size_t i = 0; i < list.size(); ++i) {
        const LocalizedValue* id = Find(list[i], "ID");
        const auto* idText = id ? std::get_if<std::string>(id) : nullptr;
        // An ID that was parsed as a number is left out of the index.
        if (!idText) continue;
        auto [at, added] = last.try_emplace(*idText, i);
        if (added) {
            index_.first.emplace(*idText, i);
        } else {
            index_.next[at->second] = i;
            at->second = i;
        }
    }
    index_.rows = list.data();
    index_.count = list.size();
    return index_;
}

std::string LocalizationManager::GetTranslation(std::string_view key) {
    const RowIndex& index = Index();
    auto found = index.first.find(key);
    // An unknown key starts at list.size() and NONE is the largest size_t, so both end the loop
    // through the same test.
    for (size_t i = found == index.first.end() ? list.size() : found->second; i < list.size();
         i = index.next[i])
        if (const LocalizedValue* value = Find(list[i], currentLanguage)) return ToText(*value);
    // Reached when the key is unknown or none of its rows has the current language's column; the
    // caller gets an empty string.
    Platform::Log::Warning("returning null");
    return {};
}

void LocalizationManager::ChangeLanguage(std::string_view language) {
    if (list.empty()) return;
    std::string lower(language);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the first row is asked whether the column exists. A refused language leaves the saved
    // choice alone and raises no handlers.
    if (!Find(list.front(), lower)) return;
    // Must come before the handlers, since they fetch their texts through currentLanguage.
    SetSavedLanguage(lower);
    OnLanguageChange();
}

// The stored preference and the connected handlers stay, so the next load brings the saved
// language back.
void LocalizationManager::Reset() {
    list.clear();
    IndexStorage() = RowIndex{};
    currentLanguage.clear();
}

}  // namespace Vantu::Utils

namespace Vantu::Utils {

std::string LocalizationManager::SavedLanguage() {
    return Platform::PlayerPrefs::GetString(LANGUAGE_KEY, DEFAULT_LANGUAGE);
}

void LocalizationManager::SetSavedLanguage(const std::string& value) {
    currentLanguage = value;
    Platform::PlayerPrefs::SetString(LANGUAGE_KEY, value);
    Platform::PlayerPrefs::Save();
}

void LocalizationManager::LoadLanguage() {
    currentLanguage = SavedLanguage();
    // The system language is only logged; the choice comes from the preference or the default.
    Platform::Log::Info("detectedLanguage " + SystemLanguage::Get());
}

}  // namespace Vantu::Utils
