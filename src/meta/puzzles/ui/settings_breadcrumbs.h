// In a game, dots on the settings gear and on its Home button point the player back to the lobby, where a puzzle that
// a chest opened in play has filled waits to be finished, when the breadcrumb configuration asks for them. They are
// set once, as the game's screen starts.
#pragma once

#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

class IQPuzzleSettingsCollectionNotificationCtrl : public Component {
 public:
  Handle<Node> settingsNotification, homeButtonNotification;  // Each may be absent.

  virtual bool ShouldSettingsNotificationBeActive(const IQPuzzleProgressionDataModel& progression) const;
  virtual bool ShouldHomeNotificationBeActive(const IQPuzzleProgressionDataModel& progression) const;

 private:
  void OnStart() override;
};

}  // namespace Kestrel
