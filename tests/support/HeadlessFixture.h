#pragma once
// A fresh headless World per test, stepped by the test; log lines are collected for assertions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessHost.h"
#include "platform/Log.h"

namespace MuvraTest {

struct LogLine {
    Platform::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        token_ = Platform::Log::AddTap([this](Platform::LogLevel l, std::string_view t) {
            if (capturing) lines.push_back({l, std::string(t)});
        });
    }
    ~LogCapture() { Platform::Log::RemoveTap(token_); }
    bool Contains(std::string_view text) const {
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    int Count(Platform::LogLevel level) const {
        int n = 0;
        for (auto& l : lines) n += l.level == level;
        return n;
    }
    std::vector<LogLine> lines;
    bool capturing = true;  // off while a test counts the game's own heap traffic

private:
    int token_;
};

class HeadlessTest : public testing::Test {
protected:
    Platform::HeadlessHost host;
    LogCapture log;
    Platform::World& world() { return host.world(); }
};

}  // namespace MuvraTest
