// The ways into a game from outside the game scene: the mode loader, opening the app straight into the last mode, and
// the small components that set the mode or depend on it.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/palefern/persistence.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class LoadSceneCtrl;
struct IAppStats;

struct IGameplayModeLoader {
  virtual ~IGameplayModeLoader() = default;
  // None is the mode played last, and Journey is Classic when no level is left. The other modes throw.
  virtual void EnterGameMode(GameModes mode) = 0;
  virtual void EnterLastGameMode() = 0;
};

class GameplayModeLoader : public IGameplayModeLoader {
 public:
  explicit GameplayModeLoader(Container& container);

  void EnterGameMode(GameModes mode) override;
  void EnterLastGameMode() override;

 private:
  std::shared_ptr<LoadSceneCtrl> loadSceneCtrl_;
  std::shared_ptr<IAppStats> appStats_;
};

struct StraightToGameplayConfig {
  bool enabled = false, journeyEnabled = false, classicEnabled = false;
};

struct StraightToGameplayConfigExt : StaticState<StraightToGameplayConfigExt> {
  StraightToGameplayConfig Default;
};

struct StraightToGameplayProgressionDataModel {
  bool canLoadStraightToGameplay = false;
  GameModes modeToLoad = GameModes::None;

  void Members(JsonMembers& m);
};

class StraightToGameplayState : public StaticState<StraightToGameplayState> {
 public:
  void Init();

  static bool CanLoadStraightToGameplay() { return Get().progression_.canLoadStraightToGameplay; }
  static GameModes GameplayModeToLoad() { return Get().progression_.modeToLoad; }
  static void SetStraightToGameplayData(bool canLoad, GameModes mode);

 private:
  Palefern::PersistentJsonService file_{"straight-to-gameplay", "straight-to-gameplay-progression.json"};
  StraightToGameplayProgressionDataModel progression_;
};

// Whether start-up may lead into a game of `GameplayModeToLoad` instead of the lobby, as far as the game knows: chest
// results still to be shown keep it in the lobby too, which start-up checks.
struct CanLoadStraightToGameplayQry {
  static bool Execute();
};

struct SetStraightToGameplayModeCmd {
  static void Execute(GameModes mode);
};

namespace StraightToGameplayModule {
struct TriggerGameFinishedActionsCmd {
  static void Execute(Corvane::GameEndReason reason);
};
}  // namespace StraightToGameplayModule

class TriggerEventOnGameModeChangedCtrl : public Component {
 public:
  std::vector<GameModes> matchingModes;  // While this is empty neither event is raised.
  bool triggerOnStart = true;
  Event<> matchingEventHandler, notMatchingEventHandler;

 private:
  void OnEnable() override;
  void OnStart() override;
  void Trigger();
};

}  // namespace Kestrel
