// The game's record files on the device ("state", "store", the built-in "config"): a file changed by
// hand or cut short must read as no record or as a record, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/catalogue/StoreDataModel.h"
#include "core/game/GameConfigModel.h"
#include "core/game/GameDataModel.h"

template <class T>
static void ReadAndRoundTrip(std::string_view text) {
    T record;
    if (!Platform::Json::FromText(text, record)) return;
    // Writing it back must not fail; reading the written text back may (a number too large for its
    // field is written as null), which the reader reports as no record.
    T again;
    Platform::Json::FromText(Platform::Json::ToText(record), again);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    ReadAndRoundTrip<Vantu::Keyfall::GameDataModel>(text);
    ReadAndRoundTrip<Vantu::Keyfall::StoreDataModel>(text);
    ReadAndRoundTrip<Vantu::Keyfall::GameConfigModel>(text);
    return 0;
}
