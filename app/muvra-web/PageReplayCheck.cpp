// A replay checked in the page: the same check the native suite makes (ReplayCheck on a bare board),
// so that a replay recorded by a native build can be shown to come to the same summary here.
//
// The bare board is the game's own (gameplay/replay/BareBoard.h), the one the native tests and the
// cloud service check replays on: one builder for every build keeps the comparison honest.
#include <emscripten.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "gameplay/replay/BareBoard.h"
#include "gameplay/replay/ReplayCheck.h"

extern "C" {

// The verdict on a replay's bytes played over its song's tile document, as JSON: "played" (false with
// "error" when the replay was refused), "matches", "recorded" and "replayed" (the two summaries' JSON
// texts). The speeds are the replay's own (no catalogue record is given); the tile document's hash is
// checked against the replay's.
EMSCRIPTEN_KEEPALIVE const char* muvra_check_replay(const uint8_t* replay, int replayLength,
                                                    const uint8_t* tileDocument, int documentLength) {
    static std::string answer;
    const std::string_view replayBytes(reinterpret_cast<const char*>(replay),
                                       replayLength > 0 ? static_cast<size_t>(replayLength) : 0);
    const std::string_view documentBytes(reinterpret_cast<const char*>(tileDocument),
                                         documentLength > 0 ? static_cast<size_t>(documentLength) : 0);
    nlohmann::json out;
    try {
        const auto verdict = Vantu::Keyfall::ReplayCheck::Run(replayBytes, documentBytes, nullptr,
                                                              Vantu::Keyfall::BareReplayBoard());
        out["played"] = verdict.played();
        out["matches"] = verdict.matches();
        out["error"] = verdict.error;
        out["recorded"] = verdict.recordedSummary;
        out["replayed"] = verdict.replayedSummary;
    } catch (const std::exception& e) {
        out["played"] = false;
        out["matches"] = false;
        out["error"] = std::string("the check failed: ") + e.what();
    }
    answer = out.dump();
    return answer.c_str();
}

}  // extern "C"
