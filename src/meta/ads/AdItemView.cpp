/*
 * Turns a reward text into an amount and a kind, plays a rewarded video for it and pays the reward
 * into the player's profile. SetRewardData has to come first, since an entry without reward data
 * grants nothing. A touch renews the window if it has run out, then checks the connection and the
 * limit before asking for the video; OnAdResult counts the video and grants the reward. The count
 * and the window's start are held in the profile, so they do not depend on this object's lifetime.
 */
#include "meta/ads/AdItemView.h"

#include <charconv>
#include <cmath>

#include "core/game/StaticDataManager.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/TextKeys.h"
#include "core/profile/ProfileHelper.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "meta/navigation/PopupManager.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
void ShowPopup(PopupName popup) {
    if (auto* popups = PopupManager::Instance()) popups->ShowPopup(popup);
}
}  // namespace

void AdItemView::SetRewardData(std::string_view rewardText) {
    rewardData.clear();
    size_t start = 0;
    while (true) {
        const size_t at = rewardText.find(REWARD_SEPARATOR, start);
        // For "6`H" the first pass finds the separator at 1 and stores "6"; the second starts at
        // 2, finds none and stores the rest, "H". An empty text still stores one empty piece,
        // which RewardAmount reads as 0.
        rewardData.emplace_back(rewardText.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    useRewardData = true;
    if (lbTips) {
        const char* key = RewardsDiamonds() ? Utils::TextKeys::LB_SURPRISE_GIFT_DIAMONDS
                                            : Utils::TextKeys::LB_SURPRISE_GIFT_HEARTS;
        const std::string format = Platform::TextTable::Shared().Get(key);
        // If the translation cannot be filled in, it is shown unformatted rather than leaving the
        // tip blank.
        lbTips->SetText(
            Utils::LocalizedText::Format(format, {std::to_string(RewardAmount())}).value_or(format));
    }
}

// The setting comes from outside: a text that is no whole positive number grants nothing rather than
// failing the list.
int AdItemView::RewardAmount() const {
    if (rewardData.empty()) return 0;
    const std::string& text = rewardData[0];
    int amount = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // check is what rejects "15x". A number too large for int sets the error, and "-3" parses but
    // fails the minimum of 1.
    if (error != std::errc() || end != text.data() + text.size() || amount < 1) return 0;
    return amount;
}

bool AdItemView::RewardsDiamonds() const {
    // A text without a separator, such as "6", has no kind and counts as hearts.
    return rewardData.size() > 1 && rewardData[1] == KIND_DIAMONDS;
}

void AdItemView::ClickOnShowAd() {
    auto& profile = ProfileHelper::Instance();
    const auto now = static_cast<int>(std::floor(Platform::DeviceClock::UnixNow()));
    // A window that began after now (the device's clock was set back since) starts again from now:
    // left alone it would hold the videos away for as long as the clock went back.
    const int64_t started = profile.LasttimeRefilledSurpriseAd();
    // With a window started at 10000, a touch at 13599 is still inside it, while one at 13600 or
    // at 9000 starts a new one.
    if (static_cast<int64_t>(now) >= started + WINDOW_SECONDS || now < started) {
        // This happens before the connection check, so a touch that ends at the no-internet popup
        // still starts the hour.
        profile.SetTotalSurpriseAdsWatch(0);
        profile.SetLasttimeRefilledSurpriseAd(now);
    }
    if (!Platform::Reachability::IsReachable()) {
        ShowPopup(PopupName::noInternetPopup);
        return;
    }
    // Only a granted video raises the count, so failed or unavailable videos do not use up the
    // limit.
    if (profile.TotalSurpriseAdsWatch() >= MAX_VIDEOS_PER_WINDOW) {
        ShowPopup(PopupName::AdsOverPopup);
        return;
    }
    IronSourceMediationHelper::Instance().ShowSurpriseGiftRewardedAD(
        Guard([this](bool r) { OnAdResult(r); }));
}

void AdItemView::OnAdResult(bool result) {
    if (!result) {
        ShowPopup(PopupName::NoAdsPopup);
        return;
    }
    auto& profile = ProfileHelper::Instance();
    auto& analytics = Utils::AnalyticsHelper::Instance();
    const int amount = RewardAmount();
    // Returning here also leaves the video uncounted.
    if (amount < 1) {
        Platform::Log::Warning("The surprise gift's reward is not a whole number: nothing granted");
        return;
    }
    std::string kind;
    // The reward and the video counted in its window reach the file in one save.
    ProfileHelper::RecordChange change;
    profile.SetTotalSurpriseAdsWatch(profile.TotalSurpriseAdsWatch() + 1);
    if (RewardsDiamonds()) {
        profile.AddDiamonds(amount);
        analytics.LogDiamondIn(Utils::SourceType::RewardAd, amount, "diamond_gamelist");
        analytics.LogItemAcquired(Utils::EconomyType::Diamond, amount);
        kind = "Discs";
    } else {
        profile.AddLives(amount);
        analytics.LogHeartIn(Utils::SourceType::RewardAd, amount, "heart_gamelist");
        analytics.LogItemAcquired(Utils::EconomyType::Heart, amount);
        kind = "Hearts";
    }
    // Stored before the popup opens, because the confirmation takes its input from here. It shows
    // the heart panel for exactly "Hearts"; "Discs" falls to the diamond panel.
    StaticDataManager::generalObj = std::vector<std::string>{std::to_string(amount), kind};
    ShowPopup(PopupName::AdRewardConfirmationPopup);
}

}  // namespace Vantu::Keyfall
