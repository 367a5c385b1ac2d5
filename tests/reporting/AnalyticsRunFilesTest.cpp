// A whole run of three passes on the headless board with the local analytics files installed, its end
// reported as the result screen reports it, and the files read back line by line as a tool reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessHost.h"
#include "backends/local/JsonLinesFile.h"
#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "backends/local/LocalPlayerEventLog.h"
#include "events/MessageBus.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "support/HeadlessRunHost.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using namespace Vantu::Keyfall;
using Platform::JsonLinesFile;
using Strings = std::vector<std::string>;

namespace {

// Names come back in file order, so comparing the result with a list checks the sequence of events
// as well as their presence.
Strings EventNames(const JsonLinesFile::ReadBack& back) {
    Strings names;
    for (const auto& line : back.lines) names.push_back(line["event"].get<std::string>());
    return names;
}

}  // namespace

TEST(AnalyticsFilesOfARun, AThreePassRunReadsBackLineByLine) {
    // Declared before the three logs, so it is destroyed after them and outlives whatever they
    // still write on the way out.
    MuvraTest::TempDirectory dir;
    Platform::HeadlessHost host(1080, 1920, 60, 3);
    Vantu::Utils::MessageBus::Instance().Initialize();
    Platform::LocalEngineAnalytics engine(dir.path());
    Platform::LocalPlayerEventLog backend(host.world(), dir.path());
    Platform::LocalMobileAnalytics mobile(dir.path());
    auto& helper = Vantu::Utils::AnalyticsHelper::Instance();
    helper.SetServices(&engine, &backend, &mobile);

    BoardSceneRefs refs = BoardScene::Build(host.world());
    SimRunServices services;
    refs.gameplay->services = &services;
    ::BoardRunView view(refs);
    refs.gameplay->view = &view;
    MuvraTest::HeadlessRunHost adapter(host);
    RunOptions options;
    options.bot = *SimBot::Parse("perfect");
    options.passes = 3;
    RunDriver driver(
        adapter, {refs.gameplay, refs.noteField, refs.fieldCamera, refs.lineRoot, refs.noteStart}, options);
    MuvraTest::TileDocumentBuilder song("ode");
    song.Normals(120);
    const RunSummary run = driver.Run(song.Level(), song.Build());
    ASSERT_EQ(run.endReason, "passes");
    ASSERT_EQ(run.starSteps, 6);
    const std::string title = song.Level().songData.name;
    // The two 3s are the stars and crowns that six star steps make: the first three steps count as
    // stars, the rest as crowns.
    helper.LogSongFinished(title, run.score, 3, 3, run.smallTiles, run.bigTiles, run.score);
    host.Step();
    // The logs are still open and may hold queued lines, so each is flushed before its file is
    // read.
    engine.Flush();
    backend.Flush();
    mobile.Flush();

    const auto engineLines = JsonLinesFile::ReadAll(engine.path(), JsonLinesFile::Limits{}.keptFiles);
    const auto backendLines = JsonLinesFile::ReadAll(backend.path(), JsonLinesFile::Limits{}.keptFiles);
    const auto mobileLines = JsonLinesFile::ReadAll(mobile.path(), JsonLinesFile::Limits{}.keptFiles);
    for (const auto* back : {&engineLines, &backendLines, &mobileLines}) EXPECT_EQ(back->skipped, 0);
    // The engine log gets only the start and the end of the run; the other two also get star_in
    // and crown_in, both after song_over.
    EXPECT_EQ(EventNames(engineLines), (Strings{"song_start", "song_over"}));
    const Strings runEvents{"song_start", "song_over", "star_in", "crown_in"};
    EXPECT_EQ(EventNames(backendLines), runEvents);
    EXPECT_EQ(EventNames(mobileLines), runEvents);
    // The name checks above let the test go on after a failure; this one stops it before lines[1],
    // the song_over entry, is taken from a list too short to have it.
    ASSERT_EQ(backendLines.lines.size(), 4u);
    const auto& over = backendLines.lines[1]["body"];
    EXPECT_EQ(over["song_title"], title);
    EXPECT_EQ(over["score"], run.score);
    // 120 tiles a pass over three passes make 360.
    EXPECT_EQ(over["tiles_clicked_small"], 360);
    // The mobile log keeps its values under "parameters" and the score as text, while the backend
    // log has it as a number under "body".
    EXPECT_EQ(mobileLines.lines[1]["parameters"]["score"], std::to_string(run.score));
    // The helper is a shared instance that was given pointers to this test's locals, so they are
    // taken back before those locals go out of scope.
    helper.SetServices(nullptr, nullptr, nullptr);
}
