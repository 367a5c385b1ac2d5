/*
 * Moves the engine's speed table and the timing line's settings between the live values and text
 * fields. Opening the panel fills the fields; the step methods then change only their text, and
 * the speeds reach the engine when setSpeedTable writes them back and toggles the panel. The
 * timing line's height and visibility go straight to StaticDataManager, and only the height is
 * saved in the preferences.
 */
#include "meta/game/SpeedTableDebug.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game/GameConsts.h"
#include "core/game/StaticDataManager.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace Vantu::Keyfall {

using GameState = KeyfallGamePlay::GameState;

namespace {
std::string Format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// A missing field reads as 0, and so does text that doesn't start with a number.
float Read(const Platform::Label* field) {
    return field ? std::strtof(field->text.c_str(), nullptr) : 0.0f;
}
}  // namespace

void SpeedTableDebug::Start() {
    gameObject().SetActive(GameConsts::speedTableDebug);
}

void SpeedTableDebug::ActivatePanel() {
    // Refused during a run, since both branches below overwrite the engine's state.
    if (!gamelogic || gamelogic->currentState == GameState::Playing) return;
    open_ = !open_;
    if (open_) {
        // Field i holds entry i + 1: with four entries, fields 0 to 2 are filled and later ones
        // keep their text.
        for (size_t i = 0; i < ipFields.size(); ++i)
            if (ipFields[i] && i + 1 < gamelogic->speedTableNotes.size())
                ipFields[i]->SetText(Format(gamelogic->speedTableNotes[i + 1]));
        if (syncLinePercIF) syncLinePercIF->SetText(Format(100.0f / StaticDataManager::syncLinePercentage));
        gamelogic->currentState = GameState::Waiting;
    } else {
        gamelogic->currentState = GameState::Paused;
    }
    if (animator) animator->SetBool("isActive", open_);
}

void SpeedTableDebug::setSpeedTable() {
    if (!gamelogic) return;
    for (size_t i = 0; i < ipFields.size(); ++i)
        if (ipFields[i] && i + 1 < gamelogic->speedTableNotes.size())
            gamelogic->speedTableNotes[i + 1] = Read(ipFields[i]);
    ActivatePanel();
}

void SpeedTableDebug::incIpValues(int id) {
    if (id < 0 || id >= static_cast<int>(ipFields.size()) || !ipFields[static_cast<size_t>(id)]) return;
    auto* field = ipFields[static_cast<size_t>(id)];
    const float v = Read(field) + changeValue;
    // The text holds the value, so each step starts from two decimals: "1.00" becomes "1.05".
    if (v > 0) field->SetText(Format(v));
}

void SpeedTableDebug::decIpValues(int id) {
    if (id < 0 || id >= static_cast<int>(ipFields.size()) || !ipFields[static_cast<size_t>(id)]) return;
    auto* field = ipFields[static_cast<size_t>(id)];
    field->SetText(Format(Read(field) - changeValue));
}

void SpeedTableDebug::setSyncLinePercentage() {
    if (!syncLinePercIF) return;
    Platform::Log::Info(syncLinePercIF->text);
    const float v = Read(syncLinePercIF);
    // A zero or unreadable height would put the line at infinity.
    if (!(v > 0)) return;
    // Stored as a divisor of 100: entering 25 stores 4, which ActivatePanel shows as 25.00 again.
    StaticDataManager::syncLinePercentage = 100.0f / v;
    Platform::PlayerPrefs::SetFloat(PREF_SYNC_LINE, StaticDataManager::syncLinePercentage);
}

void SpeedTableDebug::toggleSyncLine() {
    if (syncLineToggle) StaticDataManager::syncLineEnable = syncLineToggle->isOn();
}

}  // namespace Vantu::Keyfall
