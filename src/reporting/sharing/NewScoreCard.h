#pragma once
// The score card of a shared result: the song's name, the score, the stars and crowns earned and a
// marker for a new best score. The scene sets its labels and markers; the start and end markers lie on
// the card's lower edge, at its left and right, and give the rectangle that is captured.
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
class Transform;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewScoreCard : public Platform::Behaviour {
public:
    // starCount counts stars and crowns together (0-6): past three the rest are crowns.
    void SetScoreCard(const std::string& song, int score, int starCount, bool isHighScore);

    Platform::Label* songName = nullptr;
    Platform::Label* scoreText = nullptr;
    Platform::Label* starsText = nullptr;
    Platform::Label* crownsText = nullptr;
    Platform::GameObject* newBestMarker = nullptr;

    Platform::Transform* cardStartPos = nullptr;
    Platform::Transform* cardEndPos = nullptr;
    Platform::Transform* CardTopPos = nullptr;
    Platform::GameObject* card = nullptr;
};

}  // namespace Vantu::Keyfall
