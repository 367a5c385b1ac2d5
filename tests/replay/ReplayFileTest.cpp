// The replay file: every kind of step written and read back bit for bit; cut, damaged and hostile
// files refused with a message saying what is wrong; a replay checked against the wrong song, other
// speeds, or lasting longer than its song, refused before anything is played.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>

#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayWire.h"
#include "support/RecordedRun.h"
#include "support/ReplayBoard.h"
#include "support/ShippedSongs.h"

namespace {
using namespace Vantu::Keyfall;
using Platform::InputEvent;
using Platform::InputEventKind;
using Platform::KeyCode;

// Leaves `kind` at its default, which has to be Frames: the tests below compare these steps as
// frames and count them in FrameCount.
ReplayStep Frames(uint32_t n, double seconds) {
    ReplayStep s;
    s.frames = n;
    s.seconds = seconds;
    return s;
}
ReplayStep Input(InputEvent e) {
    ReplayStep s;
    s.kind = ReplayStep::Kind::Input;
    s.input = e;
    return s;
}
ReplayStep Touch(InputEventKind kind, int finger, float x, float y) {
    return Input(InputEvent::Touch(kind, finger, {x, y}));
}

// The replay that the reading, cutting and damaging tests all start from. Its values are picked to
// show a lossy encoding: negative numbers, 64-bit values that use their top bit, a negative zero
// and fractions that have no exact binary form. A new header field or kind of step belongs here
// too, with a value other than its default, or the tests below will not notice when it is lost.
Replay EveryKindOfStep() {
    Replay r;
    r.header.storeID = "ode_to_joy";
    r.header.documentVersion = -3;
    r.header.documentHash = 0xfedcba9876543210ull;
    r.header.speedModifier = 1.1f;
    r.header.speedPerStar = {0.1f, 0.2f};
    // -0.0f equals 0 under ==, so only a comparison of the bits can tell whether its sign came
    // through.
    r.header.speedTable = {1056, 1182.72f, 0, -0.0f, 3};
    r.header.seed = ~0ull;
    r.header.audioOffsetMs = -120;
    r.header.screenWidth = 1080;
    r.header.screenHeight = 2340;
    r.header.frameSeconds = 1.0 / 60;
    r.header.passes = 2;
    r.header.continues = 1;
    r.header.maxSeconds = 12.5;
    r.header.player = "human=7";
    r.header.config = R"({"diamondChance":0.5})";
    InputEvent wheel = InputEvent::Touch(InputEventKind::Wheel, 0, {10, 20});
    wheel.wheel = -2.5f;
    // The order matters, since a lift can be written without a point when it happens where its
    // finger went down. Finger 1 goes down and up at one point, while finger 15 goes down near the
    // left edge, moves, and is cancelled at (3, 4), so its own point has to be written. The End
    // step comes last.
    r.steps = {
        Frames(36, 1.0 / 60),
        Touch(InputEventKind::TouchDown, 1, 672.5625f, 233.93211f),
        Touch(InputEventKind::TouchUp, 1, 672.5625f, 233.93211f),  // where it went down: no point
        Frames(1, 0.016731),                                       // a window's frame, to the microsecond
        Frames(1, 1.0 / 59.94),                                    // one that is not
        Touch(InputEventKind::TouchDown, 15, 0.1f, -0.0f),
        Touch(InputEventKind::TouchMove, 15, 1e-7f, 1919.99f),
        Touch(InputEventKind::TouchCancel, 15, 3, 4),  // elsewhere: its point
        Touch(InputEventKind::TouchDown, 300, 5, 6),   // a finger beyond those tracked
        Touch(InputEventKind::TouchUp, 300, 5, 6),
        Input(InputEvent::Key(InputEventKind::KeyDown, KeyCode::J)),
        Input(InputEvent::Key(InputEventKind::KeyUp, KeyCode::J)),
        Input(wheel),
        Input(InputEvent::Touch(InputEventKind::PointerMove, 0, {7, 8})),
        ReplayStep{ReplayStep::Kind::Continue},
        Frames(1000, 1.0 / 60),
        ReplayStep{ReplayStep::Kind::End},
    };
    // Has to be a reason the reader knows: it refuses an end with any other word, as the "won"
    // case below shows.
    r.endReason = "passes";
    r.summary = R"({"score":296})";
    return r;
}

// Compares the bits because == is too lenient for a round trip: it calls 0.0 and -0.0 equal
// although the sign bit differs. A call that mixes float and double is ambiguous between the two
// overloads and does not compile, so an expected value needs the type of its field.
bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Writes the replay, reads it back, compares the fields and then writes the result once more.
// Floating-point fields go through SameBits, because a replay that is off by one bit could play
// differently.
TEST(ReplayFile, EveryKindOfStepReadsBackBitForBit) {
    const Replay r = EveryKindOfStep();
    const std::string bytes = ReplayFile::Write(r);
    std::string error;
    auto back = ReplayFile::Read(bytes, &error);
    ASSERT_TRUE(back) << error;
    const ReplayHeader &a = r.header, &b = back->header;
    EXPECT_EQ(b.storeID, a.storeID);
    EXPECT_EQ(b.documentVersion, a.documentVersion);
    EXPECT_EQ(b.documentHash, a.documentHash);
    EXPECT_TRUE(SameBits(b.speedModifier, a.speedModifier));
    // Stops the test on a difference in length, since the loop indexes both tables by the length
    // of the first.
    ASSERT_EQ(b.speedTable.size(), a.speedTable.size());
    for (size_t i = 0; i < a.speedTable.size(); ++i) EXPECT_TRUE(SameBits(b.speedTable[i], a.speedTable[i]));
    EXPECT_EQ(b.speedPerStar.size(), 2u);
    EXPECT_EQ(b.seed, a.seed);
    EXPECT_EQ(b.audioOffsetMs, -120);
    EXPECT_EQ(b.screenWidth, 1080);
    EXPECT_EQ(b.screenHeight, 2340);
    EXPECT_TRUE(SameBits(b.frameSeconds, a.frameSeconds));
    EXPECT_EQ(b.passes, 2);
    EXPECT_EQ(b.continues, 1);
    EXPECT_TRUE(SameBits(b.maxSeconds, 12.5));
    EXPECT_EQ(b.player, a.player);
    EXPECT_EQ(b.config, a.config);
    EXPECT_EQ(back->endReason, "passes");
    EXPECT_EQ(back->summary, r.summary);

    ASSERT_EQ(back->steps.size(), r.steps.size());
    for (size_t i = 0; i < r.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const ReplayStep &want = r.steps[i], &got = back->steps[i];
        ASSERT_EQ(got.kind, want.kind);
        // Continue and End steps have no branch here: they are built from their kind alone, which
        // is compared above.
        if (want.kind == ReplayStep::Kind::Frames) {
            EXPECT_EQ(got.frames, want.frames);
            EXPECT_TRUE(SameBits(got.seconds, want.seconds)) << got.seconds << " vs " << want.seconds;
        } else if (want.kind == ReplayStep::Kind::Input) {
            EXPECT_EQ(got.input.kind, want.input.kind);
            EXPECT_EQ(got.input.fingerId, want.input.fingerId);
            EXPECT_TRUE(SameBits(got.input.position.x, want.input.position.x));
            EXPECT_TRUE(SameBits(got.input.position.y, want.input.position.y));
            EXPECT_EQ(got.input.key, want.input.key);
            EXPECT_TRUE(SameBits(got.input.wheel, want.input.wheel));
        }
    }
    // Equal replays have to give equal bytes. This also covers what is not compared value by value
    // above, such as the entries of speedPerStar.
    EXPECT_EQ(ReplayFile::Write(*back), bytes);
    // Counts frames and not steps: 36 + 1 + 1 + 1000 = 1038, out of four Frames steps. Inputs, the
    // continue and the end add nothing.
    EXPECT_EQ(back->FrameCount(), 36u + 1 + 1 + 1000);
}

// Tries every proper prefix, from no bytes at all to all but the last one, so a cut in the middle
// of a number, a string or the closing bytes is covered. Each one has to fail with a message and
// not merely return nothing.
TEST(ReplayFile, EveryCutOfAFileIsRefused) {
    const std::string bytes = ReplayFile::Write(EveryKindOfStep());
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(bytes.substr(0, n), &error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
    // The exact words are checked once, for a file that lacks only its last byte. The keeper's and
    // the command's tests look for the same words, so a change of wording has to be made there
    // too.
    std::string error;
    ReplayFile::Read(bytes.substr(0, bytes.size() - 1), &error);
    EXPECT_EQ(error, "the replay is cut short");
}

TEST(ReplayFile, DamagedAndHostileFilesAreRefusedSayingWhy) {
    using namespace ReplayWire;
    const std::string good = ReplayFile::Write(EveryKindOfStep());
    // A header of our own making followed by `steps` and a closing checksum, so that each case
    // reaches the check it is about.
    auto withSteps = [](const std::string& steps, ReplayHeader h = EveryKindOfStep().header) {
        std::string out;
        ReplayFile::WriteHeader(h, out);
        out += steps;
        // The checksum is worked out before PutFixed appends to `out`, so it covers the header and
        // the steps but not itself. It has to be put in last: anything added after it would make
        // the case fail for the wrong reason.
        PutFixed(out, Fnv32(out), 4);
        return out;
    };
    auto code = [](ReplayCode c) { return std::string(1, static_cast<char>(c)); };
    std::string hugeFrames = code(ReplayCode::Frames);
    // At the header's 1/60 second a frame this is about 1,666,667 seconds, a little over 19 days,
    // asked for by a few bytes. The reader has to refuse it from the count alone.
    PutVarint(hugeFrames, 100000000);  // a hundred million frames: days of play
    // Written in the order finger, x, y. 1e30 is an ordinary finite float, so it takes a check of
    // the range, and not one for NaN, to refuse it.
    std::string farTouch = code(ReplayCode::Down);
    PutSigned(farTouch, 1);
    PutFloat(farTouch, 1e30f);
    PutFloat(farTouch, 0);
    // Comparisons such as < and > are false for NaN, so a check that only looks for lengths too
    // small or too large would let this one through.
    std::string nanFrame = code(ReplayCode::FrameExact);
    PutDouble(nanFrame, std::nan(""));
    // The SamePoint bit says that the finger lifts where it went down. No Down step for finger 3
    // comes before it, so there is no point to take.
    std::string liftNoFinger = std::string(1, static_cast<char>(static_cast<uint8_t>(ReplayCode::Up) |
                                                                static_cast<uint8_t>(ReplayCode::SamePoint)));
    PutSigned(liftNoFinger, 3);
    // Complete in form, with a reason and a summary, so that the unknown word is all there is to
    // refuse.
    std::string badEnd = code(ReplayCode::End);
    PutString(badEnd, "won");
    PutString(badEnd, "{}");
    // Nothing follows the version number, so the version has to be checked before the length or
    // the checksum: a newer file should be called newer and not cut short. The number must stay
    // above the version that Write puts out.
    std::string newer = "MVRP";
    PutVarint(newer, 7);
    ReplayHeader tiny = EveryKindOfStep().header;
    tiny.screenWidth = 0;
    // Flips the lowest bit of the middle byte. Which check notices it depends on the field that
    // happens to lie there, so the table expects no particular words.
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;

    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "the replay is cut short"},
        {"another kind of file", "PK\x03\x04 a zip", "not a replay"},
        {"a newer format", newer, "format version 7 is newer"},
        {"a byte changed", flipped, ""},
        {"bytes after the end", good + "x", "bytes follow the replay's end"},
        {"an unknown step", withSteps("\x1f"), "a step of unknown kind"},
        {"days of frames", withSteps(hugeFrames), "the replay lasts longer than any run"},
        {"a touch far off the screen", withSteps(farTouch), "a touch lies far off the screen"},
        {"a frame of no length", withSteps(nanFrame), "a frame's length is out of range"},
        {"a lift of no finger", withSteps(liftNoFinger), "a lift names no point and no finger down"},
        {"an end of no known reason", withSteps(badEnd), "the run's end has no known reason"},
        {"no screen", withSteps("", tiny), "the screen's width is out of range"},
        {"no end", withSteps(""), ""},  // its checksum read as steps: refused, in whatever words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(c.bytes, &error));
        EXPECT_FALSE(error.empty());
        // Looks for a part of the message, so details around it can change without breaking the
        // case.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A real recording of the first shipped song, with the document and record it was played on.
struct Recorded {
    MuvraTest::ShippedSong song;
    std::string document;
    MuvraTest::RecordedRun run;
};

// Returns nothing when the songs are not built, and the callers then skip their test. A run that
// fails is not reported that way: its reason is left in `run.error`. The recording is made on a
// 1080 by 1920 screen, which the moved touch below counts on.
std::optional<Recorded> RecordFirstSong(const char* bot = "miss-after=20") {
    auto songs = MuvraTest::ShippedSongs();
    if (songs.empty() || !std::filesystem::exists(songs.front().document)) return std::nullopt;
    Recorded r{songs.front(), MuvraTest::ReadBytes(songs.front().document), {}};
    r.run = MuvraTest::RecordRun(r.document, &r.song.record, bot, 1080, 1920);
    return r;
}

TEST(ReplayCheck, RefusesAReplayOfOtherTilesOtherSpeedsOrLongerThanItsSong) {
    auto recorded = RecordFirstSong();
    if (!recorded) GTEST_SKIP() << "the content is not built (the normal build makes it)";
    ASSERT_TRUE(recorded->run.error.empty()) << recorded->run.error;
    const auto board = MuvraTest::BareReplayBoard();
    const SongDataModel& record = recorded->song.record;
    // The untouched replay has to match first. Only then can each refusal below be put down to the
    // one thing its case changes.
    EXPECT_TRUE(ReplayCheck::Run(recorded->run.replay, recorded->document, &record, board).matches());

    SongDataModel faster = record;
    faster.speedTable[0] += 1;
    SongDataModel other = record;
    other.storeID = "another_song";
    auto padded = *ReplayFile::Read(recorded->run.replay);
    // Goes in before the last step, because End has to stay last. 180,000 frames at 1/60 second
    // are 3000 seconds: too long for the song, yet short enough for the file itself to be read,
    // since the case expects the song's limit to be named and not the limit for any run.
    padded.steps.insert(padded.steps.end() - 1, Frames(60 * 3000, 1.0 / 60));  // 50 minutes more
    // Without its last entry the document still parses, but it is no longer the one whose hash the
    // replay's header holds.
    auto otherTiles = SaveBinarySongDataSystem::ParseDocument(recorded->document);
    otherTiles->titledata.pop_back();

    struct Case {
        const char* name;
        std::string replay, document;
        const SongDataModel* record;
        const char* message;
    } cases[] = {
        {"other speeds", recorded->run.replay, recorded->document, &faster, "other speeds than the song's"},
        {"another song", recorded->run.replay, recorded->document, &other, "is of the song"},
        {"other tiles", recorded->run.replay, SaveBinarySongDataSystem::WriteDocument(*otherTiles), &record,
         "recorded on other tiles"},
        {"longer than its song", ReplayFile::Write(padded), recorded->document, &record,
         "longer than its song allows"},
        {"no tiles", recorded->run.replay, "not a document", &record, "the song's tiles cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = ReplayCheck::Run(c.replay, c.document, c.record, board);
        EXPECT_FALSE(v.played());
        EXPECT_NE(v.error.find(c.message), std::string::npos) << v.error;
    }
}

// Shows that the check really plays the touches: the recorded summary is left as it was, and one
// changed touch is enough to come to a different one.
TEST(ReplayCheck, AReplayWithATouchMovedComesToAnotherSummary) {
    auto recorded = RecordFirstSong("perfect");
    if (!recorded) GTEST_SKIP() << "the content is not built (the normal build makes it)";
    auto r = *ReplayFile::Read(recorded->run.replay);
    // The tenth tile's touch moved a column over: that tile is not touched, another cell is.
    int downs = 0;
    // The count goes up only for touch downs, because && stops before `++downs` for other steps.
    // It equals 10 once, so a single step is changed.
    for (auto& s : r.steps)
        if (s.kind == ReplayStep::Kind::Input && s.input.kind == InputEventKind::TouchDown && ++downs == 10) {
            // 270 is a quarter of the 1080 wide screen, and fmod brings a touch in the last
            // quarter round to the first: 945 becomes 1215 and then 135.
            s.input.position.x = std::fmod(s.input.position.x + 270, 1080);
        }
    auto v = ReplayCheck::Run(ReplayFile::Write(r), recorded->document, &recorded->song.record,
                              MuvraTest::BareReplayBoard());
    // The altered replay is still a whole file for the right song, so it has to be played to its
    // end. A refusal here would prove nothing about the touch.
    ASSERT_TRUE(v.played()) << v.error;
    EXPECT_FALSE(v.matches());
    EXPECT_LT(v.summary.tilesConsumed, recorded->run.summary.tilesConsumed);
}

}  // namespace
