#pragma once
// A long tile: pressed like a normal tile, then held while its filled part rises with the board; it
// earns the rest of its score only when held to its end.
#include <map>
#include <string>
#include <vector>

#include "gameplay/notes/NoteSimple.h"

namespace Platform {
class Animator;
class GameObject;
}  // namespace Platform
class NoteTouchEffectManagement;
class NumericSprite;

class NoteMulti : public NoteSimple {
public:
    static constexpr float MAX_COLLIDER_ADDITIONAL_SIZE = 240;
    // Score texts by score value, made once each.
    static std::map<int, std::string>& listScoreText();

    Platform::SpriteRenderer* headSprite = nullptr;
    Platform::SpriteRenderer* tailSprite = nullptr;
    Platform::SpriteRenderer* bgSprite = nullptr;
    Platform::Animator* blinkEffect = nullptr;
    NoteTouchEffectManagement* touchKeepEffect = nullptr;
    std::vector<std::string> spriteHead;  // [0] while filling, [1] when full
    Platform::GameObject* objActive = nullptr;
    float cacheYHeight = 0;
    bool isMoveComplete = false;
    bool _isReleasedTile = false;
    bool isActiveAuto = false;
    NumericSprite* lbScoreLabel = nullptr;
    int tileIndex = 0;

    void Setup(Vantu::Keyfall::TileData* _data, Platform::Vector3 _spawnPos, int _tileIndex, int _column,
               int _height);

    void Reset() override;
    void Press(TouchCover* _touchCover) override;
    void OnKeepTouch() override {}
    void OnReleaseTouch() override;
    void EffectWhenFinish() override;
    float GetDistanceAcceptPass() override { return 700; }

    void OnShowUIWhenPress(Platform::Vector3 posTouch);
    void SetupActiveHeight();
    void IncreaseActiveHeight(float addY);
    bool IsMoveCompleted() const { return isMoveComplete; }
    void OnKeepTouchEnd();
    static const std::string& GetScoreText(int score);

protected:
    void Update() override;

private:
    void ShowBlink(bool show);
};
