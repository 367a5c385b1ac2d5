#pragma once
// One finger's touch as the board reads it: screen point and phase.
#include "platform/core/Math.h"
#include "platform/input/Input.h"

class TouchCover {
public:
    explicit TouchCover(int _fingerId) : fingerId(_fingerId) {}

    Platform::TouchPhase phase = Platform::TouchPhase::Canceled;
    Platform::Vector3 position;  // screen pixels, z 0
    int fingerId = 0;

    void Reset() {}
};
