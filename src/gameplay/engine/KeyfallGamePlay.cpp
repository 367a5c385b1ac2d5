#include "gameplay/engine/KeyfallGamePlay.h"

namespace Vantu::Keyfall {

KeyfallGamePlay::KeyfallGamePlay() {}
void KeyfallGamePlay::SetLevelData(const LevelDataModel&) {}
void KeyfallGamePlay::SetTilesData(const SongTileData*) {}
void KeyfallGamePlay::LoadTileData() {}
float KeyfallGamePlay::ConvertTilePerSec2Speed(float) const { return 0; }
void KeyfallGamePlay::setMusicLength(float) {}
void KeyfallGamePlay::Initialize() {}
void KeyfallGamePlay::PrepareNewGame() {}
void KeyfallGamePlay::ResetGame() {}
void KeyfallGamePlay::StartGame() {}
void KeyfallGamePlay::PauseGame() {}
void KeyfallGamePlay::ContinueGame(bool) {}
void KeyfallGamePlay::OnApplicationPause(bool) {}
bool KeyfallGamePlay::CanContinue() const { return false; }
int KeyfallGamePlay::GetPriceForContinuePlaying() const { return 0; }
int KeyfallGamePlay::GetNumTileTillNextStar(int) const { return -1; }
int KeyfallGamePlay::GetTotalTitles() const { return 0; }
void KeyfallGamePlay::GenerateNextTile() {}
void KeyfallGamePlay::TileFinished() {}
void KeyfallGamePlay::IncreaseAndShowScore(int) {}
void KeyfallGamePlay::TryIncreaseSpeed() {}
void KeyfallGamePlay::ShowRecordProgress(int) {}
void KeyfallGamePlay::IncreaseGameSpeed(float, float, float, float) {}
void KeyfallGamePlay::PrepareSpeedTableNotes() {}
void KeyfallGamePlay::UpdateSyncLine(TimingGrade) {}
void KeyfallGamePlay::DisableEnergeticText() {}
void KeyfallGamePlay::ResetLongTileCount() {}
void KeyfallGamePlay::SetAutoPlayUI() {}
void KeyfallGamePlay::StopAutoPlay() {}
void KeyfallGamePlay::ChangeStatusToGameOver() {}
void KeyfallGamePlay::ProcessGameOverEvent() {}
void KeyfallGamePlay::ProcessBonusTile(BonusType) {}
void KeyfallGamePlay::OnSongFinished() {}
const KeyfallRunConfig& KeyfallGamePlay::Configs() const { return defaultConfigs_; }
void KeyfallGamePlay::Update() {}
Platform::Routine KeyfallGamePlay::C_IncreaseSpeed(float, float, float) { co_return; }
Platform::Routine KeyfallGamePlay::C_StartTileLoading() { co_return; }
Platform::Routine KeyfallGamePlay::C_ContinueAfterDelay() { co_return; }
Platform::Routine KeyfallGamePlay::C_HideEndlessLabel() { co_return; }

}  // namespace Vantu::Keyfall
