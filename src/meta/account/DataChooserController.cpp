/*
 * Shows two stored copies of the player's data side by side and puts the chosen one, merged with
 * the other, into the profile. OnEnable loads both copies, fills the labels, adds a row for each
 * song bought in the cloud copy, makes that copy the profile's data for the time being and raises
 * DataUploadBlock. onSelectDataClick installs the choice, saves it, finishes the profile's
 * initialization, announces the changes and lowers the flag again. shown_ links the two: without
 * both copies, a click installs nothing but still runs the closing steps.
 */
#include "meta/account/DataChooserController.h"

#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/profile/UserDataManager.h"
#include "events/MessageBus.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vantu::Keyfall {

using Platform::Log;

namespace {
bool Copy(size_t index, UserDataModel& out) {
    auto& objs = StaticDataManager::generalObjs;
    if (index >= objs.size()) return false;
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // entry counts as a missing one.
    if (auto* record = std::any_cast<UserDataModel>(&objs[index])) {
        out = *record;
        return true;
    }
    return false;
}
void Show(Platform::Label* label, int value) {
    if (label) label->SetText(std::to_string(value));
}
}  // namespace

void DataChooserController::OnEnable() {
    if (!Copy(0, cloud_) || !Copy(1, device_)) {
        Log::Error("The data chooser opened without the two copies of the player's data");
        shown_ = false;
        return;
    }
    shown_ = true;
    Show(LStars, cloud_.stars);
    Show(LDisks, cloud_.diamond);
    Show(LCrown, cloud_.crowns);
    Show(SStars, device_.stars);
    Show(SDisks, device_.diamond);
    Show(SCrown, device_.crowns);
    if (unlockedSongsContainer) {
        auto* font = UnlockedSongsBar ? UnlockedSongsBar->GetComponent<Platform::Label>() : nullptr;
        auto* background = unlockedSongsContainer->GetComponent<Platform::Image>();
        int row = 0;
        // In a laid-out popup the rows hang from the container's top, below the template's place,
        // and the container's rectangle grows with them (its image follows the rectangle).
        auto* box = unlockedSongsContainer->GetComponent<Platform::RectTransform>();
        auto* templateBox =
            UnlockedSongsBar ? UnlockedSongsBar->GetComponent<Platform::RectTransform>() : nullptr;
        // Anchored y runs downward as negative, hence the sign change: a template at y = -40 gives
        // 40, and the rows land at -40, -90 and -140. Without a template the first row starts at
        // the top.
        float firstRowTop = templateBox ? -templateBox->anchoredPosition.y : 0;
        for (const auto& song : cloud_.listBoughtSongs) {
            auto& bar = unlockedSongsContainer->AddChild("UnlockedSongsBar");
            bar.SetLayer(unlockedSongsContainer->layer());  // drawn by the camera that draws the popup
            float top = SONG_ROW_HEIGHT * static_cast<float>(row++);
            if (box) {
                auto& rect = bar.AddComponent<Platform::RectTransform>();
                rect.Anchored(Platform::Anchor::TopStretch, {0, -(firstRowTop + top)})
                    .Height(SONG_ROW_HEIGHT);
                // Set after Anchored, which was given x = 0.
                if (templateBox) {  // the template's side margins
                    rect.sizeDelta.x = templateBox->sizeDelta.x;
                    rect.anchoredPosition.x = templateBox->anchoredPosition.x;
                }
            }
            auto& label = bar.AddComponent<Platform::Label>();
            if (font) {
                label.font = font->font;
                label.fontSize = font->fontSize;
                label.color = font->color;
                label.alignment = font->alignment;
                label.minFontSize = font->minFontSize;
            }
            label.SetText(song);
            if (!box) bar.transform().SetLocalPosition({0, -top, 0});
            if (box) box->sizeDelta.y += SONG_ROW_HEIGHT;
            if (background) background->size.y += SONG_ROW_HEIGHT;
            Log::Info(song + " making song bar");
        }
    }
    // The cloud copy is in place before any click, so the profile already holds it while the popup
    // waits.
    ProfileHelper::Instance().SetRawUserData(cloud_);
    StaticDataManager::DataUploadBlock = true;
}

void DataChooserController::onSelectDataClick(int no) {
    auto& profile = ProfileHelper::Instance();
    if (shown_) {
        // The merge works on a copy, leaving the loaded record it came from as it was. For 2 the
        // device copy is the base and the cloud copy is merged in; for other values the roles
        // swap.
        UserDataModel chosen = no == 2 ? device_ : cloud_;
        UserDataManager::MergeGrowingFields(chosen, no == 2 ? cloud_ : device_);
        profile.SetRawUserData(chosen);
        if (no == 1 || no == 2) Log::Info("selected user data " + profile.SerializedUserData());
    }
    // Saving comes after the merged record is installed, so that record is what gets stored; when
    // the copies were not found, the profile is saved as it stands.
    profile.SaveLocalUserData();
    profile.CompleteInitialization(true);
    Utils::MessageBus::Annouce(Utils::Message(Utils::MessageBusType::LifeChanged));
    Utils::MessageBus::Annouce(Utils::Message(Utils::MessageBusType::DiamondChanged));
    StaticDataManager::DataUploadBlock = false;
    if (auto* screens = ProfileHelper::screens()) screens->CloseTopPopup();
}

}  // namespace Vantu::Keyfall
