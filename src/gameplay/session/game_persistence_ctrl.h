// Decides when the running game is saved, and whether a game scene restores one or starts afresh. Nothing is written
// on a pause or on quitting: the file always holds the game as the last settled move left it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

class LevelCtrl;
class ShapeBankCtrl;
struct GamePersistenceDataModel;

// Brings a record written by an older version up to date.
struct IBackwardCompatibilityStep {
  virtual ~IBackwardCompatibilityStep() = default;
  virtual void Execute(GamePersistenceDataModel& record) = 0;
};

struct IBackwardCompatibilityController {
  virtual ~IBackwardCompatibilityController() = default;
  virtual void ApplyBackwardCompatibility(GamePersistenceDataModel& record) = 0;
};

struct BackwardsCompatibilityInstaller {
  static void Install(Container& builder);
};

// Returns everything that belongs to one game to its start, but for the score.
void ResetStatesBeforeGame();

class GamePersistenceCtrl : public Component {
 public:
  Handle<ShapeBankCtrl> shapeBankCtrl;
  Handle<LevelCtrl> levelCtrl;
  // Once this is off, a request to save deletes the saved game instead.
  bool saveOnDisable = true;

  // Starts the scene's game, once its engine is chosen.
  void Initialize();
  // Not in the tutorial, before the first point, or after the player has discarded the game.
  void Save();
  void ForceSave();

  // From now on a save deletes the level's saved game.
  void SetJourneyCompleted() { journeyCompleted_ = true; }
  // For when all of one kind of goal has been collected: the level is won if nothing else is asked for.
  void CheckTargetRules(JourneyGoalType collected);

 private:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnFocus(bool focused) override;

  void Load();
  void GenerateNewGame();
  void Restore(const std::shared_ptr<GamePersistenceDataModel>& record);
  void SaveJourney(const std::shared_ptr<GamePersistenceDataModel>& record) const;

  std::shared_ptr<IBackwardCompatibilityController> backwardCompatibility_;
  bool isSaving_ = false, journeyCompleted_ = false, shouldSaveOnShapesGenerated_ = false;
};

}  // namespace Kestrel
