#include "backends/local/JsonLinesFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform {

bool JsonLinesFile::Append(const Json::Value& line, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path_.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) return fail("cannot create the directory: " + ec.message());
    }

    std::string content;
    if (std::filesystem::exists(path_, ec)) {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return fail("cannot read the log");
        std::ostringstream all;
        all << in.rdbuf();
        content = all.str();
        if (!content.empty() && content.back() != '\n') content += '\n';
    }
    content += Json::Dump(line);
    content += '\n';

    std::filesystem::path temporary = path_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + temporary.filename().string());
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return fail("write failed");
        }
    }
    std::filesystem::rename(temporary, path_, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return fail("cannot replace the log: " + ec.message());
    }
    return true;
}

}  // namespace Platform
