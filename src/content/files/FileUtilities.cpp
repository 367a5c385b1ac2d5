/*
 * Reads and writes whole files in the data directory, with an optional password layer on top.
 * Saves go to the writer thread, so lookups, loads and deletes first ask FileWriter::Pending about
 * the path and turn to the disk afterwards; skipping that question would show a state older than
 * the last save. The password pair is built on SaveFile and LoadFile: text is sealed, turned into
 * Base64 and saved, and loading undoes these steps in reverse. Loads report failure as nullopt,
 * password saves as an empty path.
 */
#include "content/files/FileUtilities.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/crypto/PasswordCipher.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

namespace Vantu::Utils {
namespace fs = std::filesystem;

namespace {
constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters of 6 bits each, and the reserve rounds up to whole groups.
// One or two bytes left at the end are padded with '=': the single byte 0x4D gives the indices 19
// and 16 and then two pads, "TQ==".
std::string ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += BASE64[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
        out += BASE64[(v >> 18) & 63];
        out += BASE64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? BASE64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects 6 bits per character in v and emits a byte once 8 are there. For "TQ==", v becomes 19 *
// 64 + 16 = 1232 with 12 bits; 1232 >> 4 gives 0x4D and 4 zero bits stay over. Old bits shifted
// out at the top of v do no harm, since fewer than 8 are waiting after each character.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
    std::vector<uint8_t> out;
    uint32_t v = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == ' ') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // After the first '=' only more padding, spaces or line breaks may follow.
        if (padding) return std::nullopt;
        const char* at = std::char_traits<char>::find(BASE64, 64, c);
        if (!at) return std::nullopt;
        v = v << 6 | static_cast<uint32_t>(at - BASE64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(v >> bits));
        }
    }
    // Canonical text only: the leftover bits must be zero and the padding complete.
    if (padding > 2 || (v & ((1u << bits) - 1)) != 0 || (out.size() + padding) % 3 != 0) return std::nullopt;
    return out;
}

// A view, not a copy: the text must outlive the span. A temporary string inside one call
// expression lives long enough, as SaveFile copies the bytes before it returns.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

std::string FileUtilities::GetWritablePath(std::string_view relativeFilePath) {
    return Platform::Storage::WritablePath() + "/" + std::string(relativeFilePath);
}

std::string FileUtilities::FullPath(std::string_view filePath, bool isAbsolutePath) {
    return isAbsolutePath ? std::string(filePath) : GetWritablePath(filePath);
}

bool FileUtilities::IsFileExist(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return false;
    std::string path = FullPath(filePath, isAbsolutePath);
    // The writer's state beats the disk: a waiting save counts as existing before the file is
    // there, and a waiting removal as gone while the old file may still lie on the disk.
    switch (Platform::FileWriter::Pending(path).state) {
        case Platform::FileWriter::State::Written:
        case Platform::FileWriter::State::Changing:
            return true;
        case Platform::FileWriter::State::Removed:
            return false;
        case Platform::FileWriter::State::None:
            break;
    }
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::vector<uint8_t>> FileUtilities::LoadFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return std::nullopt;
    std::string path = FullPath(filePath, isAbsolutePath);
    // A save still on its way to the disk is what the file holds.
    auto pending = Platform::FileWriter::Pending(path);
    if (pending.state == Platform::FileWriter::State::Written) return *pending.bytes;
    if (pending.state == Platform::FileWriter::State::Removed) return std::nullopt;
    // Unlike Written, this state is not answered from memory: the writer is flushed first, so that
    // the disk read below finds the outcome.
    if (pending.state == Platform::FileWriter::State::Changing) Platform::FileWriter::Flush();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Platform::Log::Warning("Cannot read " + path);
        return std::nullopt;
    }
    // In one read of its size (a large cache database is megabytes: byte by byte would cost more than
    // reading what it says).
    std::vector<uint8_t> bytes;
    const auto size = fs::file_size(path, ec);
    if (!ec) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that shrank since its size was read gives fewer bytes; without this cut the tail
        // would be zeros.
        bytes.resize(static_cast<size_t>(in.gcount()));
        // A file that grew since its size was read: the rest too.
        char more[4096];
        // A short last block makes read() report failure although gcount() is above 0, hence the
        // second condition. An empty file ends here as an empty vector, which is not the same as
        // nullopt.
        while (in.read(more, sizeof more) || in.gcount() > 0)
            bytes.insert(bytes.end(), more, more + in.gcount());
        return bytes;
    }
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes are copied for the writer, because the write may run after this returns, when the
// caller's span may be gone.
std::string FileUtilities::SaveFile(std::span<const uint8_t> bytes, std::string_view filePath,
                                    bool isAbsolutePath) {
    if (filePath.empty()) return {};
    std::string path = FullPath(filePath, isAbsolutePath);
    Platform::Log::Info("Save file : " + path);
    // Landed by the writer thread, in order, whole or not at all; a failure is logged there.
    Platform::FileWriter::Write(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return path;
}

void FileUtilities::DeleteFile(std::string_view filePath, bool isAbsolutePath) {
    if (filePath.empty()) return;
    std::string path = FullPath(filePath, isAbsolutePath);
    // After a save still waiting, in the same order; otherwise at once (no flush needed for it).
    if (Platform::FileWriter::Pending(path).state != Platform::FileWriter::State::None) {
        // Removing the file directly here would let the waiting save bring it back afterwards.
        Platform::FileWriter::Remove(std::move(path));
        return;
    }
    std::error_code ec;
    fs::remove(path, ec);
}

std::string FileUtilities::SaveFileWithPassword(std::string_view content, std::string_view filePath,
                                                std::string_view password, bool isAbsolutePath) {
    if (password.empty()) return SaveFile(Bytes(content), filePath, isAbsolutePath);
    auto* cipher = Platform::PasswordCipher::Current();
    auto sealed = cipher ? cipher->Seal(password, Bytes(content)) : std::nullopt;
    // With no cipher or a failed seal nothing is written: the content is not stored as plain text
    // instead, and a file already at that path stays as it was.
    if (!sealed) {
        Platform::Log::Error("Cannot protect " + std::string(filePath) + " with a password");
        return {};
    }
    return SaveFile(Bytes(ToBase64(*sealed)), filePath, isAbsolutePath);
}

std::optional<std::string> FileUtilities::LoadFileWithPassword(std::string_view filePath,
                                                               std::string_view password,
                                                               bool isAbsolutePath) {
    auto bytes = LoadFile(filePath, isAbsolutePath);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (password.empty()) return text;
    auto* cipher = Platform::PasswordCipher::Current();
    auto sealed = FromBase64(text);
    // No cipher, text that is not valid Base64 and a password that does not open it all end alike,
    // as nullopt.
    auto plain = cipher && sealed ? cipher->Open(password, *sealed) : std::nullopt;
    if (!plain) {
        Platform::Log::Warning("Decryption failed for " + std::string(filePath));
        return std::nullopt;
    }
    // A sealed empty text counts as a failed load, whereas an empty file read without a password
    // gives an empty string.
    if (plain->empty()) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

}  // namespace Vantu::Utils
