#pragma once
// Builds the catalogue from "store.csv": a header naming the columns (in any order, each once), then
// one song per record with as many fields as the header; records of another length are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "content/catalogue/StoreDataModel.h"

namespace Vantu::Keyfall {

class StoreDataParser {
public:
    enum class Result { Parsed, EmptyText, Malformed };
    // Fields read of one record: far more than the catalogue's columns, so a real table never meets it.
    static constexpr size_t MAX_FIELDS = 1024;
    // A title or an author is cut to this many bytes (at a character's start): room for any real one
    // on any screen, and a hostile one cannot make every list slow to lay out.
    static constexpr size_t MAX_SHOWN_TEXT_BYTES = 256;
    // A storeID or an address longer than this skips its song (cut, it would name another file).
    static constexpr size_t MAX_NAME_BYTES = 1024;

    // On Parsed the three lists of `storeData` are replaced (its version is left alone). An empty text
    // or a malformed header (a column missing or named twice) leaves `storeData` as it was, and *error
    // names the column. A record with a numeric cell that is not a number in range, or whose tick
    // length or speeds cannot give a run (see TileDataLimits), is skipped and the rest read: each one
    // is logged as a warning and listed in *skipped ("record 3, column "price": ...").
    static Result Parse(std::string_view csv, StoreDataModel& storeData, std::string* error = nullptr,
                        std::vector<std::string>* skipped = nullptr);
};

}  // namespace Vantu::Keyfall
