#pragma once
// The song information popup ("SongInfoPopUp"): the song's name, its poster, the player's record on
// it (best score, stars, crowns), its credits and a trivia line. The panel is as tall as what the
// song has to show.
#include <string>

#include "content/tiles/SongDataModel.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Image;
class Label;
class RectTransform;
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
    Platform::Label* lbBestScore = nullptr;
    Platform::Label* lbStars = nullptr;
    Platform::Label* lbCrowns = nullptr;
    // The panel, sized to the credit lines shown: its height without any, and a line's height.
    Platform::RectTransform* panel = nullptr;
    Platform::RectTransform* panelShadow = nullptr;
    Platform::RectTransform* credits = nullptr;  // the credit lines' column, as tall as its lines
    float heightWithoutCredits = 0;
    float creditHeight = 0;

    void SetUpDetails(const SongDataModel& song, const std::string& trivia);
    void ClosePopUp();

private:
    void ShowRecord(const SongDataModel& song);
    void FitPanel();
};

}  // namespace Vantu::Keyfall
