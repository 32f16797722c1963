// The hints of a game scene live in its scope: each game scene gets its own manager, ticker and providers, and only
// the counters' record is shared between the game scenes of a run. The bootstrap starts the manager once the scope
// has started, after the scene's components have restored the saved game and with it the counters.
#pragma once

#include "gameplay/powerups/hints/hint_manager.h"

namespace Kestrel {

struct PowerupHintsInstaller {
  static void Install(Container& builder);
};

namespace PowerupsHints {

// Tells the power-ups' hub of hints shown and used; an unused completion is no news to it.
class PowerupHintsAnalytics : public Object, public IDisposable {
 public:
  explicit PowerupHintsAnalytics(PowerupHintsHandler& hints) : hints_(hints) {}
  void Start();
  void Stop();
  void Dispose() override { Stop(); }

 private:
  PowerupHintsHandler& hints_;
};

// The scope starts while the scene is being built, so the hints start with the first frame after that.
class PowerupHintsBootstrap : public Object, public IStartable, public IDisposable {
 public:
  explicit PowerupHintsBootstrap(Container& container);
  void Start() override;
  // Once per scope.
  void StartHints();
  void Dispose() override;

 private:
  std::shared_ptr<IPowerupHintsManager> hintsManager_;
  std::shared_ptr<PowerupHintsAnalytics> analytics_;
  bool isStarted_ = false;
};

}  // namespace PowerupsHints
}  // namespace Kestrel
