#pragma once
// The daily reward popup: the seven days of the cycle with today's offer. Set up with the offer text
// (date, "_", index): days before today are drawn claimed, today with its claim button, the rest to
// come. The rewards come from the configuration's lists, or the defaults when a list is missing or
// empty. Closing without claiming keeps nothing, so the same day is offered at the next start.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scenes/SceneController.h"

namespace Vantu::Keyfall {

class DailyRewardItemView;
class GameConfigModel;

class DailyRewardPopUp : public Platform::SceneController {
public:
    static constexpr int DAYS = 7;
    static constexpr std::array<int32_t, DAYS> DEFAULT_DIAMONDS{5, 7, 9, 0, 5, 7, 10};
    static constexpr std::array<int32_t, DAYS> DEFAULT_LIVES{0, 0, 0, 3, 2, 3, 5};
    static constexpr const char* CHANGED_LOG = "He Changed";

    std::vector<DailyRewardItemView*> listDailyItem;
    int32_t dayIndex = 0;
    std::string stringDateAndIndex;

    // Shows the template popup "DailyRewardPopUp" set up with the offer. False when no such popup could
    // be shown.
    static bool Show(const std::string& offer);

    // Takes the offer to show (a text, also as the data it is opened with); an index past the last day
    // is shown as the first. The achievement service hears that the daily tag starts again.
    void OnSet(const Platform::SceneData& data) override;
    void OnSet(const std::string& offer);
    void InitUI();
    void ClosePopUp();

    // The configured list for the rewards (a negative amount reads as none), or the defaults when it
    // is missing or empty.
    static std::vector<int32_t> DiamondRewards(const GameConfigModel* config);
    static std::vector<int32_t> LifeRewards(const GameConfigModel* config);
};

}  // namespace Vantu::Keyfall
