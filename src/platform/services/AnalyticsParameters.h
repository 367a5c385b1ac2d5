#pragma once
// The named values of one analytics event, in the order they were added.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

using AnalyticsValue = std::variant<int64_t, float, bool, std::string>;

class AnalyticsParameters {
public:
    struct Entry {
        std::string name;
        AnalyticsValue value;
    };

    // A name added again keeps its place and takes the new value.
    void SetValue(std::string_view name, AnalyticsValue value) {
        for (auto& e : entries_)
            if (e.name == name) {
                e.value = std::move(value);
                return;
            }
        entries_.push_back({std::string(name), std::move(value)});
    }
    // One overload per kind, so a bool never passes for an int nor a text for a bool.
    void Set(std::string_view name, int value) { SetValue(name, int64_t{value}); }
    void Set(std::string_view name, int64_t value) { SetValue(name, value); }
    void Set(std::string_view name, float value) { SetValue(name, value); }
    void Set(std::string_view name, bool value) { SetValue(name, value); }
    void Set(std::string_view name, const char* value) { SetValue(name, std::string(value)); }
    void Set(std::string_view name, std::string_view value) { SetValue(name, std::string(value)); }
    void Set(std::string_view name, const std::string& value) { SetValue(name, value); }

    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Platform
