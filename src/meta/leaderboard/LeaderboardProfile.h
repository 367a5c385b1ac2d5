#pragma once
// One row of the leaderboard: name, place, stars, crowns and total score, with the place's looks. The
// first places (as many as there are badges, normally three) wear a badge; the rows' backgrounds go
// round the three backgrounds; the first three rows get their own frame; the player's picture is
// downloaded when the row has an address for it.
#include <vector>

#include "meta/leaderboard/Profile.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class ProfilePictureDownloader;

class LeaderboardProfile : public Platform::Behaviour {
public:
    Platform::Label* profileName = nullptr;
    Platform::Label* rank = nullptr;
    Platform::Label* profileLevel = nullptr;
    Platform::Label* starScore = nullptr;
    Platform::Label* crownScore = nullptr;
    Platform::Label* totalScore = nullptr;
    Platform::Image* profileImage = nullptr;
    Platform::Image* profileBg = nullptr;
    Platform::Image* profileFrame = nullptr;
    Platform::Image* badge = nullptr;
    std::vector<Platform::Sprite> badges;
    std::vector<Platform::Sprite> bg;
    std::vector<Platform::Sprite> frames;
    ProfilePictureDownloader* pictureDownloader = nullptr;

    void SetProfile(const Profile& profile);
    const Profile& profile() const { return profile_; }

private:
    Profile profile_;
};

}  // namespace Vantu::Keyfall
