/*
 * Parses CSV text into rows of translations and answers lookups in the selected language. Load
 * reads the header into the language list and stores each later row under its key, with one value
 * per language. The saved language is read from the preferences only when first needed, and its
 * column index is worked out again whenever the table or the choice changes. Lookups therefore use
 * a plain index, with the first column as the fallback.
 */
#include "platform/ui/TextTable.h"

#include <cctype>

#include "platform/prefs/PlayerPrefs.h"

namespace Platform {

namespace {

std::string LoadSavedLanguage() {
    return PlayerPrefs::GetString(TextTable::LANGUAGE_KEY, TextTable::DEFAULT_LANGUAGE);
}

void SaveLanguage(const std::string& name) {
    PlayerPrefs::SetString(TextTable::LANGUAGE_KEY, name);
    PlayerPrefs::Save();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Plain CSV: a field that starts with a quote runs to the closing quote, "" inside it is one quote;
// records end at LF or CR LF outside quotes.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
    // A byte order mark would count as the start of the first field, and a quote after it would
    // then be taken literally.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    // Tells an empty quoted field from no field at all, and makes a quote in the middle of a field
    // an ordinary character.
    bool fieldStarted = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field.push_back(c);
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            endRecord();
        } else if (c == '\r') {
            // The CR of a CR LF pair is dropped and the LF ends the record; a lone CR ends it by
            // itself.
            if (i + 1 >= text.size() || text[i + 1] != '\n') endRecord();
        } else {
            field.push_back(c);
            fieldStarted = true;
        }
    }
    // Keeps a last record that has no line end, while text ending in a newline adds no empty one.
    if (fieldStarted || !record.empty()) endRecord();
    return records;
}

}  // namespace

TextTable& TextTable::Shared() {
    static TextTable table;
    return table;
}

bool TextTable::Load(std::span<const uint8_t> bytes) {
    return Load(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TextTable::Load(std::string_view text) {
    Clear();
    auto records = ReadCsv(text);
    if (records.empty() || records[0].size() < 2) return false;
    languages_.assign(records[0].begin() + 1, records[0].end());
    for (size_t r = 1; r < records.size(); ++r) {
        auto& record = records[r];
        if (record.empty() || record[0].empty()) continue;
        std::string key = std::move(record[0]);
        // With the key gone, value i belongs to language i. The resize pads short rows with empty
        // texts and cuts long ones, so a valid language index fits every row.
        record.erase(record.begin());
        record.resize(languages_.size());
        // A repeated key keeps its last row.
        rows_[std::move(key)] = std::move(record);
    }
    // Clear reset the index, and the selected language may stand in another column of the new
    // header.
    if (languageLoaded_) languageIndex_ = LanguageIndex(language_);
    return true;
}

int TextTable::LanguageIndex(std::string_view name) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (EqualsIgnoringCase(languages_[i], name)) return static_cast<int>(i);
    return -1;
}

const std::string& TextTable::language() {
    if (!languageLoaded_) ReloadLanguage();
    return language_;
}

bool TextTable::SetLanguage(std::string_view name) {
    const int index = LanguageIndex(name);
    if (index < 0) return false;
    language_ = languages_[size_t(index)];
    languageIndex_ = index;
    languageLoaded_ = true;
    SaveLanguage(language_);
    return true;
}

void TextTable::ReloadLanguage() {
    language_ = LoadSavedLanguage();
    languageIndex_ = LanguageIndex(language_);
    // Takes the header's spelling, so a saved "english" becomes "English". A name the table lacks
    // is kept with index -1, and Get then uses the first column.
    if (languageIndex_ >= 0) language_ = languages_[size_t(languageIndex_)];
    languageLoaded_ = true;
}

std::string TextTable::Get(std::string_view key) {
    if (!languageLoaded_) ReloadLanguage();
    auto it = rows_.find(key);
    if (it == rows_.end()) return std::string(key);
    const auto& values = it->second;
    if (languageIndex_ >= 0 && !values[size_t(languageIndex_)].empty()) return values[size_t(languageIndex_)];
    return values.empty() ? std::string() : values[0];
}

void TextTable::Clear() {
    // The selected language's name survives, so the next Load can find its column again.
    languages_.clear();
    rows_.clear();
    languageIndex_ = -1;
}

}  // namespace Platform
