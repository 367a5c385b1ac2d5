#pragma once
// The level the running session plays, for the level loader, which lies below the game manager that
// keeps it. The game manager puts itself in the World's slot while it lives; with the slot empty the
// loader reports the level it made itself.
#include <memory>

#include "content/tiles/LevelDataModel.h"

namespace Platform {
class World;
}

namespace Vantu::Keyfall {

class SessionLevelSource {
public:
    virtual ~SessionLevelSource() = default;
    // Null while the session has no level.
    virtual std::shared_ptr<LevelDataModel> SessionLevel() const = 0;
};

struct SessionLevelSlot {
    explicit SessionLevelSlot(Platform::World&) {}
    SessionLevelSource* source = nullptr;
};

}  // namespace Vantu::Keyfall
