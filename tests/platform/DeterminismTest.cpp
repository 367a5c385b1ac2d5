// The same seed and the same script give the same frames: a scene of wandering sprites, routines that
// start tweens and sequences, animators, particles and a button pressed by a scripted finger, stepped
// 600 frames and summed up in a digest of what would be drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/SceneHelpers.h"

using namespace Platform;

namespace {
// A running hash in which each byte is mixed in and then multiplied through, so the order of the
// values counts as well as the values. Two frames that draw the same items in another order give
// different sums.
class Digest {
public:
    void Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    // Floats go in as their raw bytes, without rounding: a difference in the last bit changes the
    // digest.
    void Add(float f) { Add(&f, sizeof f); }
    void Add(int i) { Add(&i, sizeof i); }
    void Add(std::string_view s) { Add(s.data(), s.size()); }
    uint64_t value = 1469598103934665603ull;
};

// Walks at random and now and then jumps with a tween and pops its animator.
class Wanderer : public Behaviour {
protected:
    void Start() override { StartCoroutine(C_Hop()); }
    void Update() override {
        Vector3 p = transform().localPosition();
        // A braced list is evaluated left to right, so x takes its random number before y on every
        // compiler; function arguments would give no such promise.
        transform().SetLocalPosition(p + Vector3{Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0} *
                                             (Time::deltaTime() * 30));
    }
    // Loops for as long as the object runs it. A wait can be as short as 0.2 s, less than the 0.25
    // s jump or the 0.6 s of fades, so effects of successive hops may overlap. Update also writes
    // the position the jump is moving, which puts the order of work within a frame into the
    // result.
    Routine C_Hop() {
        while (true) {
            co_await WaitForSeconds(Random::Range(0.2f, 1.2f));
            Tweens::MoveLocalY(transform(), transform().localPosition().y + 80, 0.25f).SetEase(Ease::OutQuad);
            if (auto* a = GetComponent<Animator>()) a->SetTrigger("pop");
            if (Random::Range(0, 4) == 0) {
                auto* s = GetComponent<SpriteRenderer>();
                Sequence seq = Tweens::NewSequence(&gameObject());
                seq.Append(Tweens::Fade(*s, 0.2f, 0.3f))
                    .Append(Tweens::Fade(*s, 1, 0.3f).SetEase(Ease::InOutQuad));
            }
        }
    }
};

// Builds a complete scene on a host of its own, so two runs in one process match only if the first
// leaves nothing behind that affects the second. The host receives the seed before the first
// random position is drawn.
uint64_t RunScene(uint64_t seed) {
    HeadlessHost host(1080, 1920, 60, seed);
    World& world = host.world();
    MuvraTest::AddPixelCamera(world);
    auto& board = world.CreateObject("board");
    for (int i = 0; i < 40; ++i) {
        auto& o = board.AddChild(MuvraTest::Numbered("w", i))
                      .At({Random::Range(-400.0f, 400.0f), Random::Range(-800.0f, 800.0f)});
        o.AddComponent<SpriteRenderer>(Sprite("tile"), Vector2{60, 60}, Color::FromRGB(0x202020), i % 3);
        auto& a = o.AddComponent<Animator>();
        a.AddState("Idle").AddState("Pop", 0.2f, "Idle").AddTransition("*", "Pop", "pop");
        o.AddComponent<Wanderer>();
    }
    auto& fx = world.CreateObject("fx").AddComponent<ParticleEffect>();
    fx.loop = true;
    fx.burst = 10;
    fx.gravity = {0, -300};
    fx.seed = static_cast<uint32_t>(seed);
    fx.Play();
    int clicks = 0;
    auto& button = world.CreateObject("button").At({0, -900});
    button.AddComponent<Image>(Sprite("play"), Vector2{300, 100}).sortingOrder = 10;
    button.AddComponent<Button>([&] {
        ++clicks;
        Tweens::Scale(button.transform(), 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo);
    });

    RenderList list;
    Digest d;
    for (int frame = 0; frame < 600; ++frame) {
        // Taps fall on frames 10, 100, 190, 280, 370, 460 and 550, which is where the seven clicks
        // expected below come from.
        if (frame % 90 == 10) host.TapObject("button");
        host.Step();
        // Only the last frame of each sixty is summed, ten samples in all; an earlier difference
        // still shows if it carries forward into one of them.
        if (frame % 60 != 59) continue;
        list.Build(world);
        for (const DrawItem& item : list.items()) {
            d.Add(item.rect.x);
            d.Add(item.rect.y);
            d.Add(item.rect.width);
            d.Add(item.color.a);
            d.Add(item.look);
        }
        // Animator states are added separately, since a changed state need not change what is
        // drawn.
        for (const auto& c : board.children()) d.Add(c->GetComponent<Animator>()->currentState());
    }
    d.Add(clicks);
    EXPECT_EQ(clicks, 7);
    return d.value;
}
}  // namespace

TEST(Determinism, SameSeedAndScriptGiveTheSameSixHundredFrames) {
    uint64_t first = RunScene(7);
    uint64_t second = RunScene(7);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunScene(8));  // the digest does see the scene
}
