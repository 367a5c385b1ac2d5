// muvra-content catalogue [--catalogue FILE] [--songs DIR] [--texts FILE] [--built DIR] [--cdn DIR]
//                         [--assets DIR] [--songs-only] [--check]
// The content server's text files from our own sources:
//   cdn/version.txt           the version record (tools/catalogue.json "versions")
//   cdn/store.csv             the catalogue: one row per song of tools/catalogue.json, in its order,
//                             titles, credits, tempo and tile length from the song's source
//   cdn/LocalizationData.csv  the game's text table (tools/text/LocalizationData.json)
// With --built (muvra-content build's output folder) the songs' files are put in place too: the
// downloadable ones under cdn/songs/ (Ogg), the built-in ones under assets/songs/ and assets/songs/wav/
// (WAV), with their rows of the catalogue in assets/songs/built-in.csv. The three text files are committed: a
// person writes them (this command without --songs-only) and commits them. The build passes --songs-only, so
// it never rewrites a committed file behind anyone's back, and --check (a test) fails while the committed
// files differ from what the sources give.
// --check writes nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "ContentSources.h"
#include "PrepareSong.h"
#include "content/catalogue/StoreCsvWriter.h"
#include "platform/Json.h"

namespace MuvraContent {
namespace {
namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-content catalogue: %s\n", message.c_str());
    return 2;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies when the bytes differ, so that an unchanged file keeps its time stamp.
bool CopyIfChanged(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        *error = "missing " + from.string() + " (run muvra-content build first)";
        return false;
    }
    const std::string bytes = ReadText(from);
    if (fs::is_regular_file(to, ec) && ReadText(to) == bytes) return true;
    fs::create_directories(to.parent_path(), ec);
    return WriteWholeFile(to.string(), bytes, error);
}

int RunCatalogue(const std::vector<std::string>& args) {
    const std::string root = MUVRA_SOURCE_DIR;
    std::string cataloguePath = root + "/tools/catalogue.json";
    std::string songsDir = root + "/tools/songs";
    std::string textsPath = root + "/tools/text/LocalizationData.json";
    std::string cdnDir = root + "/cdn";
    std::string assetsDir = root + "/assets";
    std::string builtDir;
    bool check = false;
    bool songsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (args[i] == "--catalogue")
            ok = value(cataloguePath);
        else if (args[i] == "--songs")
            ok = value(songsDir);
        else if (args[i] == "--texts")
            ok = value(textsPath);
        else if (args[i] == "--built")
            ok = value(builtDir);
        else if (args[i] == "--cdn")
            ok = value(cdnDir);
        else if (args[i] == "--assets")
            ok = value(assetsDir);
        else if (args[i] == "--check")
            check = true;
        else if (args[i] == "--songs-only")
            songsOnly = true;
        else
            return Fail("unknown argument " + args[i]);
        if (!ok) return Fail(args[i] + " needs a value");
    }

    std::string error;
    CatalogueSource catalogue;
    if (!CatalogueSource::Load(cataloguePath, songsDir, catalogue, &error)) return Fail(error);
    std::string texts;
    if (!BuildTextTable(textsPath, texts, &error)) return Fail(error);

    const std::vector<std::pair<std::string, std::string>> outputs{
        {"version.txt", Platform::Json::ToText(catalogue.versions, 2) + "\n"},
        {"store.csv", Vantu::Keyfall::StoreCsvWriter::Write(catalogue.StoreSongs())},
        {"LocalizationData.csv", texts},
    };
    int differing = 0;
    for (const auto& [name, text] : outputs) {
        const fs::path path = fs::path(cdnDir) / name;
        if (check) {
            if (ReadText(path) != text) {
                std::fprintf(stderr,
                             "muvra-content catalogue: %s differs from its sources (run `muvra-content "
                             "catalogue` and commit it)\n",
                             path.c_str());
                ++differing;
            }
            continue;
        }
        if (songsOnly) continue;
        std::error_code ec;
        fs::create_directories(cdnDir, ec);
        if (ReadText(path) != text && !WriteWholeFile(path.string(), text, &error)) return Fail(error);
    }
    if (check) {
        if (differing) return 1;
        std::printf("catalogue files are up to date\n");
        return 0;
    }

    if (!builtDir.empty()) {
        const fs::path built = fs::path(builtDir) / "songs";
        for (const CatalogueSong& song : catalogue.songs) {
            // Built-in music ships as WAV (decoded at once, nothing to download); downloads are Ogg.
            const std::string audio = song.storeID + (song.builtIn ? ".wav" : catalogue.audioExtension);
            const std::string tiles = song.storeID + ".bytes";
            const fs::path tilesTo =
                song.builtIn ? fs::path(assetsDir) / "songs" / tiles : fs::path(cdnDir) / "songs" / tiles;
            const fs::path audioTo = song.builtIn ? fs::path(assetsDir) / "songs" / "wav" / audio
                                                  : fs::path(cdnDir) / "songs" / audio;
            std::error_code stale;
            if (song.builtIn) fs::remove(audioTo.parent_path() / (song.storeID + ".ogg"), stale);
            if (!CopyIfChanged(built / tiles, tilesTo, &error) ||
                !CopyIfChanged(built / audio, audioTo, &error))
                return Fail(error);
        }
        // The built-in songs' own rows beside them: the game lists these while no catalogue was ever
        // fetched (a first launch offline, or a server that answers nonsense).
        std::vector<Vantu::Keyfall::SongDataModel> builtIn;
        for (auto& song : catalogue.StoreSongs())
            if (song.songURL.empty()) builtIn.push_back(song);
        const fs::path builtInTable = fs::path(assetsDir) / "songs" / "built-in.csv";
        const std::string text = Vantu::Keyfall::StoreCsvWriter::Write(builtIn);
        if (ReadText(builtInTable) != text && !WriteWholeFile(builtInTable.string(), text, &error))
            return Fail(error);
    }
    std::printf("%zu songs (%d built in) into %s\n", catalogue.songs.size(), catalogue.BuiltInCount(),
                cdnDir.c_str());
    return 0;
}

const bool registered = RegisterCommand({"catalogue",
                                         "catalogue [--catalogue FILE] [--songs DIR] [--texts FILE] [--built "
                                         "DIR] [--cdn DIR] [--assets DIR] [--songs-only] [--check]",
                                         RunCatalogue});

}  // namespace
}  // namespace MuvraContent
