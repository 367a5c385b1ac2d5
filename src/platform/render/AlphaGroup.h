#pragma once
// A component that fades and blocks touches for everything under its object at once (a screen being
// shown or covered): the render list multiplies each drawable's alpha by the groups above it, and a
// drawable under a group that does not take touches is seen but never hit. Nested groups multiply.
namespace Platform {

class AlphaGroup {
public:
    virtual ~AlphaGroup() = default;
    virtual float GroupAlpha() const = 0;
    virtual bool GroupTakesTouches() const = 0;
};

}  // namespace Platform
