#pragma once
// The game's saves, off the frame: one writer thread takes every write in the order it was asked for
// and lands each one the way Storage::WriteFileAtomically does (a temporary, fsync, rename), so a file
// is always whole, either the new copy or the one before. The frame only hands the bytes over.
//
// A kill loses at most what had not landed yet: the saves still waiting in the queue (normally the one
// in flight). Until a write lands, Pending() gives what a read of its path must see, so the game reads
// its own saves back at once. Flush() waits for the queue (the end of the program, a test, a tool).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FileWriter {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // The whole file, replaced in one step. A failure is logged as "<who>: cannot write <path>: why"
    // (or "Save file failed: why" without `who`).
    static void Write(std::string path, std::vector<uint8_t> bytes, std::string who = {});
    // Text added at the end of the file (made when missing), then fsynced; a kill during it leaves at
    // most a cut last line, which the file's reader must skip.
    static void Append(std::string path, std::string text);
    static void Remove(std::string path);
    // The file rewritten whole from what it holds then (after every earlier job): `rewrite` gets its
    // text (empty when missing) and gives the new text, or nothing to leave it as it is. A journal
    // folded into one copy on the writer thread, with no copy of it made on the frame.
    using Rewriter = std::function<std::optional<std::string>(std::string_view current)>;
    static void Rewrite(std::string path, Rewriter rewrite);

    enum class State { None, Written, Removed, Changing };
    struct PendingState {
        State state = State::None;
        Bytes bytes;  // with Written: the newest bytes asked for
    };
    // What waits for `path`: nothing, a whole new copy, a removal, or an append (Changing: a reader
    // must Flush first).
    static PendingState Pending(const std::string& path);

    // Waits until every write asked for so far has landed; false when one of them failed since the
    // last Flush. Failures are logged by the game's thread: here, or at its next save.
    static bool Flush();
    // The same wait, from any thread, saying nothing (a decoding thread that must read a saved file).
    static void Wait();

    // Writes asked for and writes landed since the process started (for the benchmarks and traces).
    static uint64_t asked();
    static uint64_t landed();
};

}  // namespace Platform
