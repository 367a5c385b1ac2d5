#pragma once
// A long list inside a ScrollView that keeps only the rows the player can see, plus a margin above and
// below, as live objects. Rows scrolled out of that band go back to a pool of their kind and are handed
// out again, bound to the rows coming in; a list of ten thousand songs costs a dozen cards. Row heights
// come from their kind, so where any row sits is known without building it.
//
//   auto& list = scroll.content->AddComponent<RecycledList>();
//   list.factory = [&](int kind) -> RectTransform& { return BuildSongCard(*list.rect()); };
//   list.bind = [&](RectTransform& row, int index) { ... };
//   list.SetRows({{kSong, 200}, {kBanner, 140}, ...});
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {

class RectTransform;
class ScrollView;

class RecycledList : public Behaviour {
public:
    struct Row {
        int kind = 0;
        float height = 0;
    };
    // A new row object of a kind, a child of the list's own rectangle; called only when the pool of that
    // kind is empty.
    std::function<RectTransform&(int kind)> factory;
    // Shows row `index` in `row` (a fresh or a recycled object of the row's kind).
    std::function<void(RectTransform& row, int index)> bind;
    // What lies beyond the viewport above and below that is kept built, in list units.
    float margin = 400;
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    // The scroll view whose offset decides what is seen; found above the list when it starts.
    ScrollView* scroll = nullptr;

    // Replaces the rows; every live row goes back to its pool and the shown band is bound again.
    void SetRows(std::vector<Row> rows);
    int rowCount() const { return int(rows_.size()); }
    float contentHeight() const;
    // Top of row `index` from the top of the list.
    float RowTop(int index) const;
    // The first row whose box reaches below `y` (measured from the top of the list).
    int RowAt(float y) const;
    // The row object showing `index`, or null when it is not built now.
    RectTransform* LiveRow(int index) const;
    // Every live row with its index, in list order.
    std::vector<std::pair<int, RectTransform*>> LiveRows() const;
    int liveCount() const { return int(live_.size()); }
    int pooledCount() const;
    int createdCount() const { return created_; }
    // Binds every live row again (the data behind them changed).
    void RebindAll();
    // Brings the shown band up to date with the scroll offset now (every frame does it anyway).
    void Refresh();
    RectTransform* rect() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    RectTransform& Take(int kind);
    void Place(RectTransform& row, int index);
    std::vector<Row> rows_;
    std::vector<float> tops_;  // top of each row, then the end of the list
    std::map<int, RectTransform*> live_;
    std::map<int, std::vector<RectTransform*>> pool_;
    int created_ = 0;
    int firstShown_ = 0, lastShown_ = -1;
};

}  // namespace Platform
