#include "meta/account/DataChooserController.h"

#include "core/events/MessageBus.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/profile/UserDataManager.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"

namespace Vantu::Keyfall {

using Platform::Log;

namespace {
bool Copy(size_t index, UserDataModel& out) {
    auto& objs = StaticDataManager::generalObjs;
    if (index >= objs.size()) return false;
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
        for (const auto& song : cloud_.listBoughtSongs) {
            auto& bar = unlockedSongsContainer->AddChild("UnlockedSongsBar");
            auto& label = bar.AddComponent<Platform::Label>();
            if (font) {
                label.font = font->font;
                label.fontSize = font->fontSize;
                label.color = font->color;
            }
            label.SetText(song);
            bar.transform().SetLocalPosition({0, -SONG_ROW_HEIGHT * static_cast<float>(row++), 0});
            if (background) background->size.y += SONG_ROW_HEIGHT;
            Log::Info(song + " making song bar");
        }
    }
    ProfileHelper::Instance().SetRawUserData(cloud_);
    StaticDataManager::DataUploadBlock = true;
}

void DataChooserController::onSelectDataClick(int no) {
    auto& profile = ProfileHelper::Instance();
    if (shown_) {
        UserDataModel chosen = no == 2 ? device_ : cloud_;
        UserDataManager::MergeGrowingFields(chosen, no == 2 ? cloud_ : device_);
        profile.SetRawUserData(chosen);
        if (no == 1 || no == 2) Log::Info("selected user data " + profile.SerializedUserData());
    }
    profile.SaveLocalUserData();
    profile.CompleteInitialization(true);
    Utils::MessageBus::Annouce(Utils::Message(Utils::MessageBusType::LifeChanged));
    Utils::MessageBus::Annouce(Utils::Message(Utils::MessageBusType::DiamondChanged));
    StaticDataManager::DataUploadBlock = false;
    if (auto* screens = ProfileHelper::screens()) screens->CloseTopPopup();
}

}  // namespace Vantu::Keyfall
