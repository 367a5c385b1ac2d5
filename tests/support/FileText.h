#pragma once
// A whole file's bytes for a test to look into (empty when it cannot be read), and a file written whole.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace MuvraTest {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace MuvraTest
