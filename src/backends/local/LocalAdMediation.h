#pragma once
// The advertisement mediation service on one machine: no network, no account, but the game sees what a
// real service does. A shown video is a full-screen panel over everything (LocalAdPanel) that plays for
// a few seconds with its countdown and a close button; the events come on later frames in the order a
// service raises them:
//
//   rewarded video:  opened, availability false, started ... ended, rewarded, closed, availability true
//                    (closed early: opened, availability false, started, closed, availability true)
//   interstitial:    opened, show succeeded ... [clicked], closed; loading raises ready
//
// Tests, scripts and the MUVRA_ADS variable ("available", "unavailable", "fail") choose how it behaves:
// unavailable has nothing to show (no video available, the interstitial fails to load); fail offers
// videos that then fail to show.
#include <memory>
#include <set>
#include <string>

#include "backends/local/FrameAnswers.h"
#include "platform/services/AdMediation.h"

namespace Platform {

class LocalAdPanel;

class LocalAdMediation : public AdMediation {
public:
    enum class Mode { Available, Unavailable, FailToShow };
    static constexpr const char* MODE_VARIABLE = "MUVRA_ADS";
    static constexpr int NO_ADS_CODE = 509;
    static constexpr int SHOW_FAILED_CODE = 520;

    explicit LocalAdMediation(World& world);
    ~LocalAdMediation() override;

    // "available", "unavailable" or "fail"; false (nothing changed) for another text.
    static bool ParseMode(std::string_view text, Mode& mode);
    // The mode MUVRA_ADS names; Available when unset or unknown.
    static Mode ModeFromEnvironment();

    void SetMode(Mode mode);
    Mode mode() const { return mode_; }
    // How long a video plays before it counts as watched, and an interstitial before it closes itself.
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
    // After a video has played to its end the panel closes by itself this much later (as a player
    // closing it would); its close button works at any time.
    float closeAfterEndSeconds = 1.5f;

    void Init(const std::string& appKey, const std::string& adUnit) override;
    void SetAdaptersDebug(bool enabled) override { adaptersDebug_ = enabled; }
    void ValidateIntegration() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadRewardedVideo(const std::string& instanceId) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placementName) override;
    void OnApplicationPause(bool paused) override;

    // What a test reads.
    bool showing() const { return panel_ != nullptr; }
    LocalAdPanel* panel() const { return panel_; }
    const std::string& appKey() const { return appKey_; }
    bool unitStarted(const std::string& unit) const { return units_.count(unit) > 0; }
    bool adaptersDebug() const { return adaptersDebug_; }
    bool paused() const { return paused_; }
    int shownCount() const { return shown_; }

private:
    friend class LocalAdPanel;
    // From the panel.
    void OnPanelFinished(bool rewarded);
    void OnPanelClosed();
    void OnPanelClicked();

    void Open(bool rewarded, const std::string& placement);

    World& world_;
    FrameAnswers answers_;
    Mode mode_ = Mode::Available;
    std::string appKey_;
    std::set<std::string> units_;
    std::set<std::string> loadedVideos_;
    bool adaptersDebug_ = false;
    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool showRequested_ = false;  // a show asked this frame, its panel opens on the next
    bool paused_ = false;
    int shown_ = 0;
    LocalAdPanel* panel_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
