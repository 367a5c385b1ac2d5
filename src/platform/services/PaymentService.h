#pragma once
// The platform store's purchase of a product for real money. On a phone the store shows its own sheet
// (the product, the price, confirm or cancel) and answers once: paid, or not (cancelled, failed). The
// game credits what was bought only on a paid answer.
//
//   world.Service<PaymentServiceSlot>().Install(std::make_shared<LocalPaymentSheet>(world));
//   if (auto* store = world.Service<PaymentServiceSlot>().service())
//       store->Purchase({"diamonds_small", "100 diamonds", "$0.99"}, [](bool paid) { ... });
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class World;

struct PaymentProduct {
    std::string sku;
    std::string title;  // what the sheet says is bought ("550 diamonds")
    std::string price;  // as the store shows it ("$4.99")
};

class PaymentService {
public:
    virtual ~PaymentService() = default;
    virtual void Purchase(const PaymentProduct& product, std::function<void(bool paid)> done) = 0;
};

// The World's store; none until a program installs one.
class PaymentServiceSlot {
public:
    explicit PaymentServiceSlot(World&) {}
    PaymentService* service() const { return service_.get(); }
    void Install(std::shared_ptr<PaymentService> service) { service_ = std::move(service); }

private:
    std::shared_ptr<PaymentService> service_;
};

}  // namespace Platform
