/*
 * Checks how a download address becomes the name of a cached file. The early tests take the steps
 * apart: cutting the address after its last slash, folding Vietnamese letters to plain ones, and
 * hashing. The last test runs the whole path through ForAddress with awkward addresses and
 * requires a single name that stays directly inside the writable folder. The calls are static and
 * the tests keep no state between them, so their order does not matter and no file is created.
 */
#include "content/files/CacheFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {
using Vantu::Utils::CacheFileNames;

// One input and the expected result. The CleanFileName test reuses it with a file name, not an
// address, in url.
struct NameCase {
    const char* url;
    const char* fileName;
};

TEST(ExtractFileNameFromURL, KeepsTheLastSlashAndWhatFollows) {
    const NameCase cases[] = {
        {"http://cdn.example/songs/pop/Track.mp3", "/Track.mp3"},
        {"file:///data/cdn/store.csv", "/store.csv"},
        {"http://cdn.example/folder/", "/"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(CacheFileNames::ExtractFileNameFromURL(c.url), c.fileName) << c.url;
}

// Only the percent sign is removed and nothing is decoded, so %20 leaves the digits 20 in the name
// instead of a space.
TEST(CleanFileName, ReplacesVietnameseLettersByTheirBaseAndDropsPercentSigns) {
    const NameCase cases[] = {
        {"/Đường%20Về.mp3", "/Duong20Ve.mp3"},
        {"ẮẰẶẲẴ-ắằặẳẵ", "AAAAA-aaaaa"},
        {"ỀỂỄếệ ỜỞỠớợ ỪỬỮứự ỊỈĨíì Đđ ỲỴỶỸýỹ", "EEEee OOOoo UUUuu IIIii Dd YYYYyy"},
        {"Größe – 歌.png", "Größe – 歌.png"},  // other letters stay as they are
    };
    for (auto& c : cases) EXPECT_EQ(CacheFileNames::CleanFileName(c.url), c.fileName) << c.url;
}

// The whole table, letter by letter: each of its 134 letters becomes its base.
TEST(CleanFileName, EveryLetterOfTheTableBecomesItsBase) {
    const struct {
        char base;
        std::string letters;
    } rows[] = {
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
    };
    // Guards the table itself: a letter lost from a row would otherwise go unnoticed. The
    // lower-case rows hold 17+11+17+11+5+1+5 = 67 letters and the capitals as many, which gives
    // 134.
    size_t letters = 0;
    for (auto& row : rows) {
        // One letter at a time, between plain letters, so that a letter left out or turned into the
        // wrong base shows by name.
        for (size_t i = 0; i < row.letters.size();) {
            // Finds the end of one UTF-8 letter: bytes after the first have the form 10xxxxxx, so
            // masking with 0xC0 gives 0x80. For example á takes two bytes and ấ three.
            size_t length = 1;
            while (i + length < row.letters.size() && (row.letters[i + length] & 0xC0) == 0x80) ++length;
            const std::string letter = row.letters.substr(i, length);
            EXPECT_EQ(CacheFileNames::CleanFileName("x" + letter + "x"), std::string("x") + row.base + "x")
                << letter;
            i += length;
            ++letters;
        }
    }
    EXPECT_EQ(letters, 134u);
}

TEST(HiddenName, IsTheHashOfTheAddressThenOfTheFileName) {
    std::string url = "http://cdn.example/store.csv";
    // The order counts: the hash of the address comes first, then that of the file name, both in
    // decimal with nothing between them.
    EXPECT_EQ(CacheFileNames::HiddenName(url, "/store.csv"),
              std::to_string(CacheFileNames::Hash(url)) + std::to_string(CacheFileNames::Hash("/store.csv")));
    // FNV-1a: stable across runs and builds.
    EXPECT_EQ(CacheFileNames::Hash(""), static_cast<int32_t>(2166136261u));
    // One round of the hash: 0x61 is xored into the starting value, then multiplied by 16777619
    // and cut to 32 bits. The top bit is set, so as an int32_t the result is negative and its
    // decimal form begins with a minus sign.
    EXPECT_EQ(CacheFileNames::Hash("a"), static_cast<int32_t>(0xe40c292cu));
}

TEST(CacheFileName, NeverLeavesTheWritableFolder) {
    const char* hostile[] = {
        "http://h/a/..",
        "http://h/a/.",
        "http://h/",
        "http://h/..\\..\\..\\etc\\passwd",
        "http://h/%2e%2e%2f%2e%2e%2fescape",
        "http://h/x?name=/../../escape",
        "http://h/name\nwith\rcontrols",
        "..",
        "/etc/passwd",
        "http://h/"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.mp3",
    };
    // The folder need not exist, since the check below works on the path's text alone.
    std::filesystem::path writable = "/data/muvra";
    for (const char* url : hostile) {
        for (bool hide : {false, true}) {
            std::string name = CacheFileNames::ForAddress(url, hide);
            EXPECT_FALSE(name.empty()) << url;
            EXPECT_EQ(name.find('/'), std::string::npos) << url << " -> " << name;
            EXPECT_EQ(name.find('\\'), std::string::npos) << url << " -> " << name;
            EXPECT_NE(name, ".");
            EXPECT_NE(name, "..");
            // Common file systems allow 255 bytes for one name; the last address above is there to
            // test this bound.
            EXPECT_LE(name.size(), 200u);
            // Normalising resolves dots as text. A name of ".." would turn /data/muvra/.. into
            // /data/, whose parent is /data, and the comparison would fail.
            EXPECT_EQ((writable / name).lexically_normal().parent_path(), writable) << url << " -> " << name;
        }
    }
    // An address ending in ".." offers no usable name, so a numeric one is expected. The pattern
    // admits minus signs because the hashes are signed.
    EXPECT_TRUE(std::regex_match(CacheFileNames::ForAddress("http://h/a/..", false), std::regex("[0-9-]+")));
    // An ordinary name stays readable: the leading slash goes, the accents are folded and the
    // space is kept.
    EXPECT_EQ(CacheFileNames::ForAddress("http://h/songs/Bài Hát.mp3", false), "Bai Hat.mp3");
}

}  // namespace
