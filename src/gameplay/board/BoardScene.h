#pragma once
// The board of a run: field camera, the board root scaled to the view's width, row markers, the note
// layer and the pool, the tile templates, the start tile, the progress display and the UI camera.
// BoardScene::Build makes the whole tree in a World and hands the references to the note field and
// the run engine; the game screen and the headless simulator start from what it returns.
#include <vector>

#include "gameplay/engine/BoardGeometry.h"
#include "platform/core/Math.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
class World;
}  // namespace Platform
namespace Vantu::Keyfall {
class KeyfallGamePlay;
class ProgressBar;
class RecordView;
class InfoTile;
}  // namespace Vantu::Keyfall
class InGameUIController;
class NoteStart;
class EnergeticTextHelper;
class SetLongTileTouchBar;

struct BoardSceneRefs {
    Platform::GameObject* root = nullptr;  // "Board": everything below is its
    Platform::Camera* fieldCamera = nullptr;
    Platform::Camera* uiCamera = nullptr;
    Platform::Transform* tileScaling = nullptr;
    Platform::Transform* lineRoot = nullptr;
    Platform::Transform* poolRoot = nullptr;
    Platform::Transform* bottomRightLocation = nullptr;
    std::vector<Platform::Transform*> tileMarkArray;
    InGameUIController* noteField = nullptr;
    Vantu::Keyfall::KeyfallGamePlay* gameplay = nullptr;
    NoteStart* noteStart = nullptr;
    Platform::GameObject* tilesContainer = nullptr;
    Vantu::Keyfall::InfoTile* infoTile = nullptr;
    Vantu::Keyfall::ProgressBar* progressBar = nullptr;
    Vantu::Keyfall::RecordView* recordviewStars = nullptr;
    Vantu::Keyfall::RecordView* recordviewCrowns = nullptr;
    EnergeticTextHelper* energeticText = nullptr;
    SetLongTileTouchBar* touchBar = nullptr;
};

class BoardScene {
public:
    // Orthographic view height of the field camera in world units (1108 × 16 ÷ 9).
    static constexpr float FIELD_VIEW_HEIGHT = Vantu::Keyfall::BoardGeometry::kViewHeight;
    // Width of the view on a 9:16 screen, to which the board is laid out.
    static constexpr float FIELD_VIEW_WIDTH_169 = Vantu::Keyfall::BoardGeometry::kViewWidth169;
    static constexpr int TILE_LAYER = 11;
    static constexpr int NEUTRAL_LAYER = 12;
    static constexpr int UI_LAYER = 5;

    // Builds the board for the World's screen size. The engine's note field and row markers are set;
    // its view and services are the game screen's to give.
    static BoardSceneRefs Build(Platform::World& world);
};
