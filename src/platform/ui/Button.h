#pragma once
// A touch that goes down and comes up on the button (its topmost touchable drawable) clicks it; one
// that leaves it or turns into a scroll does not. UI images and labels take touches; a sprite renderer
// only with raycastTarget set.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable {
public:
    Button() = default;
    explicit Button(std::function<void()> onClickCallback) { AddListener(std::move(onClickCallback)); }

    void AddListener(std::function<void()> callback) { onClick.push_back(std::move(callback)); }
    void RemoveAllListeners() { onClick.clear(); }
    // What a click does; scene code may call it to press the button in code.
    void OnClick() override;

    std::vector<std::function<void()>> onClick;
    int clickCount() const { return clicks_; }

private:
    int clicks_ = 0;
};

}  // namespace Platform
