#pragma once
// An append-only log of JSON lines. Every append rewrites the file whole under a temporary name and
// renames it into place, so a crash leaves either the old log or the new one, never half a line.
#include <filesystem>
#include <string>

#include "platform/Json.h"

namespace Platform {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

    // False, with the reason in *error, when the line could not be stored.
    bool Append(const Json::Value& line, std::string* error);

private:
    std::filesystem::path path_;
};

}  // namespace Platform
