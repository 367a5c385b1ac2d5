#pragma once
// What the start-up pipeline shows on the first screen. The splash screen's controller implements it;
// the pipeline never lays anything out itself.
#include <string>

namespace Vantu::Keyfall {

class StartupScreen {
public:
    virtual ~StartupScreen() = default;
    virtual void Initialize() = 0;
    virtual void ShowLoading(bool state) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void HideMessage() = 0;
    virtual void ShowRetryButton() = 0;
    virtual void HideRetryButton() = 0;
    virtual void EnterGame() = 0;
    // The share of the steps done, 0..1.
    virtual void UpdateLoadProgress(float p) = 0;
    virtual void ShowLanguageOptions(const std::string& defaultLanguage) = 0;
    // No version record could be had (no network on the very first launch): the no-internet popup,
    // whose retry starts the version step again.
    virtual void ShowNoInternet() = 0;
};

}  // namespace Vantu::Keyfall
