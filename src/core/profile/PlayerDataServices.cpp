/*
 * Answers the game manager's player-data calls from the profile singleton and passes cloud uploads
 * to the platform services, keeping no state of its own. A missing text goes on as an empty one,
 * for which the profile builds a new player's record.
 */
#include "core/profile/PlayerDataServices.h"

#include "core/profile/ProfileHelper.h"
#include "core/services/PlatformServices.h"

namespace Vantu::Keyfall {

using Framework::PlatformServices::PlatformServices;

bool PlayerDataServices::IsUserDataInitialized() const {
    return ProfileHelper::Instance().IsUserDataInitialized();
}
void PlayerDataServices::IncreaseDataVersion() {
    ProfileHelper::Instance().IncreaseDataVersion();
}
std::string PlayerDataServices::SerializedUserData() {
    return ProfileHelper::Instance().SerializedUserData();
}
void PlayerDataServices::DeserializeUserData(const std::optional<std::string>& text) {
    ProfileHelper::Instance().DeserializeUserData(text.value_or(""));
}
void PlayerDataServices::PushUserData(bool force) {
    ProfileHelper::Instance().PushUserData(force);
}
void PlayerDataServices::AddDiamonds(int amount) {
    // Holds the save that the diamond setter asks for until this scope closes, so the gift is
    // written even during a run, when the setter alone would put it off.
    ProfileHelper::RecordChange change;
    ProfileHelper::Instance().AddDiamonds(amount);
}
std::string PlayerDataServices::AchievementPropertiesCSV() const {
    return ProfileHelper::Instance().AchievementPropertiesCSV();
}
std::string PlayerDataServices::AchievementUnlockedAndClaimedCSV() const {
    return ProfileHelper::Instance().AchievementUnlockedAndClaimedCSV();
}
bool PlayerDataServices::HasPlatformServices() const {
    return PlatformServices::Instance() != nullptr;
}
void PlayerDataServices::SetCloudUserData(const std::string& key, const std::string& content) {
    // Without platform services the upload is dropped and the caller hears nothing.
    if (auto* services = PlatformServices::Instance()) services->SetUserData(key, content, {});
}

}  // namespace Vantu::Keyfall
