/*
 * Keeps row objects just for the part of a long list near the viewport and reuses them as it
 * scrolls. SetRows precomputes the row tops; Refresh, run from LateUpdate, finds the band to show,
 * pools the rows that left it, then takes, places and binds those that entered. A row object is
 * held either in live_ under its index or, switched off, in the pool of its kind.
 */
#include "platform/ui/RecycledList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace Platform {

RectTransform* RecycledList::rect() const {
    return gameObject().GetComponent<RectTransform>();
}

void RecycledList::Start() {
    if (!scroll) scroll = gameObject().GetComponentInParent<ScrollView>();
    Refresh();
}

void RecycledList::LateUpdate() {
    Refresh();
}

void RecycledList::SetRows(std::vector<Row> rows) {
    // Has to run while rows_ still holds the old data, because a row's pool is chosen by its old
    // kind.
    for (auto& [index, row] : live_) {
        row->gameObject().SetActive(false);
        pool_[rows_[index].kind].push_back(row);
    }
    live_.clear();
    rows_ = std::move(rows);
    // One entry more than there are rows: the last holds the total height. Heights 100 and 50 with
    // spacing 10 and no padding give 0, 110, 160.
    tops_.assign(rows_.size() + 1, 0);
    float y = paddingTop;
    for (size_t i = 0; i < rows_.size(); ++i) {
        tops_[i] = y;
        y += rows_[i].height + (i + 1 < rows_.size() ? spacing : 0);
    }
    tops_[rows_.size()] = y + paddingBottom;
    if (auto* own = rect()) own->sizeDelta.y = contentHeight();
    // The scroll view knows the length at once, before the next layout measures the content.
    if (!scroll) scroll = gameObject().GetComponentInParent<ScrollView>();
    if (scroll) scroll->contentSize.y = contentHeight();
    firstShown_ = 0;
    // RowAt never returns a negative index, so this range matches no band and the Refresh below
    // cannot leave early as unchanged.
    lastShown_ = -1;
    Refresh();
}

float RecycledList::contentHeight() const {
    return tops_.empty() ? paddingTop + paddingBottom : tops_.back();
}

float RecycledList::RowTop(int index) const {
    if (index < 0 || index >= rowCount()) return 0;
    return tops_[index];
}

int RecycledList::RowAt(float y) const {
    if (rows_.empty()) return 0;
    // The first row whose bottom lies below y.
    int lo = 0, hi = rowCount() - 1;
    // A y in the gap between two rows counts for the later row, and a y past the end gives the
    // last one. With tops 0, 110, 220 and heights of 100, y = 105 gives row 1.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (tops_[mid] + rows_[mid].height < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

RectTransform* RecycledList::LiveRow(int index) const {
    auto it = live_.find(index);
    return it == live_.end() ? nullptr : it->second;
}

std::vector<std::pair<int, RectTransform*>> RecycledList::LiveRows() const {
    return {live_.begin(), live_.end()};
}

int RecycledList::pooledCount() const {
    int n = 0;
    for (auto& [kind, rows] : pool_) n += int(rows.size());
    return n;
}

RectTransform& RecycledList::Take(int kind) {
    auto& pool = pool_[kind];
    if (!pool.empty()) {
        RectTransform* row = pool.back();
        pool.pop_back();
        row->gameObject().SetActive(true);
        return *row;
    }
    ++created_;
    return factory(kind);
}

void RecycledList::Place(RectTransform& row, int index) {
    row.anchorMin = {0, 1};
    row.anchorMax = {1, 1};
    row.pivot = {0.5f, 1};
    // Tops are measured downward while y grows upward, hence the minus.
    row.anchoredPosition = {0, -tops_[index]};
    row.sizeDelta = {0, rows_[index].height};
}

void RecycledList::RebindAll() {
    for (auto& [index, row] : live_)
        if (bind) bind(*row, index);
}

void RecycledList::Refresh() {
    if (!factory || rows_.empty()) return;
    float top = 0, height = 0;
    if (scroll) {
        top = scroll->offset().y;
        height = scroll->viewportSize.y;
    } else if (auto* own = rect()) {
        height = own->size().y;
    }
    const int first = RowAt(top - margin);
    const int last = RowAt(top + height + margin);
    // An unchanged band rebinds nothing, so new data behind the same rows shows only after
    // RebindAll or SetRows.
    if (first == firstShown_ && last == lastShown_) return;
    // Rows that left the band go back to their pools before the new ones are taken.
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first < first || it->first > last) {
            it->second->gameObject().SetActive(false);
            pool_[rows_[it->first].kind].push_back(it->second);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last && i < rowCount(); ++i) {
        // A row that stayed in the band keeps its object and its binding.
        if (live_.count(i)) continue;
        RectTransform& row = Take(rows_[i].kind);
        Place(row, i);
        live_[i] = &row;
        if (bind) bind(row, i);
    }
    firstShown_ = first;
    lastShown_ = last;
}

}  // namespace Platform
