// The catalogue table from the content server: the CSV dialect and the catalogue parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/catalogue/CSVReader.h"
#include "content/catalogue/StoreDataParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    size_t fields = 0;
    Vantu::Utils::CSVReader::LoadFromString(
        text, [&](int, std::vector<std::string>& line) { fields += line.size(); });
    Vantu::Keyfall::StoreDataModel store;
    std::string error;
    auto result = Vantu::Keyfall::StoreDataParser::Parse(text, store, &error);
    if (result == Vantu::Keyfall::StoreDataParser::Result::Parsed) {
        if (store.listHotSongs.size() + store.listNewSongs.size() > store.listAllSongs.size())
            __builtin_trap();
        using Parser = Vantu::Keyfall::StoreDataParser;
        for (auto& song : store.listAllSongs) {
            if (song.speedTable.size() != 5) __builtin_trap();
            // Texts are cut when read, a storeID or an address past its length skips the song.
            if (song.name.size() > Parser::MAX_SHOWN_TEXT_BYTES ||
                song.author.size() > Parser::MAX_SHOWN_TEXT_BYTES ||
                song.storeID.size() > Parser::MAX_NAME_BYTES || song.songURL.size() > Parser::MAX_NAME_BYTES)
                __builtin_trap();
        }
    } else if (result == Vantu::Keyfall::StoreDataParser::Result::Malformed && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
