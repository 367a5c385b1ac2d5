#pragma once
// The run's on-screen pieces that the engine drives: progress bar, star and crown rows, timing
// feedback, song info tile, start tile, song preview panel, background, particles, score labels.
// The game screen implements it over its scene objects; a headless run without a screen passes none.
#include <array>
#include <string_view>

#include "content/tiles/LevelDataModel.h"
#include "gameplay/engine/TimingGrade.h"

namespace Vantu::Keyfall {

class KeyfallRunView {
public:
    virtual ~KeyfallRunView() = default;

    // Progress bar (ProgressBar).
    virtual void ProgressReset() = 0;
    virtual void ProgressUpdate(int currentClickedTiles, int maxTiles, int nextStar, int maxStar,
                                const std::array<int, 7>& starRecords) = 0;
    virtual void ProgressShowStar(int count) = 0;

    // Star and crown rows (RecordView.ShowNumRecord); the reset touches only the rows shown on screen.
    virtual bool IsStarViewShown() const = 0;
    virtual bool IsCrownViewShown() const = 0;
    virtual void ShowStarRecord(int num, bool hideInactive) = 0;
    virtual void ShowCrownRecord(int num, bool hideInactive) = 0;

    // Timing feedback (energeticTextObject and its EnergeticTextHelper.ShowSprite).
    virtual void SetEnergeticTextShown(bool shown) = 0;
    virtual void ShowEnergeticSprite(TimingGrade type, int counter) = 0;

    // Song info tile (InfoTile.SetSongInfo) and start tile (NoteStart.SetLoading).
    virtual void SetSongInfo(std::string_view title, int score) = 0;
    virtual void SetStartLoading(bool loading) = 0;

    // Song preview panel (setUpPanel, TogglePanel).
    virtual void SetUpPreviewPanel(const LevelDataModel& level) = 0;
    virtual void TogglePreviewPanel(bool show) = 0;

    // Score labels (lbScoreDisplay, ScoreText) and the score animation (anmScoreDisplay).
    virtual void PlayScoreAnimation() = 0;
    virtual void SetScoreDisplay(int value) = 0;
    virtual void SetScoreText(int value) = 0;

    // Background animator trigger, particles (particleBubble, particleSnow), plain objects.
    virtual void SetBackgroundTrigger(std::string_view trigger) = 0;
    virtual void SetBubbleShown(bool shown) = 0;
    virtual void SetBubbleMaxParticles(int count) = 0;
    virtual void SetSnowShown(bool shown) = 0;
    virtual void PlaySnow() = 0;
    virtual void SetEndlessLabelShown(bool shown) = 0;
    virtual void SetStopAutoPlayShown(bool shown) = 0;
    virtual void SetTilesContainerShown(bool shown) = 0;
};

}  // namespace Vantu::Keyfall
