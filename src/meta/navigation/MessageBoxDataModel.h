#pragma once
// What the message box shows and does: the message, a yes and a no button (an empty caption hides
// the button) and what each runs before the box closes. The constructors set the style: with both
// buttons YES_NO, with one (or none) OK.
#include <functional>
#include <string>
#include <utility>

namespace Vantu::Keyfall {

enum class PopUpStyle : int32_t { NONE = 0, YES_NO = 1, OK = 2 };

class MessageBoxDataModel {
public:
    MessageBoxDataModel() = default;
    MessageBoxDataModel(std::string msg, std::string yes, std::function<void()> onYes, std::string no,
                        std::function<void()> onNo)
        : message(std::move(msg)),
          messageYes(std::move(yes)),
          OnYesButtonClicked(std::move(onYes)),
          messageNo(std::move(no)),
          OnNoButtonClicked(std::move(onNo)),
          style(PopUpStyle::YES_NO) {}
    MessageBoxDataModel(std::string msg, std::function<void()> onYes)
        : message(std::move(msg)), OnYesButtonClicked(std::move(onYes)) {}
    MessageBoxDataModel(std::string msg, std::string yes, std::function<void()> onYes)
        : message(std::move(msg)), messageYes(std::move(yes)), OnYesButtonClicked(std::move(onYes)) {}

    std::string message;
    std::string messageYes;
    std::function<void()> OnYesButtonClicked;
    std::string messageNo;
    std::function<void()> OnNoButtonClicked;
    std::string p1, p2;            // reserved
    std::function<void()> action;  // reserved
    PopUpStyle style = PopUpStyle::OK;
};

}  // namespace Vantu::Keyfall
