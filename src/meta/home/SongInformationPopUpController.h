#pragma once
// The song information popup ("SongInfoPopUp"): the song's name, its credits, a trivia line and its
// poster.
#include <string>

#include "content/tiles/SongDataModel.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class SongInformationPopUpController : public Platform::Behaviour {
public:
    Platform::Label* lbSongName = nullptr;
    Platform::Label* lbAuthor = nullptr;
    Platform::Label* lbCast = nullptr;
    Platform::Label* lbSinger = nullptr;
    Platform::Label* lbLyricist = nullptr;
    Platform::Label* lbMusicDirector = nullptr;
    Platform::Label* lbGenres = nullptr;
    Platform::Label* lbTrivia = nullptr;
    Platform::Image* imgPoster = nullptr;

    void SetUpDetails(const SongDataModel& song, const std::string& trivia);
    void ClosePopUp();
};

}  // namespace Vantu::Keyfall
