#include "gameplay/session/mode_entry.h"

#include "gameplay/core/app_stats.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

const StraightToGameplayConfig& Config() { return StraightToGameplayConfigExt::Get().Default; }

bool OpensStraightInto(GameModes mode) {
  return mode == GameModes::Classic ? Config().classicEnabled : mode == GameModes::Journey && Config().journeyEnabled;
}

}  // namespace

GameplayModeLoader::GameplayModeLoader(Container& container)
    : loadSceneCtrl_(container.Resolve<LoadSceneCtrl>()), appStats_(container.Resolve<IAppStats>()) {}

void GameplayModeLoader::EnterGameMode(GameModes mode) {
  switch (mode) {
    case GameModes::None: return EnterLastGameMode();
    case GameModes::Journey:
      if (JourneyLevel::Get().completed || !JourneyLevel::Get().HasMoreLevels())
        return EnterGameMode(GameModes::Classic);
      return GameEvents::Get().JourneyLevelChosen.Raise();
    case GameModes::Classic:
      GameStates::Get().SetGameMode(GameModes::Classic);
      return loadSceneCtrl_->LoadScene(SceneNames::Game);
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: throw std::logic_error(fmt::format("Entering the mode {} is not implemented", mode));
  }
  throw std::out_of_range(fmt::format("gameMode: {}", mode));
}

void GameplayModeLoader::EnterLastGameMode() {
  EnterGameMode(appStats_->LastPlayedGameMode() == GameModes::Classic ? GameModes::Classic : GameModes::Journey);
}

void StraightToGameplayProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, canLoadStraightToGameplay, modeToLoad);
}

void StraightToGameplayState::Init() {
  using Stored = std::optional<StraightToGameplayProgressionDataModel>;
  if (const Stored stored = ParseJsonOr<Stored>(file_.LoadData(), file_.GetFileName()))
    progression_ = *stored;
  else
    SetStraightToGameplayData(false, GameModes::None);
}

void StraightToGameplayState::SetStraightToGameplayData(bool canLoad, GameModes mode) {
  Get().progression_ = {canLoad, mode};
  Get().file_.SaveData(ToJsonText(Get().progression_));
}

bool CanLoadStraightToGameplayQry::Execute() {
  return Config().enabled && StraightToGameplayState::CanLoadStraightToGameplay() &&
         OpensStraightInto(StraightToGameplayState::GameplayModeToLoad());
}

void SetStraightToGameplayModeCmd::Execute(GameModes mode) {
  if (Config().enabled && (mode == GameModes::Classic || mode == GameModes::Journey))
    StraightToGameplayState::SetStraightToGameplayData(OpensStraightInto(mode), mode);
}

void StraightToGameplayModule::TriggerGameFinishedActionsCmd::Execute(Corvane::GameEndReason reason) {
  if (!Config().enabled) return;
  if (GameStates::Get().GameMode() == GameModes::Classic)
    return SetStraightToGameplayModeCmd::Execute(GameModes::Classic);
  const bool playsOn = reason == Corvane::GameEndReason::Lose ||
                       (JourneyLevel::Get().HasMoreLevels() && !GetShouldReturnToLobbyAfterGameSuccessQry::Execute());
  StraightToGameplayState::SetStraightToGameplayData(Config().journeyEnabled && playsOn, GameModes::Journey);
}

void TriggerEventOnGameModeChangedCtrl::OnEnable() {
  Listen(this, GameEvents::Get().GameModeChanged, &TriggerEventOnGameModeChangedCtrl::Trigger);
}

void TriggerEventOnGameModeChangedCtrl::OnStart() {
  if (triggerOnStart) Trigger();
}

void TriggerEventOnGameModeChangedCtrl::Trigger() {
  if (matchingModes.empty()) return;
  const bool matches = std::ranges::count(matchingModes, GameStates::Get().GameMode()) > 0;
  (matches ? matchingEventHandler : notMatchingEventHandler).Raise();
}

}  // namespace Kestrel
