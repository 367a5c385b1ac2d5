#pragma once
// The device's wall clock in Unix seconds, as the player's phone shows it. Life recharges and
// advertisement windows read it; a script or a test moves it ahead (the game's frame clock does not
// move with it), as a player changing the phone's time would.
namespace Platform {

class DeviceClock {
public:
    static double UnixNow();
    static void MoveBy(double seconds);
    static double offset();
    static void Reset();
};

}  // namespace Platform
