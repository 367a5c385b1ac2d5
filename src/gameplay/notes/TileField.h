#pragma once
// What a tile or gift asks of the note field it lies on (InGameUIController implements it): the run
// engine, automatic play, where tiles hang on the board and where they wait, the field's scale, how
// far the view moved this frame, and the record of which finger holds which long tile. The tiles lie
// below the note field that makes them, so they reach it through this, in the World's slot that the
// note field fills while it lives.
#include "platform/core/Math.h"

class NoteMulti;
class TouchCover;

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Vantu::Keyfall {
class KeyfallGamePlay;
}

class TileField {
public:
    virtual ~TileField() = default;

    virtual Vantu::Keyfall::KeyfallGamePlay* Gameplay() const = 0;
    virtual bool IsAutoPlay() const = 0;
    virtual Platform::Transform* LineRoot() const = 0;  // tiles on the board
    virtual Platform::Transform* PoolRoot() const = 0;  // tiles waiting to be used
    virtual int FixStartHeight() const = 0;             // field height of a spawn position's 0
    // Field distance → camera movement: 1 on a 9:16 screen, larger on taller ones.
    virtual float Scale() const = 0;
    virtual Platform::Vector3 CacheDeltaMove() const = 0;
    virtual void CacheTouchForNote(TouchCover* touch, NoteMulti* multi) = 0;

    // The note field of `world`, or null while it has none.
    static TileField* Of(Platform::World& world);
};

// The World's slot for its note field.
struct TileFieldSlot {
    explicit TileFieldSlot(Platform::World&) {}
    TileField* field = nullptr;
};
