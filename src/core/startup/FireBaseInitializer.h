#pragma once
// When created, asks the mobile services to check and fix what they need on the device; an
// "available" answer takes their default application, any other is logged as an error with its status.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class FireBaseInitializer : public Platform::Behaviour {
public:
    bool resolved() const { return resolved_; }
    const std::string& app() const { return app_; }

protected:
    void Awake() override;

private:
    std::shared_ptr<bool> alive_;  // answers after this object is gone are dropped
    bool resolved_ = false;
    std::string app_;
};

}  // namespace Vantu::Keyfall
