#pragma once
// The embedded payment service: the store's confirmation sheet drawn over every screen — what is
// bought, its price, and "Buy" or "Cancel". Only "Buy" pays; "Cancel" buys nothing.
// No money moves on this machine: a confirmed purchase is simply reported paid.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/services/PaymentService.h"

namespace Platform {

class World;

class LocalPaymentSheet : public PaymentService {
public:
    static constexpr int SORTING_ORDER = 31000;  // above the screens, every popup and the loading overlay
    static constexpr const char* OBJECT_NAME = "PaymentSheet";

    explicit LocalPaymentSheet(World& world) : world_(world) {}
    // A sheet already open answers the earlier purchase as cancelled before the new one shows.
    void Purchase(const PaymentProduct& product, std::function<void(bool paid)> done) override;

private:
    World& world_;
};

// The sheet itself: its buttons answer the purchase once and take the sheet away.
class PaymentSheetView : public Behaviour {
public:
    void OnClickBuy() { Answer(true); }
    void OnClickCancel() { Answer(false); }
    std::function<void(bool)> done;

protected:
    // Taken away unanswered (the World ending): nothing was bought.
    void OnDestroy() override;

private:
    void Answer(bool paid);
    bool answered_ = false;
};

}  // namespace Platform
