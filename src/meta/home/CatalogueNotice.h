#pragma once
// The home list's line for a catalogue that could not be fetched: while only the built-in songs are
// listed it says so, and its retry asks for the catalogue again; a catalogue that arrives rebuilds the
// list (onFetched). Hidden whenever the game manager holds a fetched catalogue.
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Vantu::Keyfall {

class CatalogueNotice : public Platform::Behaviour {
public:
    Platform::GameObject* panel = nullptr;
    std::function<void()> onFetched;

    void Retry();
    bool fetching() const { return fetching_; }

protected:
    void Update() override;
    void OnDestroy() override { alive_.reset(); }

private:
    bool fetching_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vantu::Keyfall
