#pragma once
// The advertisement trials of one locked song.
#include <cstdint>
#include <string>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class LockedSongAdModel {
public:
    std::string itemName;
    std::string date;  // local date and time of the last trial, in the device's date format
    int32_t count = 0;

    MUVRA_RECORD(LockedSongAdModel, itemName, date, count)
};

}  // namespace Vantu::Keyfall
