/*
 * Pins down how a note track becomes a list of tiles, and which playback notes each tile sounds.
 * Most tests run the PrepareTileData coroutine on the fields of a KeyfallGamePlay component and
 * step the host until the completion callback fires. Notes are grouped by onset, a group yields
 * tiles by its size and length, and a tile then collects the playback notes in its time window.
 * The finished list is also stored on disk under the song's store ID, from where a later call may
 * take it instead of preparing again. Playback lists here are in tick order, which the collecting
 * search depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/midi/TilePreparation.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Vantu::Keyfall;

namespace {

constexpr double SECONDS_PER_TICK = 0.5 / 96;  // 120 beats a minute, 96 ticks a beat

// Ticks and seconds are filled from the same numbers, so a search by tick and one by time must
// agree: tick 96 is 0.5 seconds. A length of zero or less gives a duration of 0. The id lets a
// test tell which notes a tile collected.
NoteData Note(int tick, int durationInTick, int id = 60) {
    NoteData n;
    n.tickAppear = tick;
    n.durationInTick = durationInTick;
    n.timeAppear = float(SECONDS_PER_TICK * tick);
    n.duration = durationInTick > 0 ? float(SECONDS_PER_TICK * durationInTick) : 0.0f;
    n.nodeID = id;
    n.volume = 1;
    return n;
}

class TilePreparationTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        // Sends the stored lists to a temporary directory, so that a list left by one test cannot
        // be picked up by another.
        SaveBinarySongDataSystem::SetWritableDirectory(directory.str());
        LevelDataModel initial;
        initial.songData.storeID = "song_a";
        initial.songData.version = 3;
        initial.songData.tickPerTile = 96;
        engine.SetLevelData(initial);
        // SetLevelData derives both limits from tickPerTile: 96 * 0.875 = 84 and 96 * 1.125 = 108.
        // The lengths used in the tests are chosen around these two numbers, so they are checked
        // before anything else.
        ASSERT_EQ(engine.minTickPerTile, 84);
        ASSERT_EQ(engine.maxTickPerTile, 108);
    }

    // The preparation works on the run engine's own fields.
    TilePreparationTarget Target() {
        return {engine.minTickPerTile, engine.maxTickPerTile, &engine.currentLevelData,
                &engine.listTilesData};
    }

    // Starts the routine and steps frames until it completes; the number of steps it took.
    int Prepare(std::vector<NoteData> notes, std::vector<NoteData> playback) {
        engine.StartCoroutine(TilePreparation::PrepareTileData(
            Target(), std::move(notes), std::move(playback), 0, [this](float p) { progress.push_back(p); },
            [this] { ++completed; }, nullptr));
        int steps = 0;
        while (!completed && steps < 10000) {
            host.Step();
            ++steps;
        }
        return steps;
    }

    std::vector<int> Ids(const TileData& t) {
        std::vector<int> ids;
        for (auto& n : t.notes) ids.push_back(n.nodeID);
        return ids;
    }

    MuvraTest::TempDirectory directory;
    // Must stay above level and list, because members are initialized in the order of their
    // declaration and those two bind to fields of this component.
    KeyfallGamePlay& engine = world().CreateObject("KeyfallGamePlay").AddComponent<KeyfallGamePlay>();
    LevelDataModel& level = engine.currentLevelData;
    std::vector<TileData>& list = engine.listTilesData;
    std::vector<float> progress;
    int completed = 0;
};

TEST_F(TilePreparationTest, ClassifiesByLengthAgainstTheTileLimits) {
    // Both limits are inclusive: 84 and 108 still make normal tiles, 109 makes a long one and 83
    // none. The dropped note comes last, so the position in the list matches the position in notes
    // for the checks below.
    std::vector<NoteData> notes{Note(0, 84, 1), Note(200, 108, 2), Note(400, 109, 3), Note(600, 83, 4)};
    Prepare(notes, notes);

    ASSERT_EQ(list.size(), 3u);  // 83 ticks is too short for a tile
    EXPECT_EQ(list[0].type, TileType::Normal);
    EXPECT_EQ(list[1].type, TileType::Normal);
    EXPECT_EQ(list[2].type, TileType::LongNote);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(list[size_t(t)].subType, TileType::Normal);
        EXPECT_EQ(Ids(list[size_t(t)]), (std::vector<int>{t + 1}));
        EXPECT_EQ(list[size_t(t)].index, t);
        EXPECT_EQ(list[size_t(t)].durationInTicks, notes[size_t(t)].durationInTick);
        EXPECT_FLOAT_EQ(list[size_t(t)].duration, notes[size_t(t)].duration);
        EXPECT_FLOAT_EQ(list[size_t(t)].startTimeInTicks, float(notes[size_t(t)].tickAppear));
        EXPECT_FLOAT_EQ(list[size_t(t)].startTime, notes[size_t(t)].timeAppear);
        EXPECT_EQ(list[size_t(t)].score, 0);
    }
}

struct DualCase {
    // With 4 the pair takes list positions 4 and 5, with 5 it takes 5 and 6, so the two cases
    // cover both parities.
    int leadingNotes;               // single notes before the pair: the pair sits at this position
    bool firstHalfFirst;            // an even position gives the first half first
    // At position 4 the first half starts its search at the note with id 60 and finds 60 and 64.
    // At position 5 the first half is the second tile, at list position 6, so its search starts at
    // 64 and misses 60.
    std::vector<int> firstHalfIds;  // the search starts at the tile's own position in the list
};

class DualGroup : public TilePreparationTest, public testing::WithParamInterface<DualCase> {};

TEST_P(DualGroup, SplitsTheNoteIntoHalvesInPositionParityOrder) {
    std::vector<NoteData> notes;
    for (int n = 0; n < GetParam().leadingNotes; ++n) notes.push_back(Note(n * 96, 96, 10 + n));
    const int at = GetParam().leadingNotes * 96;
    notes.push_back(Note(at, 100, 60));
    notes.push_back(Note(at, 100, 64));
    notes.push_back(Note(at + 200, 96, 67));
    std::vector<NoteData> playback = notes;
    // Goes in before the closing note to keep the playback list in tick order: at, at, at + 50, at
    // + 200.
    playback.insert(playback.end() - 1, Note(at + 50, 20, 70));  // sounds in the second half

    Prepare(notes, playback);

    ASSERT_EQ(list.size(), size_t(GetParam().leadingNotes + 3));
    const TileData& a = list[size_t(GetParam().leadingNotes)];
    const TileData& b = list[size_t(GetParam().leadingNotes + 1)];
    const TileData& firstHalf = GetParam().firstHalfFirst ? a : b;
    const TileData& secondHalf = GetParam().firstHalfFirst ? b : a;
    for (const TileData* t : {&a, &b}) {
        EXPECT_EQ(t->subType, TileType::Dual);
        EXPECT_EQ(t->type, TileType::Normal);
        EXPECT_EQ(t->durationInTicks, 100);  // the whole note, for both halves
        EXPECT_FLOAT_EQ(t->duration, notes[size_t(GetParam().leadingNotes)].duration);
        EXPECT_FLOAT_EQ(t->startTimeInTicks, float(at));
    }
    EXPECT_FLOAT_EQ(firstHalf.soundDelay, 0);
    // The second half sounds from the middle of the note: 100 ticks last about 0.52 seconds, so
    // the delay is about 0.26.
    EXPECT_FLOAT_EQ(secondHalf.soundDelay, notes[size_t(GetParam().leadingNotes)].duration * 0.5f);
    // Windows [at, at + 50) and [at + 50, at + 200).
    EXPECT_EQ(Ids(firstHalf), GetParam().firstHalfIds);
    EXPECT_EQ(Ids(secondHalf), (std::vector<int>{70}));
}

INSTANTIATE_TEST_SUITE_P(Positions, DualGroup,
                         testing::Values(DualCase{4, true, {60, 64}}, DualCase{5, false, {64}}),
                         [](const auto& info) {
                             return "AtPosition" + std::to_string(info.param.leadingNotes);
                         });

// A group that makes no tile takes no list position either, so positions in the list fall behind
// those in the notes. The notes with ids 4 and 5 become tiles 0 and 1, which is what allows the
// three at tick 288 to become tile 2.
TEST_F(TilePreparationTest, ThreeNotesMakeOneBigTileOnceTwoTilesExistAndFourMakeNone) {
    std::vector<NoteData> notes{Note(0, 96, 1),    Note(0, 96, 2),    Note(0, 96, 3),    // too early: no tile
                                Note(96, 96, 4),   Note(192, 96, 5),                     //
                                Note(288, 96, 6),  Note(288, 96, 7),  Note(288, 96, 8),  // big
                                Note(384, 96, 9),  Note(480, 96, 10), Note(480, 96, 11),
                                Note(480, 96, 12), Note(480, 96, 13),  // four together: none
                                Note(576, 96, 14)};
    Prepare(notes, notes);

    std::vector<TileType> subTypes;
    for (auto& t : list) subTypes.push_back(t.subType);
    EXPECT_EQ(subTypes, (std::vector<TileType>{TileType::Normal, TileType::Normal, TileType::Big,
                                               TileType::Normal, TileType::Normal}));
    // The big tile collects from its own position: its three notes, up to the next group.
    EXPECT_EQ(Ids(list[2]), (std::vector<int>{6, 7, 8}));
    EXPECT_FLOAT_EQ(list[2].startTimeInTicks, 288);
    EXPECT_EQ(Ids(list[4]), (std::vector<int>{14}));
}

TEST_F(TilePreparationTest, TheLastSingleNoteEndsItsWindowAtItsOwnEnd) {
    std::vector<NoteData> notes{Note(0, 96, 1), Note(96, 120, 2)};
    // No later group closes the window, so it ends at 96 + 120 = 216. The note at 215 is still
    // inside, the one at 216 is not.
    std::vector<NoteData> playback{Note(0, 96, 1), Note(96, 120, 2), Note(215, 5, 3), Note(216, 5, 4)};
    Prepare(notes, playback);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].type, TileType::LongNote);
    EXPECT_EQ(Ids(list[1]), (std::vector<int>{2, 3}));
}

// The third tile starts its search at playback position 2, just past the end of a list of two. The
// tile itself is still made.
TEST_F(TilePreparationTest, APlaybackListShorterThanTheNotePositionLeavesTheTileSilent) {
    std::vector<NoteData> notes{Note(0, 96, 1), Note(96, 96, 2), Note(192, 96, 3)};
    Prepare(notes, {Note(0, 96, 1), Note(96, 96, 2)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Ids(list[0]), (std::vector<int>{1}));
    EXPECT_EQ(Ids(list[1]), (std::vector<int>{2}));
    EXPECT_TRUE(list[2].notes.empty());
}

TEST_F(TilePreparationTest, PreparesOneGroupPerFrameAndCompletesAFrameAfterStoring) {
    std::vector<NoteData> notes;
    for (int n = 0; n < 5; ++n) notes.push_back(Note(n * 96, 96));
    list.push_back(TileData{});  // the engine's previous list goes at once

    engine.StartCoroutine(TilePreparation::PrepareTileData(
        Target(), notes, notes, 0, [this](float p) { progress.push_back(p); }, [this] { ++completed; },
        nullptr));
    // Starting the coroutine already runs it up to its first wait: the old list is cleared and
    // progress 0 reported before any frame has passed.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(progress, (std::vector<float>{0.0f}));
    host.Step(4);
    EXPECT_EQ(list.size(), 4u);
    // Progress is the number of groups done out of 5, reported ahead of the next group. There is
    // no report of 1; the end is told by the completion callback.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
    host.Step();
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(completed, 0);
    host.Step();
    EXPECT_EQ(completed, 1);
}

// Two normal frames prepare two groups and bring the reports to three, counting the one at the
// start. The 1.5 second frame then prepares the other 48 groups without reporting, and completion
// still waits for one more frame.
TEST_F(TilePreparationTest, AfterOneLongFrameGapTheRestIsPreparedInThatFrame) {
    std::vector<NoteData> notes;
    for (int n = 0; n < 50; ++n) notes.push_back(Note(n * 96, 96));
    engine.StartCoroutine(TilePreparation::PrepareTileData(
        Target(), notes, notes, 0, [this](float p) { progress.push_back(p); }, [this] { ++completed; },
        nullptr));
    host.Step(2);
    host.StepFrame(1.5);
    EXPECT_EQ(list.size(), 50u);
    EXPECT_EQ(progress.size(), 3u);
    host.StepFrame(1.5);
    EXPECT_EQ(completed, 1);
}

// Even without notes the completion comes a frame later and not inside StartCoroutine, so a caller
// may finish its own setup first. The stored document still carries the song data.
TEST_F(TilePreparationTest, AnEmptyNoteTrackStoresAnEmptyListAndCompletesAfterOneFrame) {
    engine.StartCoroutine(TilePreparation::PrepareTileData(
        Target(), {}, {}, 0, nullptr, [this] { ++completed; }, nullptr));
    EXPECT_EQ(completed, 0);
    host.Step();
    EXPECT_EQ(completed, 1);
    auto stored = SaveBinarySongDataSystem::LoadTileData("song_a");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->titledata.empty());
    EXPECT_EQ(stored->songDataModel.storeID, "song_a");
    EXPECT_EQ(stored->songDataModel.version, 3);
}

TEST_F(TilePreparationTest, TheStoredDocumentReadsBackAsThePreparedList) {
    // The two notes at tick 96 become a pair of half tiles, so four notes give 1 + 2 + 1 = 4
    // tiles.
    std::vector<NoteData> notes{Note(0, 96, 60), Note(96, 100, 62), Note(96, 100, 65), Note(300, 150, 67)};
    level.songData.name = "Ode";
    Prepare(notes, notes);
    ASSERT_EQ(list.size(), 4u);

    auto stored = SaveBinarySongDataSystem::LoadTileData("song_a");
    ASSERT_TRUE(stored.has_value());
    SongTileData expected;
    expected.songDataModel = level.songData;
    expected.titledata = list;
    // Comparing the JSON text covers the serialized fields of both documents at once, without
    // listing them here.
    EXPECT_EQ(Platform::Json::ToText(*stored), Platform::Json::ToText(expected));
    EXPECT_FLOAT_EQ(stored->BPM, 0);  // the routine leaves the timing fields to whoever fills them
}

TEST_F(TilePreparationTest, UsesTheStoredListOfTheSameVersionAndPreparesAnewOtherwise) {
    SongTileData stored;
    stored.songDataModel = level.songData;
    // Seven tiles could not come from the two notes below, so the size of the list tells whether
    // it was loaded or prepared.
    stored.titledata.resize(7);
    ASSERT_TRUE(SaveBinarySongDataSystem::SaveTileData(stored, "song_a"));
    level.noteData = {Note(0, 96), Note(96, 96)};
    level.playbackData = level.noteData;

    TilePreparation::PrepareTileData(
        engine, Target(), nullptr, [this] { ++completed; }, nullptr);
    // A stored list completes within the call itself, with no frame stepped.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(list.size(), 7u);

    // The stored document still says version 3, so it no longer matches and the tiles are prepared
    // anew.
    level.songData.version = 4;
    completed = 0;
    TilePreparation::PrepareTileData(
        engine, Target(), nullptr, [this] { ++completed; }, nullptr);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(list.empty());
    // One frame for each of the two groups, and one more for the completion.
    host.Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(list.size(), 2u);
    // The new list has replaced the stored one under the same store ID.
    EXPECT_EQ(SaveBinarySongDataSystem::LoadTileData("song_a")->songDataModel.version, 4);
}

// The result is the position of the note that ended the search, or -1 when the list ran out first.
// In the first case the notes at 96, 96 and 120 are taken and the one at 192, position 5, stops
// the search. A note exactly at the start of the window is taken even if the window also ends
// there.
TEST(AddConcurrentMidiData, CollectsTheWindowFromTheSearchStart) {
    std::vector<NoteData> playback{Note(0, 10, 1),  Note(50, 10, 2),  Note(96, 10, 3),
                                   Note(96, 10, 4), Note(120, 10, 5), Note(192, 10, 6)};
    struct Case {
        int from, to, start;
        int result;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {96, 192, 0, 5, {3, 4, 5}},  // earlier notes skipped, stops at the first note at the end
        {96, 192, 3, 5, {4, 5}},     // the search starts where it is told
        {96, 96, 0, 4, {3, 4}},      // an empty window still takes the notes that start with it
        {100, 300, 0, -1, {5, 6}},   // ran out
        {0, 50, 6, -1, {}},          // started past the end
    };
    for (const Case& c : cases) {
        TileData byTick, byTime;
        EXPECT_EQ(TilePreparation::AddConcurrentMidiDataByTick(byTick, playback, c.from, c.to, c.start),
                  c.result);
        EXPECT_EQ(
            TilePreparation::AddConcurrentMidiDataByTime(byTime, playback, float(SECONDS_PER_TICK * c.from),
                                                         float(SECONDS_PER_TICK * c.to), c.start),
            c.result);
        std::vector<int> tickIds, timeIds;
        for (auto& n : byTick.notes) tickIds.push_back(n.nodeID);
        for (auto& n : byTime.notes) timeIds.push_back(n.nodeID);
        EXPECT_EQ(tickIds, c.ids) << c.from << ".." << c.to << " from " << c.start;
        EXPECT_EQ(timeIds, c.ids) << c.from << ".." << c.to << " from " << c.start;
    }
    TileData tile;
    // An empty playback list gives 0, not the -1 of a search that ran out.
    EXPECT_EQ(TilePreparation::AddConcurrentMidiDataByTick(tile, {}, 0, 10, 0), 0);
}

// Two tiles share the shortest length of 90 ticks; the log has to name the start time of the
// earlier one in the list, 1.5 and not 2.25.
TEST_F(TilePreparationTest, LogsTheFirstOfTheShortestTiles) {
    std::vector<TileData> tiles(3);
    tiles[0].durationInTicks = 120;
    tiles[1].durationInTicks = 90;
    tiles[1].startTime = 1.5f;
    tiles[2].durationInTicks = 90;
    tiles[2].startTime = 2.25f;
    TilePreparation::checkLeastDuration(tiles);
    EXPECT_TRUE(log.Contains("Min duration in ticks is 90 at time 1.5"));
}

}  // namespace
