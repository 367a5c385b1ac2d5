#pragma once
// The start tile: touching it starts the run. It shows a loading look while the board settles.
#include "gameplay/notes/NoteSimple.h"

namespace Platform {
class GameObject;
}

class NoteStart : public NoteSimple {
public:
    Platform::GameObject* textStart = nullptr;
    Platform::GameObject* loadingAnimation = nullptr;

    void Press(TouchCover* touch) override;
    void ResetForNewGame();
    void SetLoading(bool show);
};
