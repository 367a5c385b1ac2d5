/*
 * Reads the system clock and adds an adjustable offset to it.
 */
#include "platform/DeviceClock.h"

#include <chrono>

namespace Platform {
namespace {
// Shared by the whole process; moves add up, so 60 and then 30 give 90.
double shift = 0;
}  // namespace

double DeviceClock::UnixNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + shift;
}
void DeviceClock::MoveBy(double seconds) {
    shift += seconds;
}
double DeviceClock::offset() {
    return shift;
}
void DeviceClock::Reset() {
    shift = 0;
}

}  // namespace Platform
