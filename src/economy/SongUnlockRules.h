#pragma once
// When a song of the catalogue is open to play, and the two ways to open a locked one: buying it with
// diamonds, or trading crowns for it. The song item of the song list applies these; its two switches
// (unlock with crowns, unlock by a crown total) are set on the item template in the scene data.
#include <functional>
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"

namespace Vantu::Keyfall {

struct SongUnlockSwitches {
    int crownsUnlock = 10;
    bool unlockWithCrown = false;       // the buy button trades crowns
    bool unlockWithDiscsCrown = false;  // opens by itself once the crown total reaches crownsUnlock
};

struct SongUnlockState {
    bool unlocked = false;
    // The text key of the missing amount and the amount; empty key: nothing is shown.
    std::string missingKey;
    int missingAmount = 0;
    std::string priceLabel;  // "x " and the price
    bool priceIsCrowns = false;
    bool offersTrial = false;  // the advertisement trial panel is set up
    // False for a song whose diamond price is below zero: it has no buy button and cannot be bought.
    bool forSale = true;
};

class SongUnlockRules {
public:
    static constexpr int DEFAULT_CROWNS_UNLOCK = 10;
    static constexpr const char* NOT_FOR_SALE_LOG = "A song priced below zero is not for sale: ";

    // Fired when a song is to be bought with diamonds the player does not have (the landing screen
    // opens the shop on its diamonds page).
    static inline std::function<void()> OnBuySongWithDisk;
    // Fired with the crowns needed when a song is to be traded for crowns the player does not have (the
    // song list shows its message box).
    static inline std::function<void(int crownsUnlock)> OnNeedMoreCrowns;

    static SongUnlockState CheckCurrentStarToUnlockSong(const SongDataModel& song,
                                                        const SongUnlockSwitches& item);
    // A price below zero is a catalogue fault (it would pay the player for the song): not for sale.
    static bool ForSale(const SongDataModel& song) { return song.pricePrimary >= 0; }
    // True when bought; false (and OnBuySongWithDisk) when the diamonds do not reach the price; false
    // (logged) for a song not for sale.
    static bool BuySongWithDiamonds(const SongDataModel& song);
    // True when traded; false (and OnNeedMoreCrowns) when the crown total does not reach the price.
    static bool UnlockSongWithCrowns(const SongDataModel& song, const SongUnlockSwitches& item);
    // crownsUnlock of every song item in catalogue order: 10, and 10, 20, 30, 40 for the last four.
    static std::vector<int> CrownsUnlockOfCatalogue(size_t songCount);
};

}  // namespace Vantu::Keyfall
