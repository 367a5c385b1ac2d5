/*
 * Decides whether a frame differs from the last by hashing the built render list. NeedsFrame
 * compares Fingerprint's number with last_, merges in any pending request and counts the outcome.
 * Fields go into the hash in drawing order, so two different items swapping places also changes
 * the result.
 */
#include "platform/render/RedrawSignal.h"

#include <bit>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"

namespace Platform {
namespace {

// FNV-1a over 64-bit words, with a final mix: quick, and enough to tell two frames apart.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Word(uint64_t w) {
        value ^= w;
        value *= 1099511628211ull;
    }
    void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
    void Text(std::string_view text) {
        // Hashing the length first marks where a text ends, so neighbouring fields can't run
        // together.
        Word(text.size());
        for (unsigned char c : text) {
            value ^= c;
            value *= 1099511628211ull;
        }
    }
    void Vec(Vector2 v) {
        Float(v.x);
        Float(v.y);
    }
    void Box(const Rect& r) {
        Float(r.x);
        Float(r.y);
        Float(r.width);
        Float(r.height);
    }
    void Tint(const Color& c) {
        Float(c.r);
        Float(c.g);
        Float(c.b);
        Float(c.a);
    }
};

}  // namespace

uint64_t RedrawSignal::Fingerprint(const RenderList& list, int screenWidth, int screenHeight) {
    Hash h;
    h.Word(static_cast<uint64_t>(screenWidth) << 32 | static_cast<uint32_t>(screenHeight));
    for (const CameraPass& pass : list.passes()) {
        const Camera& camera = *pass.camera;
        Vector3 at = camera.transform().position();
        h.Float(at.x);
        h.Float(at.y);
        h.Float(camera.orthographicSize);
        h.Box(camera.viewport);
        h.Tint(camera.backgroundColor);
        h.Word(camera.clearsBackground);
        h.Word(pass.count);
        for (const DrawItem& item : list.ItemsOf(pass)) {
            // The kind keeps the low eight bits and the flags sit above: an Image (1) flipped in x
            // gives 257.
            h.Word(static_cast<uint64_t>(item.kind) | static_cast<uint64_t>(item.flipX) << 8 |
                   static_cast<uint64_t>(item.flipY) << 9 | static_cast<uint64_t>(item.clipped) << 10);
            h.Box(item.rect);
            h.Vec(item.pivotWorld);
            h.Float(item.rotation);
            h.Tint(item.color);
            h.Text(item.look);
            // An unclipped item's clip has no effect on the picture, so leaving it out avoids
            // needless redraws.
            if (item.clipped) h.Box(item.clip);
            // What the backend reads from the drawable itself (a label's lines, the particles).
            if (item.drawable) h.Word(item.drawable->AppearanceHash());
        }
    }
    return h.value;
}

bool RedrawSignal::NeedsFrame(const RenderList& list, int screenWidth, int screenHeight) {
    const uint64_t now = Fingerprint(list, screenWidth, screenHeight);
    const bool draw = requested_ || now != last_;
    // Taking the request here means one call per built list: a second call with the same list and
    // screen size returns false.
    requested_ = false;
    last_ = now;
    ++(draw ? drawn_ : skipped_);
    return draw;
}

}  // namespace Platform
