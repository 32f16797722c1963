// The run that the shuffle and the magnet share. It holds the player's input, computes the power-up's board, and then
// either hands it to an engine that plays power-ups itself or, on the classic board, plays it on the tiles, writes it
// into the grid, lets the mechanics follow their cells and clears the full lines. At the end the bank is refreshed.
#pragma once

#include "gameplay/powerups/board/modifiable_board.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "prelude.h"

namespace Kestrel {

class BoardPowerupFunctionalityCtrl : public PowerupFunctionalityCtrl {
 public:
  Handle<GridCtrl> _gridCtrl;
  // The power-up flow keeps its own element registered while it runs.
  std::vector<std::string> excludedDynamicElements{std::string(DynamicGridElements::DynamicGridElement_Powerup.Key)};

  std::vector<std::string> ExcludedDynamicElements() const override { return excludedDynamicElements; }
  // Lets the mechanics' views follow the moved blocks; ends at once.
  virtual Routine DoMechanicsRepositioning(std::shared_ptr<ModifiedBoardResultsDataModel> result);

 protected:
  Routine DoPowerupFunctionality() override;

  // What tells the two apart: names for the log, the configuration, the result and what a missing one does.
  virtual std::string_view LogName() const = 0;
  virtual std::string_view PowerupName() const = 0;
  virtual std::shared_ptr<ModifiedBoardResultsDataModel> ComputeResult() = 0;
  virtual std::vector<MechanicBlockTypes> MechanicsToReposition() const = 0;
  // Ends the run with PowerupFailed.
  virtual Routine OnNoResult();
  // For an engine that plays power-ups itself.
  virtual Routine HandleResultOnEngine(std::shared_ptr<ModifiedBoardResultsDataModel> result) = 0;
  virtual void UseResultForChecking(std::shared_ptr<ModifiedBoardResultsDataModel> result) = 0;

 private:
  Wait UntilOtherElementsSettle() const;
};

}  // namespace Kestrel
