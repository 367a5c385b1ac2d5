/*
 * Fills the song popup from one song record and sizes the panel to the credits that song has.
 * SetUpDetails is the entry: it writes the labels, then the player's record, then the layout, and
 * asks for the poster last. The layout step reads which credit labels are active, so it depends on
 * the label step having run for the same song. The poster arrives through a callback, apart from
 * the rest.
 */
#include "meta/home/SongInformationPopUpController.h"

#include "economy/HighScoreManager.h"
#include "platform/ui/RectTransform.h"

#include "content/posters/PostersContainer.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void SongInformationPopUpController::SetUpDetails(const SongDataModel& song, const std::string& trivia) {
    // A credit the catalogue does not have leaves its line out rather than showing a bare caption.
    auto set = [](Platform::Label* label, const char* caption, const std::string& value) {
        if (!label) return;
        label->SetText(caption + value);
        // Every call sets the active flag both ways, so a line hidden for one song comes back for
        // the next song that has the value.
        label->gameObject().SetActive(!value.empty());
    };
    if (lbSongName) lbSongName->SetText(song.name);
    set(lbAuthor, "", song.author);
    set(lbCast, "Cast: ", song.Actors);
    set(lbSinger, "Singer: ", song.singerNames);
    set(lbLyricist, "Lyricist: ", song.lyricist);
    set(lbMusicDirector, "Music Director: ", song.musicDirector);
    set(lbGenres, "Genres: ", song.Genre);
    set(lbTrivia, "FUN TRIVIA: ", trivia);
    ShowRecord(song);
    // Has to follow the credit lines above, because it counts the labels they left active.
    FitPanel();
    if (song.posterURL.empty()) return;
    // A poster that cannot be had leaves the picture as it is.
    PostersContainer::Instance().TryGetPoster(song.posterURL, Guard([this](const PosterImagePtr& image) {
                                                  if (imgPoster && image) {
                                                      imgPoster->sprite = image->sprite;
                                                      imgPoster->color = Platform::Color::white();
                                                  }
                                              }),
                                              nullptr);
}

void SongInformationPopUpController::ShowRecord(const SongDataModel& song) {
    auto* scores = HighScoreManager::InstanceOrNull();
    // Without a score manager each record reads as 0, so the labels show "0" and "0/3" instead of
    // keeping old text.
    auto best = [&](ScoreType type) { return scores ? scores->GetHighScore(song.storeID, type) : 0; };
    if (lbBestScore) lbBestScore->SetText(std::to_string(best(ScoreType::Score)));
    if (lbStars) lbStars->SetText(std::to_string(best(ScoreType::Star)) + "/3");
    if (lbCrowns) lbCrowns->SetText(std::to_string(best(ScoreType::Crown)) + "/3");
}

// Adds one creditHeight for each active credit label. With heightWithoutCredits 300 and
// creditHeight 40, three lines give a panel of 420 and a credits column of 120. The author line is
// not counted, so its height belongs to the base height.
void SongInformationPopUpController::FitPanel() {
    if (!panel || heightWithoutCredits <= 0) return;
    int shown = 0;
    for (auto* label : {lbCast, lbSinger, lbLyricist, lbMusicDirector, lbGenres, lbTrivia})
        shown += label && label->gameObject().activeSelf();
    // Taken before the panel is resized: the shadow grows or shrinks by the panel's change and so
    // keeps its own margin. A panel going from 420 to 500 adds 80 to the shadow.
    const float before = panel->sizeDelta.y;
    panel->Height(heightWithoutCredits + static_cast<float>(shown) * creditHeight);
    if (credits) credits->Height(static_cast<float>(shown) * creditHeight);
    if (panelShadow) panelShadow->Height(panelShadow->sizeDelta.y + panel->sizeDelta.y - before);
}

void SongInformationPopUpController::ClosePopUp() {
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

}  // namespace Vantu::Keyfall
