// One use of a power-up, from its trigger to its completion. The trigger checks the stock, saves the game with the use
// marked as pending, makes the power-up the active one and announces it; the scene's PowerupsCtrl runs the
// functionality registered for its id; the completion takes one from the stock, writes the inventory, saves the game
// again without the mark and announces the end. Between the two, nothing else saves the game, so that a kill leaves
// either the use done (its effect saved and one fewer owned) or not done at all.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"

namespace Kestrel {

class GridCtrl;
struct BasePowerupsResultsDataModel;
struct PowerupsGameplayPersistenceDataModel;

struct TriggerPowerupCmd {
  // Nothing without stock.
  static void Execute(const std::string& powerupID);
};

struct PowerupCompletedCmd {
  static void Execute(const std::string& powerupID);
};

// Whether a request to save the game must wait: while a power-up runs, only its trigger and its completion save.
bool GameSavesHeldByPowerup();
// A use that a kill left pending in a saved game: one whose debit reached the inventory though it did not win the saved
// level is given back, and one that won it without its debit landing is paid for.
void SettlePendingPowerupUse(const PowerupsGameplayPersistenceDataModel& saved, bool wonTheLevel = false);
// Once a start, at its first frame with a journey and an enabled power-up in force, so that the inventory shows the
// settled count everywhere, a use that a kill left pending in the journey's saved game is settled. One that won the
// saved level, whose progress shows the win, was whole: its debit is taken if it did not land, and the won level's
// board goes, as the use's completion would have dropped it. Any other did not happen: a debit that landed is given
// back.
class PendingPowerupUseSettlement : public ITickable {
 public:
  void Tick() override;

 private:
  bool settled_ = false;
};

namespace PowerupsModule {
// The power-ups' part of the end of a game: a won journey level unlocks those of the next level.
struct TriggerGameFinishedActionsCmd {
  static void Execute(Corvane::GameEndReason reason);
};
}  // namespace PowerupsModule

// What one power-up's work shows on the screen, and its functionality waits for.
class PowerupVisualsCtrl : public Component {
 public:
  // The result may be null, for a power-up that found nothing to do.
  virtual Routine DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) = 0;
};

// The work of one power-up, which the shuffle, the magnet and the bank tornado each provide.
class PowerupFunctionalityCtrl : public Component {
 public:
  std::string powerupID;
  Handle<PowerupVisualsCtrl> powerupVisualsCtrl;

  // Dynamic grid elements that a wait for the board to settle ignores.
  virtual std::vector<std::string> ExcludedDynamicElements() const { return {}; }
  // Runs the power-up's work and ends with it.
  virtual Routine TriggerPowerupFunctionality();
  // Clears full lines until none is left.
  virtual Routine EvaluateBoardUntilNoClears(Handle<GridCtrl> grid, float delayBefore, float delayBetween);
  // Only logs: a failed power-up is completed, and paid for, as one that worked.
  virtual void PowerupFailed();

 protected:
  virtual Routine DoPowerupFunctionality() = 0;
};

// Runs the functionality of each triggered power-up, and completes it when that ends.
class PowerupsCtrl : public Component {
 public:
  std::vector<Handle<PowerupFunctionalityCtrl>> powerupFunctionalityCtrls;

 protected:
  void OnEnable() override;

 private:
  void OnPowerupTriggered(const std::string& powerupID);
  Routine StartPowerupFunctionality(Handle<PowerupFunctionalityCtrl> functionality, std::string powerupID);
};

}  // namespace Kestrel
