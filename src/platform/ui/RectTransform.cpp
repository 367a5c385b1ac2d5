/*
 * Turns anchors, pivot and offsets into a box in the parent's space, and gives scene code
 * chainable calls to set them. Setting those values moves nothing until Place or PlaceAt runs,
 * which records the box and puts the transform at its pivot. worldRect then reads the transform's
 * present position and scale, so it follows later movement.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace Platform {

void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // With a pivot of 0.5, offsets (10, 20) and (-30, -40) give sizeDelta (-40, -60) and
    // anchoredPosition (-10, -10); in a parent 200 wide, Place then yields a width of 160 starting
    // 10 from the left.
    anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
}

void RectTransform::Place(const Rect& p) {
    float ax0 = p.x + p.width * anchorMin.x, ax1 = p.x + p.width * anchorMax.x;
    float ay0 = p.y + p.height * anchorMin.y, ay1 = p.y + p.height * anchorMax.y;
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    PlaceAt({px - pivot.x * w, py - pivot.y * h, w, h});
}

void RectTransform::PlaceAt(const Rect& box) {
    rectInParent_ = box;
    // z is carried over, since the layout decides x and y alone.
    Vector3 at{box.x + pivot.x * box.width, box.y + pivot.y * box.height, transform().localPosition().z};
    transform().SetLocalPosition(at);
    laidOut_ = true;
}

Rect RectTransform::worldRect() const {
    Vector3 p = transform().position();
    Vector3 s = transform().lossyScale();
    // A mirrored (negative) scale must not produce a negative size.
    float w = rectInParent_.width * std::fabs(s.x), h = rectInParent_.height * std::fabs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Vector2 RectTransform::worldCenter() const {
    Rect r = worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

RectTransform& RectTransform::Child(std::string name) {
    GameObject& child = gameObject().AddChild(std::move(name));
    child.SetLayer(gameObject().layer());
    return child.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Anchored(Anchor anchor, Vector2 offset) {
    AnchorPreset p = PresetOf(anchor);
    anchorMin = p.min;
    anchorMax = p.max;
    // Replaces the pivot as well, so a Pivot call has to come later in the chain.
    pivot = p.pivot;
    anchoredPosition = offset;
    // Along a stretched axis the size is what the parent gives.
    if (anchorMin.x != anchorMax.x) sizeDelta.x = 0;
    if (anchorMin.y != anchorMax.y) sizeDelta.y = 0;
    return *this;
}

RectTransform& RectTransform::Fill(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    SetOffsets({left, bottom}, {-right, -top});
    return *this;
}

RectTransform& RectTransform::Margins(float left, float top, float right, float bottom) {
    // Recovers the present offsets, the inverse of SetOffsets, so an axis that does not stretch
    // comes out of the final call unchanged.
    Vector2 offMin{anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
    Vector2 offMax{offMin.x + sizeDelta.x, offMin.y + sizeDelta.y};
    if (anchorMin.x != anchorMax.x) offMin.x = left, offMax.x = -right;
    if (anchorMin.y != anchorMax.y) offMin.y = bottom, offMax.y = -top;
    SetOffsets(offMin, offMax);
    return *this;
}

RectTransform& RectTransform::OnClick(std::function<void()> action) {
    // The button has to be on the object already; otherwise the action is dropped and the chain
    // goes on.
    if (auto* button = gameObject().GetComponent<Button>()) {
        button->AddListener(std::move(action));
    } else {
        Log::Error("Scene object \"" + gameObject().name() + "\" has no button to click");
    }
    return *this;
}

}  // namespace Platform
