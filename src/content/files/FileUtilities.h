#pragma once
// File operations on the app's writable data directory and JSON record files.
// Relative paths are placed in the writable directory; with isAbsolutePath they are used unchanged.
// Every write goes to a temporary file renamed into place, on the writer thread (FileWriter), in the
// order asked; reads see the saves still on their way. Failures are logged, never thrown.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"

namespace Vantu::Utils {

class FileUtilities {
public:
    static std::string GetWritablePath(std::string_view relativeFilePath);
    static bool IsFileExist(std::string_view filePath, bool isAbsolutePath = false);
    // The whole file; nullopt for an empty path or a missing file.
    static std::optional<std::vector<uint8_t>> LoadFile(std::string_view filePath,
                                                        bool isAbsolutePath = false);
    // The full path the bytes go to; empty for an empty path. The write lands on the writer thread:
    // a failure there is logged (and FileWriter::Flush reports it).
    static std::string SaveFile(std::span<const uint8_t> bytes, std::string_view filePath,
                                bool isAbsolutePath = false);
    static void DeleteFile(std::string_view filePath, bool isAbsolutePath = false);

    // With an empty password the file is the plain UTF-8 text; otherwise it holds the sealed form
    // (random salt and IV, authenticated) as Base64 text.
    static std::string SaveFileWithPassword(std::string_view content, std::string_view filePath,
                                            std::string_view password, bool isAbsolutePath = false);
    // nullopt for a missing file, and for a sealed file that does not open with the password.
    static std::optional<std::string> LoadFileWithPassword(std::string_view filePath,
                                                           std::string_view password,
                                                           bool isAbsolutePath = false);

    template <class T>
    static void SerializeObjectToFile(const T& data, std::string_view fileName, std::string_view password,
                                      bool isAbsoluteFilePath = false) {
        SaveFileWithPassword(Platform::Json::ToText(data), fileName, password, isAbsoluteFilePath);
    }

    template <class T>
    static std::optional<T> DeserializeObjectFromFile(std::string_view fileName, std::string_view password,
                                                      bool isAbsolutePath = false) {
        std::string path = FullPath(fileName, isAbsolutePath);
        if (!IsFileExist(path, true)) {
            Platform::Log::Info(std::string(fileName) + " not exist, returning null");
            return std::nullopt;
        }
        auto text = LoadFileWithPassword(path, password, true);
        if (!text) {
            Platform::Log::Warning("Can't decrypt file " + std::string(fileName));
            return std::nullopt;
        }
        T record{};
        std::string error;
        if (!Platform::Json::FromText(*text, record, &error)) {
            Platform::Log::Error("Failed to de-serialize object for file " + std::string(fileName) + ": " +
                                 error);
            return std::nullopt;
        }
        return record;
    }

    template <class T>
    static std::optional<T> DeserializeObjectFromText(std::string_view text) {
        if (text.empty()) {
            Platform::Log::Warning("Trying to de-serialize object from empty text T_T, wtf man?");
            return std::nullopt;
        }
        T record{};
        std::string error;
        if (!Platform::Json::FromText(text, record, &error)) {
            Platform::Log::Error("Failed to de-serialize object from text: " + error);
            return std::nullopt;
        }
        return record;
    }

    static std::string FullPath(std::string_view filePath, bool isAbsolutePath);
};

}  // namespace Vantu::Utils
