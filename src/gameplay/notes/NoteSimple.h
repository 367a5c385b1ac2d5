#pragma once
// A normal tile on the board: judges its own touch, plays its notes, counts itself and reports to the
// run engine. The base of the long tile, the start tile and the diamond tile.
#include "gameplay/ports/GameplayEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class SpriteRenderer;
class BoxCollider2D;
class Transform;
}  // namespace Platform
namespace Vantu::Keyfall {
class TileData;
class KeyfallGamePlay;
}  // namespace Vantu::Keyfall
class TouchCover;
struct TileField;

class NoteSimple : public Platform::Behaviour {
public:
    static constexpr float BASE_COLLIDER_WIDTH = 322;
    static constexpr float BASE_COLLIDER_HEIGHT = 480;
    static constexpr float MAX_COLLIDER_EXPAND = 1.2f;

    // Raised after every timing judgement.
    static inline GameplayPorts::GameplayEvent OnTileTouch;

    Platform::SpriteRenderer* sprite = nullptr;
    bool isLongNote = false;
    bool isBonus = false;
    Platform::Transform* poolRoot = nullptr;
    Vantu::Keyfall::TileData* data = nullptr;
    int indexColumn = 0;
    int height = 480;
    bool isClickable = true;
    TouchCover* touchCover = nullptr;
    bool isFinish = false;
    Platform::BoxCollider2D* box = nullptr;
    Platform::Vector2 colliderOffset{136, 240};
    Platform::Transform* tf = nullptr;
    int tileIndex = 0;
    bool isSyncToServer = false;

    void Setup(Vantu::Keyfall::TileData* _data, Platform::Vector3 _spawnPos, int _tileIndex, int _column,
               int _height);
    void SetupInPool(Platform::Transform* _rootPool);
    // The note field the tile lies on and the run it counts for, handed over by the field that makes
    // the tile (and again whenever the field is given another run): the tile asks no one for them.
    void Attach(TileField* _field, Vantu::Keyfall::KeyfallGamePlay* _engine);

    virtual void Reset();
    virtual void Press(TouchCover* _touchCover);
    virtual void OnKeepTouch() {}
    virtual void OnReleaseTouch() {}
    virtual void EffectWhenFinish();
    virtual float GetDistanceAcceptPass();

    bool IsClickable() const { return isClickable; }
    void ResetClickable() { isClickable = true; }
    bool GetFinish() const { return isFinish; }

    void ShowUIWhenPress(Platform::Vector3 posTouch);
    float GetTopHeightForPass();
    float GetTopHeightForReset();
    // World units per field unit where the tile stands: the board's scale, whatever the screen's shape.
    // Every distance a tile judges by is a field distance times this, so that a run is judged the same
    // on every screen.
    float BoardScale();

protected:
    void Awake() override;
    Platform::Transform& Tf();
    Platform::BoxCollider2D* Box();
    // Sizes the touch area by the engine's speed ratio; `baseHeight` and `extraBase` differ by tile kind.
    void SizeTouchArea(float baseHeight, float extraBase);
    // Hands the tile's notes to the note player (no audible effect of its own).
    void PlayNotes();
    // The grade of a touch `y` above the tile (in field units, offset by 160) to the engine.
    void UpdateSyncLine(float y);
    Vantu::Keyfall::KeyfallGamePlay* Engine() const { return engine_; }
    bool AutoPlaying() const;

    TileField* field_ = nullptr;
    Vantu::Keyfall::KeyfallGamePlay* engine_ = nullptr;
};
