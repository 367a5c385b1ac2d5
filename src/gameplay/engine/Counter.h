#pragma once
// The run tallies: score, star steps (stars and crowns together), tiles touched, gifts. Cleared at
// every run reset; the results screen reads them after the run.
//
// The tallies belong to a World (a World service), so that several Worlds in one process (tests, the
// simulator's runs side by side) never count into each other. Code that holds its World asks
// `Counter::Of(world())`; the static calls are a front for the tallies of `Platform::World::Current()`,
// the World game code runs in, for the screens that read a run's figures by name.
#include <map>
#include <string>
#include <string_view>

namespace Platform {
class World;
}

class Counter {
public:
    static constexpr std::string_view KeyScore = "Score";
    static constexpr std::string_view KeyHeart = "Heart";
    static constexpr std::string_view KeyBonus = "Bonus";
    static constexpr std::string_view KeyStar = "Star";
    static constexpr std::string_view KeyCrown = "Crown";
    static constexpr std::string_view KeyGift = "Gift";
    static constexpr std::string_view KeySmallTile = "SmallTile";
    static constexpr std::string_view KeyBigTile = "BigTile";

    // One World's tallies.
    class Tallies {
    public:
        explicit Tallies(Platform::World&) {}
        // Adds value to the tally of key (creating it) and returns the new tally, which stays within
        // an int.
        int Count(std::string_view key, int value);
        int GetQuantity(std::string_view key) const;
        void Remove(std::string_view key);
        void Clear();

    private:
        std::map<std::string, int, std::less<>> tallies_;
    };

    static Tallies& Of(Platform::World& world);

    // The front: the tallies of the current World.
    static int Count(std::string_view key, int value);
    static int GetQuantity(std::string_view key);
    static void Remove(std::string_view key);
    static void Clear();
};
