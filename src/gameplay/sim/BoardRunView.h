#pragma once
// The run view over the board's own display: progress bar, star and crown rows, timing feedback, song
// info tile, start tile and the waiting container. The game screen's other pieces (score labels,
// background, particles, preview panel, buttons) are not on the board; their last values are kept
// here so a headless run can report them.
#include <string>

#include "gameplay/engine/KeyfallRunView.h"

class EnergeticTextHelper;
class NoteStart;
namespace Platform {
class GameObject;
}
namespace Vantu::Keyfall {
class InfoTile;
class ProgressBar;
class RecordView;

class BoardRunView : public KeyfallRunView {
public:
    ProgressBar* progressBar = nullptr;
    RecordView* recordviewStars = nullptr;
    RecordView* recordviewCrowns = nullptr;
    EnergeticTextHelper* energeticText = nullptr;
    InfoTile* infoTile = nullptr;
    NoteStart* noteStart = nullptr;
    Platform::GameObject* tilesContainer = nullptr;

    int scoreDisplay = 0;
    int scoreText = 0;
    std::string backgroundTrigger;
    bool bubbleShown = false, snowShown = false, endlessLabelShown = false, stopAutoPlayShown = false;
    int bubbleMaxParticles = 0;

    void ProgressReset() override;
    void ProgressUpdate(int currentClickedTiles, int maxTiles, int nextStar, int maxStar,
                        const std::array<int, 7>& starRecords) override;
    void ProgressShowStar(int count) override;
    bool IsStarViewShown() const override;
    bool IsCrownViewShown() const override;
    void ShowStarRecord(int num, bool hideInactive) override;
    void ShowCrownRecord(int num, bool hideInactive) override;
    void SetEnergeticTextShown(bool shown) override;
    void ShowEnergeticSprite(TimingGrade type, int counter) override;
    void SetSongInfo(std::string_view title, int score) override;
    void SetStartLoading(bool loading) override;
    void SetUpPreviewPanel(const LevelDataModel&) override {}
    void TogglePreviewPanel(bool) override {}
    void PlayScoreAnimation() override {}
    void SetScoreDisplay(int value) override { scoreDisplay = value; }
    void SetScoreText(int value) override { scoreText = value; }
    void SetBackgroundTrigger(std::string_view trigger) override { backgroundTrigger = trigger; }
    void SetBubbleShown(bool shown) override { bubbleShown = shown; }
    void SetBubbleMaxParticles(int count) override { bubbleMaxParticles = count; }
    void SetSnowShown(bool shown) override { snowShown = shown; }
    void PlaySnow() override {}
    void SetEndlessLabelShown(bool shown) override { endlessLabelShown = shown; }
    void SetStopAutoPlayShown(bool shown) override { stopAutoPlayShown = shown; }
    void SetTilesContainerShown(bool shown) override;
};

}  // namespace Vantu::Keyfall
