#pragma once
// Builds the catalogue from "store.csv": a header naming the columns (in any order, each once), then
// one song per record with as many fields as the header; records of another length are skipped.
#include <string>
#include <string_view>

#include "content/catalogue/StoreDataModel.h"

namespace Vantu::Keyfall {

class StoreDataParser {
public:
    enum class Result { Parsed, EmptyText, Malformed };
    // Fields read of one record: far more than the catalogue's columns, so a real table never meets it.
    static constexpr size_t MAX_FIELDS = 1024;

    // On Parsed the three lists of `storeData` are replaced (its version is left alone). An empty text
    // or a malformed table (a column missing or named twice, a numeric cell that is not a number, or a
    // song whose tick length or speeds cannot give a run, see TileDataLimits) leaves `storeData` as it
    // was; for a malformed table *error names the column and the record.
    static Result Parse(std::string_view csv, StoreDataModel& storeData, std::string* error = nullptr);
};

}  // namespace Vantu::Keyfall
