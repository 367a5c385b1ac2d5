#pragma once
// The UI toolkit's own text table: keys in the first column, one column per language, the first row
// naming the languages ("KEY,English,Vietnamese,..."). The toolkit's labels and the start-up messages
// read it. The selected language is kept across launches under the preference "Language".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class TextTable {
public:
    static constexpr const char* LANGUAGE_KEY = "Language";
    static constexpr const char* DEFAULT_LANGUAGE = "English";

    // The one table the toolkit reads.
    static TextTable& Shared();

    // Replaces the whole table (never merges). False, and the table left empty, when the bytes hold no
    // header with at least one language.
    bool Load(std::span<const uint8_t> bytes);
    bool Load(std::string_view text);

    // Languages in the order of the header.
    const std::vector<std::string>& knownLanguages() const { return languages_; }
    bool HasLanguage(std::string_view name) const { return LanguageIndex(name) >= 0; }

    // The selected language: the saved one until a language is chosen.
    const std::string& language();
    // Selects the language (matched ignoring case, stored under its name in the header) and saves
    // the choice. False, and nothing changed, for a language the table does not have.
    bool SetLanguage(std::string_view name);
    // Loads the saved language again (after a new table was loaded).
    void ReloadLanguage();

    // The text of `key` in the selected language; the first language's text when that one is empty;
    // the key itself when the table does not have it.
    std::string Get(std::string_view key);
    bool Has(std::string_view key) const { return rows_.find(key) != rows_.end(); }

    void Clear();

private:
    int LanguageIndex(std::string_view name) const;

    std::vector<std::string> languages_;
    // Looked up by the caller's text as it is, without a string made for each lookup.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::vector<std::string>, KeyHash, std::equal_to<>> rows_;
    std::string language_;
    int languageIndex_ = -1;
    bool languageLoaded_ = false;
};

}  // namespace Platform
