#pragma once
// The run engine's view over the board scene's objects: progress bar, star and crown rows, timing
// feedback, song info tile, start tile and the start-waiting container. The game screen's own
// pieces (score labels and their animation, background animator, particles, the endless label, the
// stop-auto-play button, the song preview panel) are taken when the screen sets them; a headless
// run without a screen leaves them unset and they are skipped.
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/KeyfallRunView.h"

namespace Platform {
class Animator;
class GameObject;
class Label;
class ParticleEffect;
}  // namespace Platform

// The song preview panel of the game screen (setUpPanel, TogglePanel).
class SongPreviewPanelPort {
public:
    virtual ~SongPreviewPanelPort() = default;
    virtual void setUpPanel(const Vantu::Keyfall::LevelDataModel& level) = 0;
    virtual void TogglePanel(bool show) = 0;
};

class BoardRunView : public Vantu::Keyfall::KeyfallRunView {
public:
    explicit BoardRunView(const BoardSceneRefs& board) : board_(board) {}

    // The game screen's pieces.
    Platform::Label* lbScoreDisplay = nullptr;
    Platform::Label* ScoreText = nullptr;
    Platform::Animator* anmScoreDisplay = nullptr;
    Platform::Animator* bgAnimator = nullptr;
    Platform::ParticleEffect* particleBubble = nullptr;
    Platform::ParticleEffect* particleSnow = nullptr;
    Platform::GameObject* endlessLabel = nullptr;
    Platform::GameObject* btnStopAutoPlay = nullptr;
    SongPreviewPanelPort* SongPreviewPanel = nullptr;

    void ProgressReset() override;
    void ProgressUpdate(int currentClickedTiles, int maxTiles, int nextStar, int maxStar,
                        const std::array<int, 7>& starRecords) override;
    void ProgressShowStar(int count) override;
    bool IsStarViewShown() const override;
    bool IsCrownViewShown() const override;
    void ShowStarRecord(int num, bool hideInactive) override;
    void ShowCrownRecord(int num, bool hideInactive) override;
    void SetEnergeticTextShown(bool shown) override;
    void ShowEnergeticSprite(Vantu::Keyfall::TimingGrade type, int counter) override;
    void SetSongInfo(std::string_view title, int score) override;
    void SetStartLoading(bool loading) override;
    void SetUpPreviewPanel(const Vantu::Keyfall::LevelDataModel& level) override;
    void TogglePreviewPanel(bool show) override;
    void PlayScoreAnimation() override;
    void SetScoreDisplay(int value) override;
    void SetScoreText(int value) override;
    void SetBackgroundTrigger(std::string_view trigger) override;
    void SetBubbleShown(bool shown) override;
    void SetBubbleMaxParticles(int count) override;
    void SetSnowShown(bool shown) override;
    void PlaySnow() override;
    void SetEndlessLabelShown(bool shown) override;
    void SetStopAutoPlayShown(bool shown) override;
    void SetTilesContainerShown(bool shown) override;

private:
    BoardSceneRefs board_;
};
