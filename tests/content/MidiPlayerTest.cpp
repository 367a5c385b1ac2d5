#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "content/audio/AudioManager.h"
#include "content/audio/MidiPlayer.h"
#include "support/HeadlessFixture.h"

using Vantu::Utils::AudioManager;
using Vantu::Utils::MidiPlayer;

namespace {

NoteData Note(float time, int number) {
    NoteData n;
    n.timeAppear = time;
    n.nodeID = number;
    return n;
}

class MidiPlayerTest : public MuvraTest::HeadlessTest {
protected:
    MidiPlayer& player = MidiPlayer::Instance();
};

}  // namespace

TEST_F(MidiPlayerTest, LoadingTakesOneFrameThenCallsBackAndRaisesTheEffectsVolume) {
    int completions = 0;
    player.shouldPlay = false;
    player.Initialize([&] { ++completions; });
    player.Initialize([&] { ++completions; });  // already loading: nothing more
    EXPECT_FLOAT_EQ(AudioManager::Instance().Volume(), 0.8f);
    EXPECT_FALSE(player.IsInitialized());
    host.Step();
    EXPECT_TRUE(player.IsInitialized());
    EXPECT_TRUE(player.shouldPlay);
    EXPECT_EQ(completions, 1);
}

TEST_F(MidiPlayerTest, FirstTrackNotesGroupIntoChordsInTimeOrder) {
    player.SetNotesReader([](std::span<const uint8_t>, std::map<int, std::vector<NoteData>>& tracks) {
        tracks[0] = {Note(0.5f, 64), Note(0.0f, 60), Note(0.5f, 67), Note(0.0f, 48), Note(1.0f, 72)};
        tracks[1] = {Note(0.25f, 30)};
        return true;
    });
    const std::vector<uint8_t> bytes = {'M', 'T', 'h', 'd'};
    player.LoadSong(bytes);
    ASSERT_TRUE(player.notesData.has_value());
    EXPECT_EQ(player.notesData->size(), 5u);
    EXPECT_EQ(player.queueNoteData, (std::deque<std::vector<int>>{{60, 48}, {64, 67}, {72}}));
}

TEST_F(MidiPlayerTest, EmptyOrUnreadableMidiLeavesNotesAndQueueAlone) {
    player.queueNoteData = {{1}};
    bool readable = false;
    player.SetNotesReader(
        [&](std::span<const uint8_t>, std::map<int, std::vector<NoteData>>&) { return readable; });
    player.LoadSong(std::span<const uint8_t>{});
    const std::vector<uint8_t> garbage = {1, 2, 3};
    player.LoadSong(garbage);
    EXPECT_FALSE(player.notesData.has_value());
    EXPECT_EQ(player.queueNoteData, (std::deque<std::vector<int>>{{1}}));
}
