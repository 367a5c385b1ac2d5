#pragma once
// Writes songs as a "store.csv" table that StoreDataParser reads back: the header names every column,
// fields holding a comma, quote or line break are quoted. The same songs give the same bytes.
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"

namespace Vantu::Keyfall {

class StoreCsvWriter {
public:
    static std::string Write(const std::vector<SongDataModel>& songs);
    static std::string Header();
    // A number as the table holds it: the shortest text that reads back as the same float.
    static std::string Decimal(float value);
};

}  // namespace Vantu::Keyfall
