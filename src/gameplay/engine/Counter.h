#pragma once
// The run tallies: score, star steps (stars and crowns together), tiles touched, gifts. Cleared at
// every run reset; the results screen reads them after the run.
#include <map>
#include <string>
#include <string_view>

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

    // Adds value to the tally of key (creating it) and returns the new tally, which stays within an int.
    static int Count(std::string_view key, int value);
    static int GetQuantity(std::string_view key);
    static void Remove(std::string_view key);
    static void Clear();

private:
    static std::map<std::string, int, std::less<>>& Tallies();
};
