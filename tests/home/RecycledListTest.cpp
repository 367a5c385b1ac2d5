// A long list in a scroll view keeps only the rows in sight (and a margin) as objects, and hands them
// to the rows coming in as it scrolls.
#include "platform/ui/RecycledList.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {
namespace {

using namespace Platform;

class LongList : public HeadlessTest {
protected:
    LongList() {
        auto& view = world().CreateObject("list");
        view.AddComponent<RectTransform>();
        scroll = &view.AddComponent<ScrollView>();
        scroll->viewportSize = {1000, 1000};
        auto& content = view.AddChild("content");
        content.AddComponent<RectTransform>();
        scroll->content = &content;
        list = &content.AddComponent<RecycledList>();
        list->scroll = scroll;
        list->margin = 200;
        list->factory = [this](int kind) -> RectTransform& {
            ++made[kind];
            auto& row = list->gameObject().AddChild("row");
            return row.AddComponent<RectTransform>();
        };
        list->bind = [this](RectTransform& row, int index) {
            row.gameObject().SetName(std::to_string(index));
        };
    }
    std::vector<int> LiveIndices() const {
        std::vector<int> out;
        for (auto& [index, row] : list->LiveRows()) {
            EXPECT_EQ(row->gameObject().name(), std::to_string(index)) << "row bound to another index";
            out.push_back(index);
        }
        return out;
    }
    std::vector<RecycledList::Row> Rows(int n, float height, int kind = 0) {
        return std::vector<RecycledList::Row>(size_t(n), {kind, height});
    }
    ScrollView* scroll = nullptr;
    RecycledList* list = nullptr;
    std::map<int, int> made;
};

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST_F(LongList, BuildsOnlyTheRowsInSightAndTheMargin) {
    list->SetRows(Rows(10000, 100));
    EXPECT_EQ(list->contentHeight(), 10000 * 100);
    EXPECT_EQ(LiveIndices(), Range(0, 11));  // 0..1000 seen, 200 below
    EXPECT_EQ(made[0], 12);
}

TEST_F(LongList, RecyclesRowsAsItScrolls) {
    list->SetRows(Rows(10000, 100));
    scroll->SetOffset({0, 500000});
    list->Refresh();
    EXPECT_EQ(LiveIndices(), Range(4997, 5011));
    EXPECT_EQ(list->RowTop(5000), 500000);
    for (float y = 500000; y < 520000; y += 37) {  // a slow scroll, frame by frame
        scroll->SetOffset({0, y});
        list->Refresh();
    }
    // The band never holds more than a viewport and two margins: nothing more was ever made.
    EXPECT_LE(made[0], 16);
    EXPECT_EQ(list->liveCount() + list->pooledCount(), made[0]);
}

TEST_F(LongList, KeepsAPoolPerKindOfRow) {
    std::vector<RecycledList::Row> rows = Rows(100, 100, 0);
    rows[50] = {1, 300};  // a banner half-way down
    list->SetRows(rows);
    EXPECT_EQ(made[1], 0);
    scroll->SetOffset({0, 4600});
    list->Refresh();
    EXPECT_EQ(made[1], 1);
    ASSERT_NE(list->LiveRow(50), nullptr);
    EXPECT_EQ(list->LiveRow(50)->sizeDelta.y, 300);
    EXPECT_EQ(list->RowTop(51), 5300);
}

TEST_F(LongList, NewRowsRebindTheBand) {
    list->SetRows(Rows(100, 100));
    list->SetRows(Rows(3, 100));
    EXPECT_EQ(LiveIndices(), Range(0, 2));
    EXPECT_EQ(made[0], 12);  // the old rows came back from the pool
}

}  // namespace
}  // namespace MuvraTest
