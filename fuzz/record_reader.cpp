// The straight record reader against the document reader, on any bytes: whatever the straight reader
// takes, the document reader takes too and reads into the very same record; and FromText (the
// straight reader, then the document reader for what it refuses) gives what the document reader gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/files/DownloadedAssetDatabase.h"
#include "content/posters/TriviaData.h"
#include "content/tiles/SongTileData.h"
#include "core/game/GameConfigModel.h"
#include "platform/Json.h"

namespace {

enum class Shade : uint8_t { Light = 1, Dark = 200 };

// Every kind of field the game's records hold, and some they do not yet.
struct Mixed {
    int64_t wide = -1;
    uint64_t unsignedWide = 1;
    uint16_t narrow = 2;
    int8_t tiny = 3;
    double precise = 0.5;
    float rough = 0.25f;
    bool flag = true;
    Shade shade = Shade::Light;
    std::string text = "text";
    std::vector<bool> flags;
    std::vector<int> numbers{7};
    std::vector<std::vector<float>> grid;
    std::map<std::string, double> weights;
    std::vector<Mixed> children;
    MUVRA_RECORD(Mixed, wide, unsignedWide, narrow, tiny, precise, rough, flag, shade, text, flags, numbers,
                 grid, weights, children)
};

template <class T>
void Compare(std::string_view text) {
    T byTree;
    const bool treeRead = Platform::Json::FromTree(text, byTree);
    T byStream;
    if (Platform::Json::ReadStream(text, byStream) &&
        (!treeRead || Platform::Json::ToText(byStream) != Platform::Json::ToText(byTree))) {
        std::fprintf(stderr, "straight: %s\ndocument: %s\n", Platform::Json::ToText(byStream).c_str(),
                     treeRead ? Platform::Json::ToText(byTree).c_str() : "(not read)");
        std::abort();
    }
    T byText;
    const bool textRead = Platform::Json::FromText(text, byText);
    if (textRead != treeRead ||
        (textRead && Platform::Json::ToText(byText) != Platform::Json::ToText(byTree)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    Compare<Mixed>(text);
    Compare<Vantu::Keyfall::GameConfigModel>(text);
    Compare<Vantu::Keyfall::SongTileData>(text);
    Compare<Vantu::Utils::DownloadedAssetDatabase>(text);
    Compare<Vantu::Keyfall::TriviaData>(text);
    return 0;
}
