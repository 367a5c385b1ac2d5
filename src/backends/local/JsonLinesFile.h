#pragma once
// An append-only log of JSON lines that never holds up the frame. A line is turned into text by the
// caller and handed to a writer thread of this file, which appends it with one write; the file is
// opened once and kept open. When the file would grow past its limit it is rotated: "x.jsonl" becomes
// "x.jsonl.1", the older ones move up one place and the oldest kept one is dropped, so the log stays
// within (kept + 1) × maxBytes. A process killed in the middle of a write can leave its last line cut
// short: the next writer starts on a fresh line, and the reader skips what does not read as JSON.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Json.h"

namespace Platform {

class JsonLinesFile {
public:
    struct Limits {
        std::uintmax_t maxBytes = std::uintmax_t{1} << 20;  // per file; a longer line gets a file of its own
        int keptFiles = 3;                                  // rotated files kept besides the live one
        std::size_t maxQueuedBytes = std::size_t{4} << 20;  // text waiting for the writer
    };

    explicit JsonLinesFile(std::filesystem::path path);
    JsonLinesFile(std::filesystem::path path, Limits limits);
    // Writes what is still queued, then closes the file.
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const Limits& limits() const { return limits_; }

    // Queues the line for the writer and returns at once. False, with the reason in *error, when the line
    // is not taken: the file cannot be opened, an earlier write failed (reported once, by the next call),
    // or the writer is so far behind that the queue is full.
    bool Append(const Json::Value& line, std::string* error);
    // Blocks until every line queued so far has been handed to the file (for tests and for leaving).
    void Flush();

    struct ReadBack {
        std::vector<Json::Value> lines;
        int skipped = 0;  // lines that did not read as JSON, such as one cut short by a kill
    };
    // Reads one file line by line.
    static ReadBack Read(const std::filesystem::path& file);
    // The live file and its rotated ones (up to `keptFiles`), oldest line first.
    static ReadBack ReadAll(const std::filesystem::path& path, int keptFiles);
    // The rotated file `n` places back (1 is the newest).
    static std::filesystem::path Rotated(const std::filesystem::path& path, int n);

private:
    bool OpenFile(std::string& why);
    void Rotate();
    void WriterLoop();
    void WriteLine(const std::string& text);
    void Fail(std::string why);
    void DropWritten();  // with mutex_ held

    const std::filesystem::path path_;
    const Limits limits_;

    // The writer's own: touched by the main thread only before the writer starts.
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool startOnFreshLine_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    // Lines in the order queued; the first `written_` of them are in the file already. The thread that
    // queues lets go of those at its next line (or flush), not the writer: a block freed on the writer
    // stays in that thread's own allocator cache, which only the writer's few allocations take from,
    // so a long session's heap crept up by a freed line now and then. The writer reads the rest in
    // place (a deque keeps its elements where they are when lines are added at the back or the
    // written ones taken off the front).
    std::deque<std::string> queue_;
    std::size_t written_ = 0;
    std::size_t queuedBytes_ = 0;  // text not yet written
    bool writing_ = false;         // the writer is writing lines it took from the queue
    bool idle_ = false;            // the writer waits for a first line
    bool flushWanted_ = false;
    bool stop_ = false;
    std::string failure_;  // set by the writer, reported by the next Append
    std::thread writer_;
};

}  // namespace Platform
