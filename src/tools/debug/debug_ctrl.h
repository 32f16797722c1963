// The live diagnostics over the lobby and the game on a debug install: a label of frame rate, screen, game state,
// journey and difficulty values, the notes on how the bank's shapes were chosen, configuration sources and versions, a
// label of where shape selection's configuration came from, and the container of debug buttons. Off a debug install at
// its creation it switches itself off for good.
// The labels are rebuilt each frame only while their options are on, into one reused builder; a label whose text has
// not changed is not laid out again.
#pragma once

#include "engine/ui/text.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {

class ShapeBankCtrl;
struct IGameLenghtStopwatch;
struct MechanicsConfigModel;
template <class TConfig>
struct IConfigProvider;

class DebugCtrl : public Component {
 public:
  Handle<Text> _txtDebug, _txtCdnUrl;
  Handle<Node> debugButtonsContainer;
  bool showFps = true;
  float updateInterval = 1;
  bool fullMechanicsDetails = true;

  void Construct(std::shared_ptr<IDebugConfig> config) { debugConfig = std::move(config); }
  // Copies the address of shape selection's configuration.
  void HandleCdnTap();
  static std::string GetBundleVersion();
  void SetDebugText(const std::string& text);
  void SetCdnText(const std::string& text);

  std::string bundleId;  // The app's identifier, once created on a debug install.

 protected:
  void Inject(Container& container) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void Update() override;

 private:
  void ApplyTextVisibility();
  void ApplyButtonsVisibility();
  void FpsCounter();
  void ShowDebugInfo();
  void AddJourneyInfo();
  void AddMechanicsConfigDebug();
  void AddBankNotes();
  void ShowCdnDebugInfo();

  std::string sb;
  double _lastInterval = 0;
  int _frames = 0;
  float fpsDisplay = 0, msDisplay = 0;
  bool running_ = false;
  std::shared_ptr<IDebugConfig> debugConfig;
  std::shared_ptr<IGameLenghtStopwatch> stopwatch_;
  std::shared_ptr<IConfigProvider<MechanicsConfigModel>> mechanicsConfig_;
  Handle<ShapeBankCtrl> bank_;
};

}  // namespace Kestrel
