#include "backends/local/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/Threads.h"

namespace Platform {

namespace {
constexpr std::chrono::milliseconds GATHER{20};
}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : JsonLinesFile(std::move(path), Limits{}) {}

JsonLinesFile::JsonLinesFile(std::filesystem::path path, Limits limits)
    : path_(std::move(path)), limits_(limits) {}

JsonLinesFile::~JsonLinesFile() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
    else if (fd_ >= 0)
        ::close(fd_);
}

bool JsonLinesFile::Append(const Json::Value& line, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = path_.string() + ": " + why;
        return false;
    };
    std::string text = Json::Dump(line);
    text += '\n';

    if constexpr (!Threads::kAvailable) {
        // One thread only: the line is written now, in the frame that reports it.
        if (fd_ < 0) {
            std::string why;
            if (!OpenFile(why)) return refuse(why);
        }
        WriteLine(text);
        std::lock_guard lock(mutex_);
        if (!failure_.empty()) return refuse(std::exchange(failure_, {}));
        return true;
    }
    std::unique_lock lock(mutex_);
    DropWritten();
    if (!failure_.empty()) return refuse(std::exchange(failure_, {}));
    if (!writer_.joinable()) {
        // The first line opens the file here, so a log that cannot be written is known at once; from
        // then on the file belongs to the writer alone.
        std::string why;
        if (!OpenFile(why)) return refuse(why);
        writer_ = std::thread(&JsonLinesFile::WriterLoop, this);
    }
    if (queuedBytes_ + text.size() > limits_.maxQueuedBytes)
        return refuse("the writer is too far behind; line dropped");
    queuedBytes_ += text.size();
    queue_.push_back(std::move(text));
    // Waking the writer is a system call: done for the first line of a burst only (or when the queue
    // runs full); the writer gathers the rest itself.
    const bool wake = idle_ || queuedBytes_ >= limits_.maxQueuedBytes / 2;
    idle_ = false;
    lock.unlock();
    if (wake) wake_.notify_one();
    return true;
}

void JsonLinesFile::Flush() {
    std::unique_lock lock(mutex_);
    if (queue_.size() > written_ || writing_) {
        flushWanted_ = true;
        wake_.notify_one();
        drained_.wait(lock, [this] { return queue_.size() == written_ && !writing_; });
        flushWanted_ = false;
    }
    DropWritten();
}

void JsonLinesFile::DropWritten() {
    // One at a time from the front: that moves none of the lines the writer may be reading.
    for (; written_ > 0; --written_) queue_.pop_front();
}

bool JsonLinesFile::OpenFile(std::string& why) {
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            why = "cannot create the directory: " + ec.message();
            return false;
        }
    }
    // Read access only to look at the last byte; every write goes to the end whatever the offset.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        why = std::string("cannot open the log: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    // A line cut short by a kill stays a line of its own instead of spoiling the next one.
    startOnFreshLine_ = false;
    char last = '\n';
    if (size_ > 0 && ::pread(fd_, &last, 1, static_cast<off_t>(size_ - 1)) == 1 && last != '\n')
        startOnFreshLine_ = true;
    return true;
}

std::filesystem::path JsonLinesFile::Rotated(const std::filesystem::path& path, int n) {
    std::string suffix = ".";
    suffix += std::to_string(n);
    std::filesystem::path rotated = path;
    rotated += suffix;
    return rotated;
}

void JsonLinesFile::Rotate() {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    if (limits_.keptFiles <= 0) {
        std::filesystem::remove(path_, ec);
    } else {
        std::filesystem::remove(Rotated(path_, limits_.keptFiles), ec);
        for (int n = limits_.keptFiles - 1; n >= 1; --n)
            if (std::filesystem::exists(Rotated(path_, n), ec))
                std::filesystem::rename(Rotated(path_, n), Rotated(path_, n + 1), ec);
        std::filesystem::rename(path_, Rotated(path_, 1), ec);
    }
    // A file that could not be moved aside is written on: better too long than lost.
    if (ec) Fail("cannot rotate the log: " + ec.message());
    std::string why;
    if (!OpenFile(why)) Fail(why);
}

void JsonLinesFile::Fail(std::string why) {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) failure_ = std::move(why);
}

void JsonLinesFile::WriteLine(const std::string& text) {
    if (fd_ < 0) {
        std::string why;
        if (!OpenFile(why)) {
            Fail(why);
            return;
        }
    }
    if (size_ > 0 && size_ + text.size() > limits_.maxBytes) {
        Rotate();
        if (fd_ < 0) return;
    }
    std::string fresh;
    const std::string* out = &text;
    if (startOnFreshLine_) {
        fresh.reserve(text.size() + 1);
        fresh += '\n';
        fresh += text;
        out = &fresh;
    }
    const char* bytes = out->data();
    std::size_t left = out->size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(std::string("write failed: ") + std::strerror(errno));
            ::close(fd_);
            fd_ = -1;  // reopened for the next line, which then starts on a line of its own
            return;
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
        size_ += static_cast<std::uintmax_t>(n);
    }
    startOnFreshLine_ = false;
}

void JsonLinesFile::WriterLoop() {
    std::vector<const std::string*> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = true;
        wake_.wait(lock, [this] { return stop_ || queue_.size() > written_; });
        idle_ = false;
        if (queue_.size() == written_) break;  // asked to stop, and everything is written
        // The reports of a moment (a run's end sends several) go out together.
        wake_.wait_for(lock, GATHER, [this] {
            return stop_ || flushWanted_ || queuedBytes_ >= limits_.maxQueuedBytes / 2;
        });
        for (std::size_t i = written_; i < queue_.size(); ++i) batch.push_back(&queue_[i]);
        writing_ = true;
        lock.unlock();
        std::size_t bytes = 0;
        for (const std::string* text : batch) {
            WriteLine(*text);
            bytes += text->size();
        }
        lock.lock();
        written_ += batch.size();
        batch.clear();
        queuedBytes_ -= bytes;
        writing_ = false;
        drained_.notify_all();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

JsonLinesFile::ReadBack JsonLinesFile::Read(const std::filesystem::path& file) {
    ReadBack back;
    std::ifstream in(file, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
        if (text.empty()) continue;
        if (auto value = Json::Parse(text))
            back.lines.push_back(std::move(*value));
        else
            ++back.skipped;
    }
    return back;
}

JsonLinesFile::ReadBack JsonLinesFile::ReadAll(const std::filesystem::path& path, int keptFiles) {
    ReadBack all;
    std::error_code ec;
    for (int n = keptFiles; n >= 0; --n) {
        const std::filesystem::path file = n == 0 ? path : Rotated(path, n);
        if (!std::filesystem::exists(file, ec)) continue;
        ReadBack one = Read(file);
        all.skipped += one.skipped;
        for (auto& line : one.lines) all.lines.push_back(std::move(line));
    }
    return all;
}

}  // namespace Platform
