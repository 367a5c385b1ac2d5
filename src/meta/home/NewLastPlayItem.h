#pragma once
// The home page's last-played entry: the song played last (this session, else the one remembered from
// before) with its title, composer, best score and vinyl picture, and a replay button.
#include <optional>

#include "content/tiles/SongDataModel.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewLastPlayItem : public Platform::Behaviour {
public:
    static constexpr int MAX_POSTER_RETRIES = 3;

    Platform::Label* lbSongTitle = nullptr;
    Platform::Label* lbSongAuthor = nullptr;
    Platform::Label* lbSongHighScore = nullptr;
    Platform::Image* imglbSong = nullptr;
    Platform::GameObject* loading = nullptr;
    std::optional<SongDataModel> model;
    int timeOutCount = 0;

    void Show(const SongDataModel& song);

private:
    void LoadVinyl();
    unsigned request_ = 0;
};

}  // namespace Vantu::Keyfall
