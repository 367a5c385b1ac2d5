/*
 * Fills the card's labels from one result, skipping those the scene left unset, and splits the
 * combined tally into stars and crowns.
 */
#include "reporting/sharing/NewScoreCard.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void NewScoreCard::SetScoreCard(const std::string& song, int score, int starCount, bool isHighScore) {
    if (newBestMarker) newBestMarker->SetActive(isHighScore);
    if (scoreText) scoreText->SetText(std::to_string(score));
    if (songName) songName->SetText(song);
    std::string stars, crowns;
    // A tally of 5 shows 3 stars and 2 crowns; 3 shows 3 and 0.
    if (starCount > 3) {
        crowns = std::to_string(starCount - 3);
        stars = "3";
    } else {
        crowns = "0";
        stars = std::to_string(starCount);
    }
    if (starsText) starsText->SetText(stars);
    if (crownsText) crownsText->SetText(crowns);
}

}  // namespace Vantu::Keyfall
