#pragma once
// "version.txt": the versions of the files on the content server.
#include <cstdint>
#include <string>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class GameVersionModel {
public:
    int32_t config = 0;
    int32_t store = 0;  // the catalogue kept on disk carries store + 4
    int32_t achievement = 0;
    int32_t leveltable = 0;
    int32_t events = 0;
    int32_t localization = 0;
    std::string androidgameversion;  // newest game version, for the update check
    std::string iOSgameversion;
    int32_t tid = 0;  // version of "LocalizationData.csv"
    int32_t codeVersion = 0;
    int32_t trivia = 0;

    MUVRA_RECORD(GameVersionModel, config, store, achievement, leveltable, events, localization,
                 androidgameversion, iOSgameversion, tid, codeVersion, trivia)
};

}  // namespace Vantu::Keyfall
