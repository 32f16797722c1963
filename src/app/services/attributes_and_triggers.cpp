/*
 * Reports the player's figures to the live-operations service as attributes, and raises its
 * triggers for a game start and a lobby view. Initialize ties score, puzzle, revive and powerup
 * events to handlers. Some handlers send a total that is kept elsewhere, while the revive and hint
 * handlers go through Count, which keeps its own saved counters. Dispose undoes the subscriptions.
 * The triggers take their numbers from the session storage, not from these counters.
 */
#include "app/services/attributes_and_triggers.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/scoring/score_state.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/services/analytics_services.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

LiveOpsAttributesConfigService::LiveOpsAttributesConfigService()
    : store_(std::string(ConfigFolder), std::string(FileName)) {}

void LiveOpsAttributesConfigService::SaveConfig(const LiveOpsAttributesDataModel& model) {
  store_.SaveData(ToJsonText(model));
}

LiveOpsAttributesDataModel LiveOpsAttributesConfigService::GetConfig() {
  const std::string text = LoadCachedConfig();
  try {
    // Empty text skips the parser, since it is not valid JSON and a missing file would otherwise
    // be logged and set aside as a damaged one.
    if (!text.empty()) return ParseJson<LiveOpsAttributesDataModel>(text);
  } catch (const JsonError& error) {
    LogBadJson(FileName, error);
    store_.SetAside();
  }
  return {};
}

LiveOpsAttributes::LiveOpsAttributes(Container& container)
    : liveOpsService_(container.Resolve<ILiveOpsService>()),
      liveOpsAttributesConfigService_(container.Resolve<ILiveOpsAttributesConfigService>()) {}

// Expects the root scope to exist, so code that may run without one has to test HasRoot first, as
// the lobby component below does for the triggers.
std::shared_ptr<ILiveOpsAttributes> LiveOpsAttributes::GetLiveOpsAttributes() {
  return LifetimeScope::Root().Resolve<ILiveOpsAttributes>();
}

void LiveOpsAttributes::Initialize() {
  ScoreEvents::Get().BestEverScoreChanged.Subscribe(*this, &LiveOpsAttributes::UpdateClassicHighScore);
  IQPuzzleEvents& puzzles = IQPuzzleEvents::Get();
  puzzles.PieceUnlocked.Subscribe(*this, &LiveOpsAttributes::UpdatePuzzlePiecesCollected);
  puzzles.PuzzleProgressionUpdated.Subscribe(*this, &LiveOpsAttributes::UpdatePuzzlesCompleted);
  GameEvents::Get().Revived.Subscribe(*this, &LiveOpsAttributes::UpdateRevivesUsed);
  GameEvents::Get().ReviveConfirmationPending.Subscribe(*this, &LiveOpsAttributes::UpdateRevivesSeen);
  PowerupsEvents& powerups = PowerupsEvents::Get();
  powerups.PowerupCompleted.Subscribe(*this, &LiveOpsAttributes::UpdatePowerupsUsed);
  // The string that the event carries is ignored, so hints of every kind raise the same counter.
  // The same goes for used hints below.
  powerups.OnHintSeen.Subscribe(*this, [this] {
    Count(&LiveOpsAttributesDataModel::powerupHintsSeen, LiveOpsAttributesNames::TotalPowerupHintsSeenKey);
  });
  powerups.OnHintUsed.Subscribe(*this, [this] {
    Count(&LiveOpsAttributesDataModel::powerupHintsUsed, LiveOpsAttributesNames::TotalPowerupHintsUsedKey);
  });
  // The counters must be in place before the first event arrives: a Count made earlier would start
  // from zero and save that over the stored file.
  liveOpsAttributesDataModel_ = liveOpsAttributesConfigService_->GetConfig();
}

// Mirrors Initialize, so an event subscribed there needs its line here too. The three powerup
// events share a loop because they have the same type; one with another signature cannot join it.
void LiveOpsAttributes::Dispose() {
  ScoreEvents::Get().BestEverScoreChanged.Unsubscribe(*this);
  GameEvents::Get().Revived.Unsubscribe(*this);
  GameEvents::Get().ReviveConfirmationPending.Unsubscribe(*this);
  IQPuzzleEvents::Get().PieceUnlocked.Unsubscribe(*this);
  IQPuzzleEvents::Get().PuzzleProgressionUpdated.Unsubscribe(*this);
  PowerupsEvents& powerups = PowerupsEvents::Get();
  for (Event<std::string>* event : {&powerups.PowerupCompleted, &powerups.OnHintSeen, &powerups.OnHintUsed})
    event->Unsubscribe(*this);
}

// Sends the total from the powerup's own progression record, so nothing is counted here and a
// repeated event sends the same number again. A powerup outside the map, or one without a record,
// sends nothing.
void LiveOpsAttributes::UpdatePowerupsUsed(const std::string& powerupID) {
  static const std::map<std::string_view, std::string_view> powerupNamesToAttributeNamesMap{
      {PowerupsConstants::PowerupShuffle, LiveOpsAttributesNames::TotalShufflesKey},
      {PowerupsConstants::PowerupMagnet, LiveOpsAttributesNames::TotalAnvilsKey},
      {PowerupsConstants::PowerupBankTornado, LiveOpsAttributesNames::TotalTornadosKey}};
  const auto attribute = powerupNamesToAttributeNamesMap.find(powerupID);
  if (attribute == powerupNamesToAttributeNamesMap.end()) return;
  if (const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID))
    Send(attribute->second, record->totalAmountUsed);
}

