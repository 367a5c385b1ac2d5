#pragma once
// What the general popup asks of the continue offer under it (the object tagged "ContinuePopup"):
// to take the run back to play.
namespace Vantu::Keyfall {

class ContinueResumer {
public:
    virtual ~ContinueResumer() = default;
    virtual void ResumeGame() = 0;
};

}  // namespace Vantu::Keyfall
