/*
 * Shows one song's title, author and best score, and fetches its vinyl picture through callbacks.
 * Show refreshes the texts on every call but starts a picture load only when the storeID changes.
 * LoadVinyl and its callbacks share request_, which ties an answer to the song that asked for it,
 * and timeOutCount, which bounds the retries.
 */
#include "meta/home/NewLastPlayItem.h"

#include <algorithm>
#include <cctype>

#include "content/catalogue/LocalCatalogue.h"
#include "content/posters/VinylPostersContainer.h"
#include "economy/HighScoreManager.h"
#include "meta/home/NewSongItemView.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void NewLastPlayItem::Show(const SongDataModel& song) {
    // The comparison has to come before model is overwritten, or every song would look like the
    // same one and its picture would never load.
    const bool same = model && model->storeID == song.storeID;
    model = song;
    if (lbSongTitle) lbSongTitle->SetText(song.name);
    if (lbSongAuthor) lbSongAuthor->SetText(song.author);
    auto* scores = HighScoreManager::InstanceOrNull();
    if (lbSongHighScore)
        lbSongHighScore->SetText(
            std::to_string(scores ? scores->GetHighScore(song.storeID, ScoreType::Score) : 0));
    if (same) return;
    timeOutCount = 0;
    ++request_;
    LoadVinyl();
}

void NewLastPlayItem::LoadVinyl() {
    // A player's own song has no picture on the server: its disc takes the colour of its poster.
    if (!model || model->posterURL.empty() || LocalCatalogue::IsAbsoluteUrl(model->songURL)) {
        if (imglbSong && model) {
            imglbSong->sprite = "ui_circle";
            imglbSong->color = NewSongItemView::PosterTintOf(model->name);
        }
        if (loading) loading->SetActive(false);
        return;
    }
    if (loading) loading->SetActive(true);
    const unsigned request = request_;
    VinylPostersContainer::Instance().TryGetPoster(
        model->posterURL, Guard([this, request](const PosterImagePtr& image) {
            // An answer that arrives after Show has moved to another song carries an older number
            // and must not replace the new picture.
            if (request != request_ || !image) return;
            if (imglbSong) {
                imglbSong->sprite = image->sprite;
                imglbSong->color = Platform::Color::white();
            }
            if (loading) loading->SetActive(false);
        }),
        Guard([this, request](const std::string& message) {
            if (request != request_) return;
            std::string lower = message;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            // Counts 0, 1 and 2 allow a retry, so one song makes at most four requests. The retry
            // keeps request_, so its answer still counts.
            if (lower.find("timed out") != std::string::npos && timeOutCount < MAX_POSTER_RETRIES) {
                ++timeOutCount;
                LoadVinyl();
                return;
            }
            if (loading) loading->SetActive(false);
        }));
}

}  // namespace Vantu::Keyfall
