/*
 * Counts each report of an unusable speed table and logs a warning for it.
 */
#include "gameplay/sim/SimRunServices.h"

#include "platform/Log.h"

namespace Vantu::Keyfall {

void SimRunServices::LogSpeedTableError() {
    ++speedTableErrors;
    Platform::Log::Warning("the song's speed table starts at 0; the default table is used");
}

}  // namespace Vantu::Keyfall
