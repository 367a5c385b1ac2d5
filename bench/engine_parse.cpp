// Reading a 5,000-tile document, the size of a long song's tile list: the game's reader beside a
// hand-written simdjson On-Demand walk into the same records (a fast general reader with none of the
// game reader's checks), and the document reader the game used before. bench/engine_parse_node.sh puts Node's
// JSON.parse of the same text beside them.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Json.h"
#include "support/TileDocumentBuilder.h"

namespace {

using Vantu::Keyfall::SongDataModel;
using Vantu::Keyfall::SongTileData;
using Vantu::Keyfall::TileData;

// Mixes the tile kinds in a fixed pattern, so each run gets the same text. A Dual pair uses up two
// steps of the count, hence the extra ++i: at i = 5 two Duals are added and the loop goes on at 7.
// The step i = 4999 is also a pair (4999 % 7 is 1, 4999 % 11 is 5), so the builder gets 5,001
// calls, which is why the benchmarks test for fewer than 5,000 tiles and not for an exact number.
std::string FiveThousandTiles() {
    MuvraTest::TileDocumentBuilder b("long-song", 3);
    for (int i = 0; i < 5000; ++i) {
        if (i % 7 == 3)
            b.Long(192);
        else if (i % 11 == 5)
            b.Dual().Dual(), ++i;
        else
            b.Normal();
    }
    return b.Text();
}

// Builds the text on the first call and keeps it until the program ends, so the references handed
// out stay valid. The readers, the writer and the --document option share it, which keeps their
// figures comparable.
const std::string& Document() {
    static const std::string text = FiveThousandTiles();
    return text;
}

void BM_ParseTileDocument(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        auto doc = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(text);
        // The null test must come first, since the size is read through the result.
        if (!doc || doc->titledata.size() < 5000) state.SkipWithError("the document did not read");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseTileDocument)->Unit(benchmark::kMillisecond);

// The reference: simdjson's On-Demand walk straight into the records, each key matched by hand, with
// none of the reader's checks (types, ranges, limits, keys given twice, the rest of the text).
namespace od = simdjson::ondemand;

// Reads a JSON integer into a field of type T. simdjson's get() returns an error code, so a
// non-zero result means failure; a number with a fraction, such as 1.5, fails here. The cast to T
// narrows without a range check and also allows T to be an enum.
template <class T>
bool Whole(od::value v, T& out) {
    int64_t i = 0;
    if (v.get_int64().get(i)) return false;
    out = static_cast<T>(i);
    return true;
}
// Takes whole numbers as well as fractions, so 3 reads as 3.0, then rounds the double to the
// field's float.
bool Real(od::value v, float& out) {
    double d = 0;
    if (v.get_double().get(d)) return false;
    out = static_cast<float>(d);
    return true;
}
// The view points into the parser's own buffer, which the next document reuses, so the characters
// are copied into the record.
bool Text(od::value v, std::string& out) {
    std::string_view s;
    if (v.get_string().get(s)) return false;
    out.assign(s);
    return true;
}

// Fills one note from an object whose keys may come in any order. Only the branch whose key
// matches reads the value, as an On-Demand value is meant to be consumed once. An unknown key
// yields true and its value stays unread; the loop then skips past it. A key that is absent leaves
// the field as it was.
bool Note(od::value v, NoteData& n) {
    od::object o;
    if (v.get_object().get(o)) return false;
    for (auto f : o) {
        std::string_view k;
        if (f.unescaped_key().get(k)) return false;
        od::value x = f.value();
        bool ok = k == "timeAppear"       ? Real(x, n.timeAppear)
                  : k == "nodeID"         ? Whole(x, n.nodeID)
                  : k == "duration"       ? Real(x, n.duration)
                  : k == "durationInTick" ? Whole(x, n.durationInTick)
                  : k == "tickAppear"     ? Whole(x, n.tickAppear)
                  : k == "volume"         ? Real(x, n.volume)
                                          : true;
        if (!ok) return false;
    }
    return true;
}

// Works like Note, with the nested notes array read in place before the walk moves on to the next
// key. On failure the tile stays partly filled, so the caller has to drop the whole document.
bool Tile(od::value v, TileData& t) {
    od::object o;
    if (v.get_object().get(o)) return false;
    for (auto f : o) {
        std::string_view k;
        if (f.unescaped_key().get(k)) return false;
        od::value x = f.value();
        bool ok = true;
        if (k == "notes") {
            od::array a;
            if (x.get_array().get(a)) return false;
            for (auto item : a) {
                // The record is added first and filled where it lies, which saves a copy. The
                // reference from back() is used only during this call, so a later growth of the
                // vector does not matter.
                t.notes.emplace_back();
                if (!Note(item.value(), t.notes.back())) return false;
            }
        } else if (k == "type") {
            ok = Whole(x, t.type);
        } else if (k == "subType") {
            ok = Whole(x, t.subType);
        } else if (k == "soundDelay") {
            ok = Real(x, t.soundDelay);
        } else if (k == "startTime") {
            ok = Real(x, t.startTime);
        } else if (k == "startTimeInTicks") {
            ok = Real(x, t.startTimeInTicks);
        } else if (k == "durationInTicks") {
            ok = Whole(x, t.durationInTicks);
        } else if (k == "duration") {
            ok = Real(x, t.duration);
        } else if (k == "score") {
            ok = Whole(x, t.score);
        } else if (k == "index") {
            ok = Whole(x, t.index);
        }
        if (!ok) return false;
    }
    return true;
}

// Empties the list before filling it, so the result holds just the array's values, whereas Tile
// appends to its notes.
bool Floats(od::value v, std::vector<float>& out) {
    od::array a;
    if (v.get_array().get(a)) return false;
    out.clear();
    for (auto item : a) {
        float f = 0;
        if (!Real(item.value(), f)) return false;
        out.push_back(f);
    }
    return true;
}

// The same walk for the song's own fields: each key is compared in turn until one matches, and the
// first value of the wrong type ends the read.
bool Song(od::value v, SongDataModel& s) {
    od::object o;
    if (v.get_object().get(o)) return false;
    for (auto f : o) {
        std::string_view k;
        if (f.unescaped_key().get(k)) return false;
        od::value x = f.value();
        bool ok = true;
        if (k == "ID")
            ok = Whole(x, s.ID);
        else if (k == "name")
            ok = Text(x, s.name);
        else if (k == "author")
            ok = Text(x, s.author);
        else if (k == "songURL")
            ok = Text(x, s.songURL);
        else if (k == "posterURL")
            ok = Text(x, s.posterURL);
        else if (k == "storeID")
            ok = Text(x, s.storeID);
        else if (k == "version")
            ok = Whole(x, s.version);
        else if (k == "pricePrimary")
            ok = Whole(x, s.pricePrimary);
        else if (k == "starsToUnlock")
            ok = Whole(x, s.starsToUnlock);
        else if (k == "maxBPM")
            ok = Real(x, s.maxBPM);
        else if (k == "tickPerTile")
            ok = Whole(x, s.tickPerTile);
        else if (k == "speedModifier")
            ok = Real(x, s.speedModifier);
        else if (k == "speedPerStar")
            ok = Floats(x, s.speedPerStar);
        else if (k == "speedTable")
            ok = Floats(x, s.speedTable);
        else if (k == "singerNames")
            ok = Text(x, s.singerNames);
        else if (k == "Actors")
            ok = Text(x, s.Actors);
        else if (k == "Genre")
            ok = Text(x, s.Genre);
        else if (k == "musicDirector")
            ok = Text(x, s.musicDirector);
        else if (k == "lyricist")
            ok = Text(x, s.lyricist);
        else if (k == "type")
            ok = Whole(x, s.type);
        else if (k == "TrywithAds")
            ok = Whole(x, s.TrywithAds);
        if (!ok) return false;
    }
    return true;
}

// Walks the root object and hands the nested parts to Song and Tile. The parser and the padded
// text must both outlive the walk, because the values are read from them as it goes. Tiles are
// appended, so the document passed in has to be empty.
bool ReferenceWalk(od::parser& parser, const simdjson::padded_string& text, SongTileData& doc) {
    od::document d;
    if (parser.iterate(text).get(d)) return false;
    od::object o;
    if (d.get_object().get(o)) return false;
    for (auto f : o) {
        std::string_view k;
        if (f.unescaped_key().get(k)) return false;
        od::value x = f.value();
        bool ok = true;
        if (k == "songDataModel") {
            ok = Song(x, doc.songDataModel);
        } else if (k == "titledata") {
            od::array a;
            if (x.get_array().get(a)) return false;
            for (auto item : a) {
                doc.titledata.emplace_back();
                if (!Tile(item.value(), doc.titledata.back())) return false;
            }
        } else if (k == "BPM") {
            ok = Real(x, doc.BPM);
        } else if (k == "tickPerQuarterNote") {
            ok = Whole(x, doc.tickPerQuarterNote);
        } else if (k == "denominator") {
            ok = Whole(x, doc.denominator);
        }
        if (!ok) return false;
    }
    return true;
}

void BM_ParseTileDocumentReference(benchmark::State& state) {
    const std::string& text = Document();
    // Kept outside the loop so that its buffers are reused from one pass to the next, and their
    // allocation is not paid for each time.
    od::parser parser;
    for (auto _ : state) {
        // The text is copied into padded room each time, as the game's reader does with its input.
        simdjson::padded_string padded(text);
        // A new record for each pass: the walk appends, so a reused one would grow by a whole song
        // every time.
        SongTileData doc;
        if (!ReferenceWalk(parser, padded, doc) || doc.titledata.size() < 5000)
            state.SkipWithError("the reference walk did not read");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTileDocumentReference)->Unit(benchmark::kMillisecond);

// The document reader every text went through before: a whole document, then the records from it.
void BM_ParseTileDocumentThroughDocument(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        SongTileData doc;
        if (!Platform::Json::FromTree(text, doc) || doc.titledata.size() < 5000)
            state.SkipWithError("the document did not read");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseTileDocumentThroughDocument)->Unit(benchmark::kMillisecond);

void BM_WriteTileDocument(benchmark::State& state) {
    // Parsed once ahead of the loop, so the figure is for writing only.
    auto doc = *Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(Document());
    for (auto _ : state)
        benchmark::DoNotOptimize(Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(doc));
}
BENCHMARK(BM_WriteTileDocument)->Unit(benchmark::kMillisecond);

}  // namespace

// --document=PATH writes the benchmark's text to PATH and stops, for other readers to time the same bytes.
int main(int argc, char** argv) {
    // Looks for the option before the benchmark library sees the arguments, since the library does
    // not know it and the check further down would end the program with 1.
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--document=";
        // substr stops at the end of a shorter argument, so the comparison is simply false there.
        // On a match the path starts after the flag's 11 characters: "--document=a.json" gives
        // "a.json".
        if (std::string_view(argv[i]).substr(0, flag.size()) == flag) {
            // Binary mode keeps line ends untranslated, so the other reader gets the same bytes.
            std::ofstream out(std::string(argv[i] + flag.size()), std::ios::binary);
            out << Document();
            // A file that could not be opened leaves the stream in a failed state, which becomes
            // exit code 1.
            return out ? 0 : 1;
        }
    }
    // Initialize takes out of argv the flags it knows, so whatever is left for the next check is a
    // mistyped or foreign argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