void LiveOpsAttributes::UpdateCurrentSagaLevel(int level) { Send(LiveOpsAttributesNames::CurrentSagaLevelKey, level); }

void LiveOpsAttributes::UpdateClassicHighScore() {
  Send(LiveOpsAttributesNames::BestEverScoreKey, ScoreState::BestEverScore());
}

// Both count afresh from the saved progress, so that a repeated event does no harm.
void LiveOpsAttributes::UpdatePuzzlePiecesCollected() {
  const auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  // With no progress record nothing is sent, rather than a zero.
  if (!record) return;
  std::size_t pieces = 0;
  // Puzzles that are still unfinished count too: three puzzles with 9, 4 and 0 unlocked pieces
  // send 13.
  for (const auto& puzzle : record->puzzleProgressions) pieces += puzzle.PiecesUnlocked.size();
  Send(LiveOpsAttributesNames::PuzzlePiecesCollectedKey, static_cast<int>(pieces));
}

void LiveOpsAttributes::UpdatePuzzlesCompleted(const std::string& puzzleId) {
  const auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  const auto* entry = IQPuzzleProgressionState::GetPuzzleProgressionData(puzzleId);
  // The event also comes for progress that does not finish a puzzle, and then the total has not
  // grown. When the third of five puzzles is completed, 3 is sent.
  if (!record || !entry || !entry->Complete) return;
  Send(LiveOpsAttributesNames::PuzzlesCompletedKey,
       static_cast<int>(std::ranges::count(record->puzzleProgressions, true, &PuzzleProgressionDataModel::Complete)));
}

void LiveOpsAttributes::UpdateRevivesUsed() {
  Count(&LiveOpsAttributesDataModel::revivesUsed, LiveOpsAttributesNames::TotalRevivesUsedKey);
}

void LiveOpsAttributes::UpdateRevivesSeen() {
  Count(&LiveOpsAttributesDataModel::revivesSeen, LiveOpsAttributesNames::TotalRevivesSeenKey);
}

// The member pointer chooses the counter, and value is a reference into the model, so the save
// that follows already includes the increase. Saving comes before sending, which keeps the file
// from falling behind the number reported. At the top of the int range the counter stays put
// instead of overflowing, but is still saved and sent.
void LiveOpsAttributes::Count(int LiveOpsAttributesDataModel::* counter, std::string_view attribute) {
  int& value = liveOpsAttributesDataModel_.*counter;
  value = value < std::numeric_limits<int>::max() ? value + 1 : value;
  liveOpsAttributesConfigService_->SaveConfig(liveOpsAttributesDataModel_);
  Send(attribute, value);
}

void LiveOpsAttributes::Send(std::string_view attribute, int value) {
  liveOpsService_->SetAttribute(std::string(attribute), value);
}

LiveOpsTriggers::LiveOpsTriggers(Container& container)
    : liveOpsService_(container.Resolve<ILiveOpsService>()),
      sessionStorageManager_(container.Resolve<ISessionStorageManager>()) {}

std::shared_ptr<ILiveOpsTriggers> LiveOpsTriggers::GetLiveOpsTriggers() {
  return LifetimeScope::Root().Resolve<ILiveOpsTriggers>();
}

// One match is enough: a creative unlocked by several triggers passes if "game_start" is among
// them, and one with an empty list does not. The creative must have a model.
bool LiveOpsTriggers::PlacedInAGame(const Creative& creative) {
  return std::ranges::find(creative.Model()->UnlockedBy, GameStartKey) != creative.Model()->UnlockedBy.end();
}

// The count is raised before it is read, so the first game of a session sends 1 and not 0.
void LiveOpsTriggers::TriggerGameStart() {
  sessionStorageManager_->IncrementGameStartsCounter();
  liveOpsService_->Trigger(std::string(GameStartKey), {{std::string(SessionsGameCounterArgumentKey),
                                                        sessionStorageManager_->GetGameStartsCount()}});
}

// Lobby views have a counter of their own, raised first in the same way: after three views and one
// game start, the next view sends 4.
void LiveOpsTriggers::TriggerLobbyView() {
  sessionStorageManager_->IncrementLobbyViewCounter();
  liveOpsService_->Trigger(std::string(LobbyViewKey),
                           {{std::string(LobbyViewCounterArgumentKey), sessionStorageManager_->GetLobbyViewCount()}});
}

// Without a root scope there is no service to resolve, and the view is dropped: it is neither
// counted nor sent later.
void LiveOpsLobbyViewTriggerComponent::Trigger() {
  if (LifetimeScope::HasRoot()) LiveOpsTriggers::GetLiveOpsTriggers()->TriggerLobbyView();
}

}  // namespace Kestrel
