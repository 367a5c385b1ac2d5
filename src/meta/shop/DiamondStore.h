#pragma once
// Diamond packs bought with real money go through the platform's store: the World's payment service
// (its own sheet asks the player to confirm), or a store a test installs. Only a World with neither
// falls back to the stand-in that completes every purchase at once. Diamonds are credited only when the
// store reports the purchase done; the caller then hears whether it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {
class World;
}  // namespace Platform

namespace Vantu::Keyfall {

struct DiamondPack {
    std::string sku;
    int32_t diamonds = 0;
    std::string price;  // as the store shows it
};

class DiamondStore {
public:
    virtual ~DiamondStore() = default;
    // Answers once: true when the player paid.
    virtual void Purchase(const DiamondPack& pack, std::function<void(bool)> done) = 0;

    static DiamondStore& Current();
    // Null: the stand-in again.
    static void SetCurrent(DiamondStore* store);

    // "{0} diamonds": what the store's sheet and the thanks say arrived.
    static constexpr const char* PACK_TITLE_KEY = "diamond_pack_title";

    static const std::vector<DiamondPack>& Packs();
    // Buys the pack through the current store and credits its diamonds when it is paid; `done` hears
    // whether it was (after the diamonds are in).
    static void Buy(const DiamondPack& pack, std::function<void(bool paid)> done = {},
                    Platform::World* world = nullptr);
};

// Completes every purchase at once.
class InstantDiamondStore : public DiamondStore {
public:
    void Purchase(const DiamondPack& pack, std::function<void(bool)> done) override;
};

}  // namespace Vantu::Keyfall
