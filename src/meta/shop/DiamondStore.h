#pragma once
// Diamond packs bought with real money go through the platform's store. This game ships without a
// store account, so the stand-in installed by default completes every purchase at once; a real store
// (or a test) installs its own. Diamonds are credited only when the store reports the purchase done.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

    static const std::vector<DiamondPack>& Packs();
    // Buys the pack through the current store and credits its diamonds when it is paid.
    static void Buy(const DiamondPack& pack);
};

// Completes every purchase at once.
class InstantDiamondStore : public DiamondStore {
public:
    void Purchase(const DiamondPack& pack, std::function<void(bool)> done) override;
};

}  // namespace Vantu::Keyfall
