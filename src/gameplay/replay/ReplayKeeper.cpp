/*
 * Checks a replay by parsing it in full, then stores its bytes under last/ and, for a higher
 * score, under best/. No list is held in memory: the files in the folder are the state, and each
 * call scans them afresh to find the next number or the paths to return. Keep works in a fixed
 * order: validate, write the new run, prune the old ones, then compare with the song's best, so a
 * refused replay or a failed first write leaves the folder's replays as they were.
 */
#include "gameplay/replay/ReplayKeeper.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "gameplay/replay/ReplayFile.h"
#include "platform/Json.h"
#include "platform/storage/Storage.h"

namespace Vantu::Keyfall {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The score a replay's summary names; -1 when the file is not a whole replay.
long long ScoreOf(std::string_view replayBytes) {
    auto replay = ReplayFile::Read(replayBytes);
    if (!replay) return -1;
    auto summary = Platform::Json::Parse(replay->summary);
    if (!summary || !summary->is_object()) return -1;
    auto it = summary->find("score");
    return it != summary->end() && it->is_number_integer() ? it->get<long long>() : -1;
}

// The numbers of the last runs' files, in no order.
std::vector<unsigned long long> Numbers(const fs::path& folder) {
    std::vector<unsigned long long> numbers;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and the result is empty; that
    // is how the first run finds no numbers.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 || name.substr(name.size() - 4) != ".mvr") continue;
        unsigned long long n = 0;
        auto [p, err] = std::from_chars(name.data(), name.data() + name.size() - 4, n);
        // The whole stem must be digits: 0000000012.mvr gives 12, while 12a.mvr stops early at the
        // a and is skipped.
        if (err == std::errc() && p == name.data() + name.size() - 4) numbers.push_back(n);
    }
    return numbers;
}

// Padding to ten digits makes the names sort as text in run order: 12 becomes 0000000012.mvr.
std::string LastName(unsigned long long n) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + ".mvr";
}

}  // namespace

std::string ReplayKeeper::FileNameOf(std::string_view id) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : id) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // A slash (0x2F) becomes %2F. The percent sign is escaped too, so an escaped byte
            // cannot be confused with the same text in an id.
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

std::optional<ReplayKeeper::Kept> ReplayKeeper::Keep(std::string_view bytes, std::string* error) const {
    auto replay = ReplayFile::Read(bytes, error);
    if (!replay) return std::nullopt;
    const long long score = ScoreOf(bytes);
    // ScoreOf uses -1 for no score, so a negative score is refused as well.
    if (score < 0) {
        if (error) *error = "the replay's summary names no score";
        return std::nullopt;
    }
    const fs::path last = fs::path(folder_) / "last";
    auto numbers = Numbers(last);
    const unsigned long long next =
        numbers.empty() ? 1 : *std::max_element(numbers.begin(), numbers.end()) + 1;
    Kept kept;
    kept.lastPath = (last / LastName(next)).string();
    if (!Platform::Storage::WriteFileAtomically(kept.lastPath, bytes, error)) return std::nullopt;
    numbers.push_back(next);
    std::sort(numbers.begin(), numbers.end());
    std::error_code ec;
    // Adding to i rather than subtracting from size() avoids unsigned wraparound with fewer than
    // ten files. With eleven, only i = 0 passes and the lowest number goes.
    for (size_t i = 0; i + LAST_KEPT < numbers.size(); ++i) fs::remove(last / LastName(numbers[i]), ec);

    const fs::path best = fs::path(folder_) / "best" / (FileNameOf(replay->header.storeID) + ".mvr");
    const auto keptBest = ReadAll(best);
    // An unreadable best scores -1 and so gives way to this run; an equal score leaves the older
    // file in place.
    if (!keptBest || score > ScoreOf(*keptBest)) {
        if (!Platform::Storage::WriteFileAtomically(best.string(), bytes, error)) return std::nullopt;
        kept.best = true;
    }
    return kept;
}

std::string ReplayKeeper::BestPath(std::string_view storeID) const {
    const fs::path best = fs::path(folder_) / "best" / (FileNameOf(storeID) + ".mvr");
    std::error_code ec;
    return fs::is_regular_file(best, ec) ? best.string() : std::string();
}

std::vector<std::string> ReplayKeeper::Last() const {
    const fs::path last = fs::path(folder_) / "last";
    auto numbers = Numbers(last);
    std::sort(numbers.rbegin(), numbers.rend());
    std::vector<std::string> paths;
    for (auto n : numbers) paths.push_back((last / LastName(n)).string());
    return paths;
}

}  // namespace Vantu::Keyfall
