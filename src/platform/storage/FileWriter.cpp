#include "platform/storage/FileWriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/core/Threads.h"
#include "platform/storage/Storage.h"

namespace Platform {
namespace {

struct Job {
    enum class Kind { Write, Append, Remove, Rewrite } kind;
    std::string path;
    FileWriter::Bytes bytes;
    FileWriter::Rewriter rewrite;
    uint64_t number = 0;
    std::string who;
};

bool AppendNow(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path;
        return false;
    }
    // A failed append (a full disk) is taken back whole, so the next line never joins a cut one.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    size_t done = 0;
    bool ok = before >= 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok && before >= 0 && ::ftruncate(fd, before) == 0) ::fsync(fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok) error = "cannot append to " + path;
    return ok;
}

class Writer {
public:
    Writer() { pthread_atfork(&Writer::BeforeFork, &Writer::AfterForkParent, &Writer::AfterForkChild); }
    ~Writer() {
        Wait();  // the last saves land (the log may already be gone: nothing said)
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_ && thread_->joinable()) thread_->join();
        delete thread_;
    }

    static Writer& Get() {
        static Writer writer;
        return writer;
    }

    void Add(Job::Kind kind, std::string path, FileWriter::Bytes bytes, FileWriter::Rewriter rewrite = {},
             std::string who = {}) {
        SayFailures();
        if constexpr (!Threads::kAvailable) {
            // One thread (the browser build): the job lands now, in the frame, in the order asked.
            Job job{kind, std::move(path), std::move(bytes), std::move(rewrite), ++asked_, std::move(who)};
            std::string error;
            const bool ok = Land(job, error);
            Landed(job, ok, error);
            SayFailures();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            if (!thread_) thread_ = new std::thread([this] { Loop(); });
            Job job{kind, std::move(path), std::move(bytes), std::move(rewrite), ++asked_, std::move(who)};
            Latest& latest = latest_[job.path];
            latest.number = job.number;
            latest.kind = kind;
            latest.bytes = kind == Job::Kind::Write ? job.bytes : nullptr;
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    FileWriter::PendingState Pending(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = latest_.find(path);
        if (it == latest_.end()) return {};
        // The newest job decides: a whole copy or a removal makes the appends before it moot.
        const Latest& l = it->second;
        if (l.kind == Job::Kind::Write) return {FileWriter::State::Written, l.bytes};
        if (l.kind == Job::Kind::Remove) return {FileWriter::State::Removed, nullptr};
        return {FileWriter::State::Changing, nullptr};
    }

    bool Flush() {
        Wait();
        SayFailures();
        std::lock_guard lock(mutex_);
        bool ok = !failed_;
        failed_ = false;
        return ok;
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        const uint64_t target = asked_;
        done_.wait(lock, [&] { return landed_ >= target || !thread_; });
    }

    void SayFailures() {
        std::vector<std::string> said;
        {
            std::lock_guard lock(mutex_);
            said.swap(failures_);
        }
        for (const std::string& line : said) Log::Error(line);
    }

    uint64_t asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    uint64_t landed() {
        std::lock_guard lock(mutex_);
        return landed_;
    }

private:
    struct Latest {
        uint64_t number = 0;
        Job::Kind kind = Job::Kind::Write;
        FileWriter::Bytes bytes;
    };

    // Does one job the way it always was done (a whole file: temporary, fsync, rename).
    static bool Land(const Job& job, std::string& error) {
        bool ok = true;
        switch (job.kind) {
            case Job::Kind::Write:
                ok = Storage::WriteFileAtomically(job.path, *job.bytes, &error);
                break;
            case Job::Kind::Append:
                ok = AppendNow(job.path, *job.bytes, error);
                break;
            case Job::Kind::Remove: {
                std::error_code ec;
                std::filesystem::remove(job.path, ec);
                break;
            }
            case Job::Kind::Rewrite: {
                std::ifstream in(job.path, std::ios::binary);
                std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (auto text = job.rewrite(current))
                    ok = Storage::WriteFileAtomically(job.path, std::string_view(*text), &error);
                break;
            }
        }
        return ok;
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            std::string error;
            const bool ok = Land(job, error);
            lock.lock();
            Landed(job, ok, error);
        }
    }

    // What a landed job leaves (the lock held, or the only thread): its failure, to be said by the game's
    // own thread at its next save or wait (the log is the game thread's), and those waiting told.
    void Landed(const Job& job, bool ok, const std::string& error) {
        if (!ok)
            failures_.push_back(job.who.empty() ? "Save file failed: " + error
                                                : job.who + ": cannot write " + job.path + ": " + error);
        failed_ = failed_ || !ok;
        landed_ = job.number;
        if (auto it = latest_.find(job.path); it != latest_.end()) {
            if (it->second.number == job.number) latest_.erase(it);
        }
        done_.notify_all();
    }

    // A forked child (a test's killed saver) starts with no writer thread: its own first save starts
    // one. The lock is held across the fork so the child never inherits it locked.
    static void BeforeFork() { Get().mutex_.lock(); }
    static void AfterForkParent() { Get().mutex_.unlock(); }
    static void AfterForkChild() {
        Writer& w = Get();
        w.thread_ = nullptr;  // the parent's thread does not exist here (its object is left alone)
        w.jobs_.clear();
        w.failures_.clear();
        w.latest_.clear();
        w.landed_ = w.asked_;
        w.mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    std::unordered_map<std::string, Latest> latest_;
    std::thread* thread_ = nullptr;
    uint64_t asked_ = 0, landed_ = 0;
    bool failed_ = false, stop_ = false;
};

}  // namespace

void FileWriter::Write(std::string path, std::vector<uint8_t> bytes, std::string who) {
    Writer::Get().Add(Job::Kind::Write, std::move(path),
                      std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), nullptr,
                      std::move(who));
}

void FileWriter::Append(std::string path, std::string text) {
    Writer::Get().Add(Job::Kind::Append, std::move(path),
                      std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end()));
}

void FileWriter::Rewrite(std::string path, Rewriter rewrite) {
    Writer::Get().Add(Job::Kind::Rewrite, std::move(path), nullptr, std::move(rewrite));
}

void FileWriter::Remove(std::string path) {
    Writer::Get().Add(Job::Kind::Remove, std::move(path), nullptr);
}

FileWriter::PendingState FileWriter::Pending(const std::string& path) {
    return Writer::Get().Pending(path);
}

bool FileWriter::Flush() {
    return Writer::Get().Flush();
}

void FileWriter::Wait() {
    Writer::Get().Wait();
}

uint64_t FileWriter::asked() {
    return Writer::Get().asked();
}

uint64_t FileWriter::landed() {
    return Writer::Get().landed();
}

}  // namespace Platform
