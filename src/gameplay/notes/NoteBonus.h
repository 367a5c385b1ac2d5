#pragma once
// The diamond tile that rides beside a tile. A touch on it is neither a hit nor a wrong touch.
#include "gameplay/engine/BonusType.h"
#include "gameplay/notes/NoteSimple.h"

namespace Vantu::Keyfall {

class NoteBonus : public NoteSimple {
public:
    BonusType bonusType = BonusType::Diamond;
    Platform::Transform* objMove = nullptr;

    void Press(TouchCover*) override {}
};

}  // namespace Vantu::Keyfall
