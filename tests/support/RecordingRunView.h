/*
 * Keeps the engine's orders to the screen as lines of text and draws nothing. The overrides that
 * return nothing pass a label and their numbers to the private Note, which joins them and appends
 * the result to calls. The two queries work the other way: they answer from public flags that a
 * test can set, and leave no line. Nothing here empties calls, so a test interested in a later
 * stretch clears the list itself.
 */
#pragma once
// A run view that writes down every call the engine makes, in order, as short texts
// ("ShowStarRecord 0 1"), so a test can check what the screen was told and when.
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/engine/KeyfallRunView.h"

namespace MuvraTest {

class RecordingRunView : public Vantu::Keyfall::KeyfallRunView {
public:
    std::vector<std::string> calls;
    bool starViewShown = true;
    bool crownViewShown = true;

    void ProgressReset() override { Note("ProgressReset"); }
    // Keeps the first and third numbers and drops the rest, so current 3 and next 10 read
    // "ProgressUpdate 3 10".
    void ProgressUpdate(int current, int, int next, int, const std::array<int, 7>&) override {
        Note("ProgressUpdate", current, next);
    }
    void ProgressShowStar(int count) override { Note("ProgressShowStar", count); }
    bool IsStarViewShown() const override { return starViewShown; }
    bool IsCrownViewShown() const override { return crownViewShown; }
    void ShowStarRecord(int num, bool hide) override { Note("ShowStarRecord", num, hide); }
    void ShowCrownRecord(int num, bool hide) override { Note("ShowCrownRecord", num, hide); }
    void SetEnergeticTextShown(bool shown) override { Note("EnergeticText", shown); }
    // The grade is written as its enum number, so reordering TimingGrade changes the texts a test
    // must expect.
    void ShowEnergeticSprite(Vantu::Keyfall::TimingGrade type, int counter) override {
        Note("ShowEnergeticSprite", static_cast<int>(type), counter);
    }
    void SetSongInfo(std::string_view title, int score) override {
        Note("SetSongInfo " + std::string(title), score);
    }
    void SetStartLoading(bool loading) override { Note("StartLoading", loading); }
    void SetUpPreviewPanel(const Vantu::Keyfall::LevelDataModel&) override { Note("SetUpPreviewPanel"); }
    void TogglePreviewPanel(bool show) override { Note("TogglePreviewPanel", show); }
    void PlayScoreAnimation() override { Note("PlayScoreAnimation"); }
    void SetScoreDisplay(int value) override { Note("ScoreDisplay", value); }
    void SetScoreText(int value) override { Note("ScoreText", value); }
    void SetBackgroundTrigger(std::string_view trigger) override { Note("Trigger " + std::string(trigger)); }
    void SetBubbleShown(bool shown) override { Note("Bubble", shown); }
    void SetBubbleMaxParticles(int count) override { Note("BubbleMax", count); }
    void SetSnowShown(bool shown) override { Note("Snow", shown); }
    void PlaySnow() override { Note("PlaySnow"); }
    void SetEndlessLabelShown(bool shown) override { Note("Endless", shown); }
    void SetStopAutoPlayShown(bool shown) override { Note("StopAutoPlay", shown); }
    void SetTilesContainerShown(bool shown) override { Note("TilesContainer", shown); }

private:
    // The fold adds a space and a number per argument, left to right, with bools as 0 or 1; with
    // no arguments the label stays as it is.
    template <class... Ints>
    void Note(std::string name, Ints... values) {
        ((name += ' ', name += std::to_string(static_cast<int>(values))), ...);
        calls.push_back(std::move(name));
    }
};

}  // namespace MuvraTest
