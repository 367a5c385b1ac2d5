#pragma once
// The game's own text table ("LocalizationData.csv"): one row per key, one column per language.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vantu::Utils {

// A table cell: kept as a number when it reads as one, shown again in its text form.
using LocalizedValue = std::variant<std::string, int32_t, float>;
using LocalizationRow = std::map<std::string, LocalizedValue, std::less<>>;

// Callables raised after the language changes, each kept once per owner.
class LanguageChangeHandlers {
public:
    void Connect(const void* owner, std::function<void()> handler);
    void Disconnect(const void* owner);
    void operator()() const;
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

class LocalizationManager {
public:
    static inline std::vector<LocalizationRow> list;
    static inline std::string currentLanguage;
    static inline LanguageChangeHandlers OnLanguageChange;

    // The field and line separators, as patterns. SplitFields and SplitLines implement them.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    static constexpr char TRIM_CHARS[] = {'"'};
    static constexpr const char* LANGUAGE_KEY = "lan";
    static constexpr const char* DEFAULT_LANGUAGE = "english";

    static const std::vector<LocalizationRow>& LoadLocalizationData(std::string_view text);
    // The text is a table: a header line with an "ID" column and at least one language, no NUL byte.
    static bool IsTable(std::string_view text);
    static void LoadLanguage();
    static std::string SavedLanguage();
    static void SetSavedLanguage(const std::string& value);
    static std::string GetTranslation(std::string_view key);
    static void ChangeLanguage(std::string_view language);

    // A comma separates fields when an even number of double quotes follows it up to the end of the line.
    static std::vector<std::string_view> SplitFields(std::string_view line);
    // Lines end at CR LF, LF CR, LF or CR (tried in that order); a final separator leaves an empty line.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Quotes trimmed from both ends, backslashes removed, then an integer, a float or the text.
    static LocalizedValue ParseValue(std::string_view field);
    static std::string ToText(const LocalizedValue& value);

    // Forgets the table and the language (a new launch).
    static void Reset();

private:
    // Rows by their ID, built once per table (see the source).
    struct RowIndex;
    static RowIndex& IndexStorage();
    static const RowIndex& Index();
};

}  // namespace Vantu::Utils
