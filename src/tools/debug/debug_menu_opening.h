// The ways into the developer menu, all closed off the debug installs. Online, a drawn gesture (up and to the right,
// then down) shows the "debugmenu" panel of the context "settings", once the server's start-up answer allows debug.
// The panel's and the settings' opening buttons open the menu; the latter is the road offline, and is shown only on
// debug installs.
#pragma once

#include "kit/core/debug_gestures.h"
#include "prelude.h"

namespace Corvane {
struct DebugSettings;
struct InitCallResponse;
}  // namespace Corvane

namespace Kestrel {

class DebugGestureCtrl : public Component {
 public:
  static constexpr const char* GestureOpenDebugPopup = "OpenDebugPopup";

  Handle<Corvane::DebugGesturesDetector> debugGesturesDetector;

  // The remote switch, and a start-up answer that carries a debug section.
  static bool IsDebugMode(const std::optional<Corvane::DebugSettings>& debugSettings);
  void OnGestureSymbolDetected(const std::string& name);

 protected:
  void OnCreate() override;

 private:
  // Every start-up answer that allows debug adds the symbol and its handler once more.
  void OnGameServerInitCall(const Corvane::InitCallResponse& response);
};

class LoadDebugMenuController : public Component {
 public:
  Handle<Button> button;

  void OpenDebugMenu();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Keeps its target active exactly on debug installs, as the remote configuration, the network and the offline debug
// switch change.
class SetSceneObjActiveDebugCtrl : public Component {
 public:
  Handle<Node> _target;

  void IsDebugEnabledOnValueChanged();

 protected:
  void OnCreate() override;
};

}  // namespace Kestrel
