/*
 * Turns a download address into a single file name for the cache. ForAddress cuts the address at
 * its last slash, swaps the result for two hashes when the real name is to be hidden, then cleans
 * letters and finally makes the name safe. The functions share only constant tables, so the same
 * address and flag give the same name, but two addresses with the same ending can share one when
 * it is not hidden.
 */
#include "content/files/CacheFileNames.h"

#include <array>

namespace Vantu::Utils {
namespace {
struct Replacement {
    char base;
    std::string_view letters;
};

// Each letter of the right column becomes the base letter on the left.
constexpr std::array<Replacement, 14> CLEANING = {{
    {'a', "áàạảãâấầậẩẫăắằặẳẵ"},
    {'A', "ÁÀẠẢÃÂẤẦẬẨẪĂẮẰẶẲẴ"},
    {'e', "éèẹẻẽêếềệểễ"},
    {'E', "ÉÈẸẺẼÊẾỀỆỂỄ"},
    {'o', "óòọỏõôốồộổỗơớờợởỡ"},
    {'O', "ÓÒỌỎÕÔỐỒỘỔỖƠỚỜỢỞỠ"},
    {'u', "úùụủũưứừựửữ"},
    {'U', "ÚÙỤỦŨƯỨỪỰỬỮ"},
    {'i', "íìịỉĩ"},
    {'I', "ÍÌỊỈĨ"},
    {'d', "đ"},
    {'D', "Đ"},
    {'y', "ýỳỵỷỹ"},
    {'Y', "ÝỲỴỶỸ"},
}};

// Length of the UTF-8 sequence starting with `lead` (1 for stray bytes, so nothing is skipped).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // 0xF8 and above begin no UTF-8 sequence; they fail the test above and count as 1 here.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Steps through each row by whole sequences, so a match starts on a letter boundary; 0 means no
// base letter, which the caller tests as false.
char BaseLetterOf(std::string_view letter) {
    for (auto& r : CLEANING) {
        for (size_t i = 0; i < r.letters.size();) {
            size_t n = SequenceLength(static_cast<unsigned char>(r.letters[i]));
            if (r.letters.substr(i, n) == letter) return r.base;
            i += n;
        }
    }
    return 0;
}

constexpr size_t MAX_NAME_BYTES = 200;
}  // namespace

std::string CacheFileNames::ExtractFileNameFromURL(std::string_view url) {
    if (url.empty()) return {};
    auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash));
}

std::string CacheFileNames::CleanFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // A sequence cut off at the end of the name is clipped to the bytes that remain.
        size_t n = std::min(SequenceLength(c), name.size() - i);
        std::string_view letter = name.substr(i, n);
        i += n;
        if (n == 1) {
            if (c != '%') out += static_cast<char>(c);
        } else if (char base = BaseLetterOf(letter)) {
            out += base;
        } else {
            out += letter;
        }
    }
    return out;
}

int32_t CacheFileNames::Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps those above 0x7F from being sign-extended into the
    // hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::string CacheFileNames::HiddenName(std::string_view url, std::string_view fileName) {
    return std::to_string(Hash(url)) + std::to_string(Hash(fileName));
}

std::string CacheFileNames::SafeName(std::string_view name, std::string_view url) {
    std::string out;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') {
            // Leading separators vanish and later ones become "_", so "/a/b" gives "a_b".
            if (!out.empty()) out += '_';
        } else if (c < 0x20 || c == 0x7F) {
            out += '_';
        } else {
            out += ch;
        }
    }
    // The fallback passes these same checks: two signed 32-bit numbers take at most 22 characters,
    // digits and minus signs only.
    if (out.empty() || out == "." || out == ".." || out.size() > MAX_NAME_BYTES)
        return HiddenName(url, ExtractFileNameFromURL(url));
    return out;
}

std::string CacheFileNames::ForAddress(std::string_view url, bool hideRealFileName) {
    std::string name = ExtractFileNameFromURL(url);
    if (hideRealFileName) name = HiddenName(url, name);
    // Cleaning must come before SafeName, since removing "%" can create a forbidden name: "/.%."
    // becomes "/..", which SafeName then replaces.
    return SafeName(CleanFileName(name), url);
}

}  // namespace Vantu::Utils
