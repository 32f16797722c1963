#include "gameplay/powerups/core/powerups_flow.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/core/powerups_rewards.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

// The one way to save the game while a power-up runs.
void SaveGameForPowerup() {
  bool& saving = PowerupsGameplayState::Get().SavingForPowerup;
  saving = true;
  Guarded([] { GameEvents::Get().TriggerForceSaveGame.Raise(); });
  saving = false;
}

}  // namespace

bool GameSavesHeldByPowerup() {
  const PowerupsGameplayState& state = PowerupsGameplayState::Get();
  return state.ActivePowerup && !state.SavingForPowerup;
}

void SettlePendingPowerupUse(const PowerupsGameplayPersistenceDataModel& saved, bool wonTheLevel) {
  if (!saved.PendingUse || !PowerupsConfigStateSingleton::AnyEnabled()) return;
  const auto& pending = *saved.PendingUse;
  const auto record = PowerupsProgressionState::GetPowerupSaveData(pending.powerupID);
  const bool paid = record->totalAmountUsed > pending.totalAmountUsed;
  if (paid == wonTheLevel) return;
  if (wonTheLevel) {
    Log::Warning("[JQ][SettlePendingPowerupUse] {} won the level but was not paid for: one is taken",
                 pending.powerupID);
    PowerupsProgressionState::OnPowerupCompleted(pending.powerupID);
  } else {
    Log::Warning("[JQ][SettlePendingPowerupUse] {} was paid for but its effect was not saved: one is given back",
                 pending.powerupID);
    ++record->amountOwned;
    --record->totalAmountUsed;
    PowerupsProgressionState::MarkSaveDirty();
  }
  PowerupsProgressionState::SaveIfDirty();
}

void PendingPowerupUseSettlement::Tick() {
  if (settled_ || !JourneyLevel::Get().journey || !PowerupsConfigStateSingleton::AnyEnabled()) return;
  settled_ = true;
  const auto saved = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  if (!saved || !saved->powerupsGameplayData || !saved->powerupsGameplayData->PendingUse) return;
  // A win writes the journey's progress during the use, before its debit: the journey stands on the next level, or,
  // after its last, is completed on the same one.
  const std::string level = saved->journeyLevelGuid.value_or("");
  const JourneyLevel& journey = JourneyLevel::Get();
  const bool won =
      level == journey.UniqueId(journey.index - 1) || (journey.completed && level == journey.UniqueId(journey.index));
  SettlePendingPowerupUse(*saved->powerupsGameplayData, won);
  // After the debit: a kill before the board goes settles the same again at the next start.
  if (!won) return;
  GamePersistenceState::ClearJourney();
  GamePersistenceState::ClearBankColourConfig();
}

void TriggerPowerupCmd::Execute(const std::string& powerupID) {
  Log::Info("[JQ][TriggerPowerupCmd][Execute] Attempting to trigger powerup: {}", powerupID);
  const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
  if (!record || record->amountOwned <= 0) return;
  GameStats::Get().IncPlayerTotalPlaySessions();
  GameReportEvents::Get().GameStarted.Raise("powerup");
  PowerupsGameplayState& state = PowerupsGameplayState::Get();
  state.ActivePowerup = GetPowerupFromIdQry::Execute(powerupID);
  // A grant that made this use possible, such as a video's, reaches the disk before the save that marks the use.
  PowerupsProgressionState::SaveIfDirty();
  state.PowerupsGameplayData.PendingUse = PendingPowerupUseDTO{powerupID, record->totalAmountUsed};
  SaveGameForPowerup();
  // Registered before the announcement, so that a completion inside it finds the element to remove.
  RegisterDynamicGridElementCmd::Execute(DynamicGridElements::DynamicGridElement_Powerup, true);
  PowerupsEvents::Get().TriggerPowerup.Raise(powerupID);
}

void PowerupCompletedCmd::Execute(const std::string& powerupID) {
  Log::Info("[JQ][PowerupCompletedCmd][Execute] Powerup Completed Triggered: {}", powerupID);
  PowerupsProgressionState::OnPowerupCompleted(powerupID);
  // The debit first: a kill before the next save finds the mark and gives the use back.
  PowerupsProgressionState::SaveIfDirty();
  PowerupsGameplayState& state = PowerupsGameplayState::Get();
  state.PowerupsGameplayData.PendingUse.reset();
  SaveGameForPowerup();
  RegisterDynamicGridElementCmd::Execute(DynamicGridElements::DynamicGridElement_Powerup, false);
  state.ActivePowerup.reset();
  PowerupsEvents::Get().PowerupCompleted.Raise(powerupID);
}

void PowerupsModule::TriggerGameFinishedActionsCmd::Execute(Corvane::GameEndReason reason) {
  if (reason == Corvane::GameEndReason::Win && GameStates::Get().GameMode() == GameModes::Journey &&
      PowerupsConfigStateSingleton::AnyEnabled())
    TriggerPowerupsUnlockingCmd::Execute(1);
}

Routine PowerupFunctionalityCtrl::TriggerPowerupFunctionality() { co_await DoPowerupFunctionality(); }

Routine PowerupFunctionalityCtrl::EvaluateBoardUntilNoClears(Handle<GridCtrl> grid, float delayBefore,
                                                             float delayBetween) {
  if (!grid) co_return;
  grid->SetCurrentIData(nullptr);
  co_await grid->EvaluateBoardUntilNoClears(ExcludedDynamicElements(), delayBefore, delayBetween);
}

void PowerupFunctionalityCtrl::PowerupFailed() {
  ZentrioLogger::Log("[PowerupFailed][QAV-2998]", LogContext::PowerupFunctionalityCtrl);
}

void PowerupsCtrl::OnEnable() { Listen(this, PowerupsEvents::Get().TriggerPowerup, &PowerupsCtrl::OnPowerupTriggered); }

void PowerupsCtrl::OnPowerupTriggered(const std::string& powerupID) {
  if (!PowerupsConfigStateSingleton::AnyEnabled()) return;
  // An empty list is no reason to leave the power-up running: the buttons would wait for its end for ever.
  const auto found = std::ranges::find_if(powerupFunctionalityCtrls, [&](const auto& functionality) {
    return functionality && functionality->powerupID == powerupID;
  });
  if (found == powerupFunctionalityCtrls.end()) {
    Log::Error("[JQ][PowerupsCtrl][OnPowerupTriggered] No functionality for powerup with ID: {}", powerupID);
    return PowerupCompletedCmd::Execute(powerupID);
  }
  StartPowerupFunctionality(*found, powerupID);
}

Routine PowerupsCtrl::StartPowerupFunctionality(Handle<PowerupFunctionalityCtrl> functionality, std::string powerupID) {
  Log::Info("[JQ][PowerupsCtrl][StartPowerupFunctionality] Starting powerup functionality: {}", powerupID);
  co_await functionality->TriggerPowerupFunctionality();
  Log::Info("[JQ][PowerupsCtrl][StartPowerupFunctionality] Finished powerup functionality: {}", powerupID);
  PowerupCompletedCmd::Execute(powerupID);
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup, false);
}

}  // namespace Kestrel
