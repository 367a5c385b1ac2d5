/*
 * Gives the download tests their common ground. DownloadTest points the global writable path at a
 * temporary folder and reloads the downloader; a test then starts a download with callbacks taken
 * from an Outcome and calls Pump until Ended() is true. The destructor restores the old path and
 * reloads again. The writable path and the downloader are shared by the whole process, so only one
 * such fixture may be alive at a time.
 */
#pragma once
// A headless World with the real curl client, a loopback server and a fresh writable folder.
// Pump() steps small frames while waiting for the network, so headless time keeps pace with real
// time; StepSeconds() then jumps headless time ahead while the server holds still.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/curl/NetworkServices.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/files/AssetDownloader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/WebClient.h"
#include "platform/storage/Storage.h"
#include "support/HeadlessFixture.h"
#include "support/LoopbackServer.h"

namespace MuvraTest {

// Owns its folder and deletes it with everything inside at the end of its life. Don't copy it: the
// copy's destructor would delete the same folder.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "muvra-files-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the real folder name
        // once the call has succeeded.
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder() {
        // With an error_code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::vector<std::string> Names(const std::string& sub = {}) const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(sub.empty() ? path : path + "/" + sub))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order; sorting lets tests compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string path;
};

class DownloadTest : public HeadlessTest {
protected:
    DownloadTest() {
        writable = root.path + "/data";
        std::filesystem::create_directories(writable);
        // The path is set before Reload, so the downloader starts again from the new, empty
        // folder. The destructor keeps the same order with the old path.
        Platform::Storage::SetWritablePath(writable);
        Vantu::Utils::AssetDownloader::Reload();
        world().Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());
    }
    ~DownloadTest() override {
        server.Stop();
        Platform::Storage::SetWritablePath(previousWritable);
        Vantu::Utils::AssetDownloader::Reload();
    }

    Vantu::Utils::AssetDownloader& downloader() { return Vantu::Utils::AssetDownloader::Instance(); }

    // Steps until the predicate holds; false after `realSeconds` of wall time.
    bool Pump(const std::function<bool()>& predicate, double realSeconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The predicate is tested first, so a condition that already holds returns true without
        // stepping a frame.
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > until) return false;
            client.Poll(2);
            host.StepFrame(0.002);
        }
        return true;
    }

    // Member initialisers run before the constructor body, so this still reads the old path. Order
    // matters further down too: client refers into network and must come after it.
    std::string previousWritable = Platform::Storage::WritablePath();
    TemporaryFolder root;
    std::string writable;
    Backends::NetworkServices network{world(), false};
    Backends::CurlWebClient& client = network.client();
    LoopbackServer server;
};

// A mono 16-bit PCM WAV file of `frames` silent samples at 8000 Hz.
inline std::string Wav(uint32_t frames) {
    std::string w;
    // Writes the low byte first, as WAV requires: put(8000, 4) appends 40 1F 00 00 in hex.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Two bytes per frame, so Wav(400) has 800 bytes of sound.
    uint32_t data = frames * 2;
    w += "RIFF";
    // The size counts what follows this field: 8 bytes of "WAVEfmt ", 4 of length, 16 of format
    // and 8 of data header make 36, plus the samples.
    put(36 + data, 4);
    w += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(8000, 4);
    // Bytes per second: 8000 frames of 2 bytes. The next two fields are the bytes per frame and
    // the bits per sample.
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    w += "data";
    put(data, 4);
    w.append(data, '\0');
    return w;
}

// Everything a download reported, in order.
struct Outcome {
    std::vector<float> progress;
    std::vector<std::string> failures;
    std::vector<std::string> events;  // "songDownloadFinished", "finished"
    Vantu::Utils::DownloadedFile file;
    Platform::AudioClipPtr clip;
    std::string tileText;
    bool finished = false;

    // Either ending counts, so a test waiting on this must still check which one came.
    bool Ended() const { return finished || !failures.empty(); }
    auto Progress() {
        // The callbacks made here capture this, so the Outcome must stay in place, neither moved
        // nor destroyed, until the download can no longer report.
        return [this](float p) { progress.push_back(p); };
    }
    auto Fail() {
        return [this](const std::string& m) { failures.push_back(m); };
    }
    auto Finished() {
        return [this](const Vantu::Utils::DownloadedFile& f) {
            file = f;
            finished = true;
            events.push_back("finished");
        };
    }
    auto LevelFinished() {
        return [this](Platform::AudioClipPtr c, const std::string& text) {
            clip = std::move(c);
            tileText = text;
            finished = true;
            events.push_back("finished");
        };
    }
    auto SongDownloadFinished() {
        return [this] { events.push_back("songDownloadFinished"); };
    }
};

}  // namespace MuvraTest
