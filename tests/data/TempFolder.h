#pragma once
// A fresh folder per test for the preference store (and whatever else a test points there), removed
// afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace MuvraTest {

class TempFolder {
public:
    TempFolder() {
        std::random_device r;
        path_ = std::filesystem::temp_directory_path() /
                ("muvra-data-" + std::to_string(r()) + "-" + std::to_string(r()));
        std::filesystem::create_directories(path_);
        Platform::PlayerPrefs::SetDirectory(path_ / "prefs");
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace MuvraTest
