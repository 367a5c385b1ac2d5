#pragma once
// The run's score over the board, as both of the window's runs show it (a person's and the simulated
// player's): built on the board's UI camera and handed to the run view, which keeps it up to date.
namespace Platform {
class Label;
}
struct BoardSceneRefs;
class BoardRunView;

namespace MuvraApp {

class ScoreLabel {
public:
    // The label shows the score tally as the results read it (the view's ScoreText).
    static Platform::Label& Build(const BoardSceneRefs& board, BoardRunView& view);
};

}  // namespace MuvraApp
