#pragma once
// The few services a run of the board calls that live elsewhere in the game (sound, achievements,
// vibration); best scores and the player's wallet are the economy's keepers, called directly. Each is an
// interface the owning subsystem implements and installs; while a slot is empty the call does nothing and
// reads give the neutral value, so the board runs on its own in tests and tools.
#include <string>
#include <vector>

struct NoteData;

namespace GameplayPorts {

class MidiPlayer {
public:
    virtual ~MidiPlayer() = default;
    // The notes of a tile: playback-time ratio, keep the notes' relative timing, start delay.
    virtual void PlayPianoNotes(const std::vector<NoteData>& notes, float speedRatio, bool keepTiming,
                                float delay) = 0;
    virtual void PlayPianoNote(int note, float volume) = 0;
};

class AudioManager {
public:
    virtual ~AudioManager() = default;
    virtual void PlaySfx(int index, float volume) = 0;
};

class AchievementHelper {
public:
    virtual ~AchievementHelper() = default;
    virtual void LogAchievement(const std::string& key, int amount) = 0;
};

// The one short vibration of a phone.
class Device {
public:
    virtual ~Device() = default;
    virtual void Vibrate() = 0;
};

// Installed by the subsystems that own them; never owned here.
struct Ports {
    static inline MidiPlayer* midiPlayer = nullptr;
    static inline AudioManager* audioManager = nullptr;
    static inline AchievementHelper* achievementHelper = nullptr;
    static inline Device* device = nullptr;

    static void LogAchievement(const std::string& key, int amount) {
        if (achievementHelper) achievementHelper->LogAchievement(key, amount);
    }
    // The player's haptics switch (local preference "HapticState").
    static bool HapticOn();
    static void Vibrate() {
        if (device) device->Vibrate();
    }
};

}  // namespace GameplayPorts
