// The UI layout a root canvas runs every frame, on a home-like screen: a top bar of four pills, a
// scrolling list of song cards (poster, title, composer, a button with its caption) and a tab bar.
// Steady frames re-place every box but fit no text again; the countdown case changes one label's
// text every frame, as the hearts' timer does.
#include <benchmark/benchmark.h>

#include <string>

#include "backends/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UICanvas.h"
#include "support/AllocationCounter.h"

namespace {

using namespace Platform;

// The host owns the world and its objects. The pointers only refer into it, so they are valid as
// long as this Screen lives, and they are null until Build has run.
struct Screen {
    HeadlessHost host;
    RectTransform* root = nullptr;
    Label* countdown = nullptr;
    int boxes = 0;
};

// Each song adds six boxes: the card, its poster, title, composer, button and the button's
// caption. Going from 20 to 60 songs therefore adds 240 boxes, while the bars stay the same.
void Build(Screen& s, int songs) {
    s.root = &UICanvas::Create(s.host.world(), "Landing");
    auto& safe = s.root->Child("safe").With<SafeArea>();
    auto& bar = safe.Child("topBar").Anchored(Anchor::TopStretch).Height(160);
    auto& pills = bar.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 24);
    pills.expandChildren = true;
    pills.stretchAcross = true;
    pills.padding = {40, 28, 40, 28};
    for (const char* name : {"lbLife", "lbDiamond", "lbStar", "lbCrown"}) {
        auto& pill = bar.Child(std::string(name) + "Pill").With<Image>(Look{"ui_pill", Color::white()});
        pill.Child("icon")
            .Anchored(Anchor::Left, {12, 0})
            .Size(80, 80)
            .With<Image>(Look{"heart", Color::white()});
        // The icon ends at 12 + 80 = 92, so the left margin of 100 keeps the text 8 units clear of
        // it.
        pill.Child(name)
            .Anchored(Anchor::Stretch)
            .Margins(100, 0, 16, 0)
            .With<Label>(Font::LatinBold, 48, Color::black(), "20");
    }
    // The pill is named "lbLifePill" and the text inside it "lbLife", so this finds the label and
    // not its box. It must come after the loop that creates them.
    s.countdown = bar.gameObject().FindInChildren("lbLife")->GetComponent<Label>();
    // The margins leave 180 for the top bar, which is 160 high, and 200 for the tab bar, which is
    // 180 high, so the list stays 20 units away from both.
    auto& list = safe.Child("songList").Anchored(Anchor::Stretch).Margins(0, 180, 0, 200);
    auto& content = list.Child("content").Anchored(Anchor::TopStretch);
    auto& column = content.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 24);
    // The content is given no height of its own, unlike the cards, so it follows from them: 20
    // cards with their gaps come to 20 * 200 + 19 * 24 = 4,504 units before padding.
    column.fitToContent = true;
    column.stretchAcross = true;
    column.padding = {40, 24, 40, 24};
    for (int i = 0; i < songs; ++i) {
        auto& card = content.Child("song_" + std::to_string(i))
                         .Height(200)
                         .With<Image>(Look{"ui_card", Color::white()});
        card.Child("poster")
            .Anchored(Anchor::Left, {20, 0})
            .Size(160, 160)
            .With<Image>(Look{"ui_round", Color::white()});
        // The side margins keep the text off its neighbours: the poster ends at 20 + 160 = 180 on
        // the left, and the button takes 24 + 220 = 244 on the right.
        card.Child("lbTitle")
            .Anchored(Anchor::TopStretch, {0, -36})
            .Height(64)
            .Margins(200, 0, 260, 0)
            .With<Label>(Font::LatinBold, 52, Color::black(),
                         "A song with a rather long title " + std::to_string(i));
        card.Child("lbComposer")
            .Anchored(Anchor::BottomStretch, {0, 36})
            .Height(50)
            .Margins(200, 0, 260, 0)
            .With<Label>(Font::Latin, 40, Color::black(), "A composer");
        auto& play = card.Child("playButton")
                         .Anchored(Anchor::Right, {-24, 0})
                         .Size(220, 110)
                         .With<Button>(Look{"ui_pill", Color::white()});
        play.Child("lbCaption")
            .Anchored(Anchor::Stretch)
            .With<Label>(Font::LatinBold, 48, Color::white(), "Play");
    }
    list.gameObject().AddComponent<ScrollView>().content = &content.gameObject();
    auto& tabs = safe.Child("tabBar").Anchored(Anchor::BottomStretch).Height(180);
    auto& row = tabs.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal, 0);
    row.expandChildren = true;
    row.stretchAcross = true;
    // The caption is the name without its first three letters, so "tabHome" shows "Home". A new
    // name needs the same "tab" prefix.
    for (const char* name : {"tabHome", "tabRanking", "tabShop", "tabSettings"})
        tabs.Child(name)
            .With<Button>(Look{"ui_round", Color::white()})
            .Child("lbCaption")
            .Anchored(Anchor::Stretch)
            .With<Label>(Font::LatinBold, 40, Color::black(), std::string(name).substr(3));
    // One frame runs before any timing, so the work of a first layout, such as fitting each
    // label's text, is not measured as part of a steady one.
    s.host.Step();
}

// Counts the object itself and everything below it. An object without a RectTransform adds
// nothing, but its children are still visited.
int CountBoxes(const GameObject& o) {
    int n = o.GetComponent<RectTransform>() ? 1 : 0;
    for (auto& c : o.children()) n += CountBoxes(*c);
    return n;
}

void BM_LayOutSteadyScreen(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Screen s;
    Build(s, static_cast<int>(state.range(0)));
    UICanvas& canvas = s.root->Get<UICanvas>();
    // Opened after Build, so the allocations of creating the screen stay out of the count.
    MuvraTest::AllocationScope allocations;
    // Calls the layout directly instead of stepping the host, so the time holds no other work of a
    // frame.
    for (auto _ : state) canvas.LayOut();
    state.counters["boxes"] = CountBoxes(s.root->gameObject());
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayOutSteadyScreen)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

// Uses 60 songs, like the larger steady case, so the difference between the two is the price of
// one changing label.
void BM_LayOutWithACountdownLabel(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Screen s;
    Build(s, 60);
    UICanvas& canvas = s.root->Get<UICanvas>();
    int seconds = 0;
    for (auto _ : state) {
        // The number runs from 0 to 599 and starts again, so two passes in a row never set the
        // same text and the label has to be fitted each time.
        s.countdown->SetText(std::to_string(seconds++ % 600));
        canvas.LayOut();
    }
}
BENCHMARK(BM_LayOutWithACountdownLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
