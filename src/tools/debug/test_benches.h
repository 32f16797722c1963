// Benches that let a developer try one service at a time on a device: a pulse of the vibration motor, a capture of one
// rectangle of the screen into a picture file, and the install's ids. Each is driven only by its own controls, and
// each opens as a panel of its own from the debug buttons (`OpenDebugBench`).
#pragma once

#include "engine/ui/controls.h"
#include "prelude.h"

namespace Kestrel {

class LoadSceneCtrl;

enum class DebugBench { Haptics, ScreenCapture, GameServer, Downloads };
ENUM_NAMES(DebugBench, Haptics, ScreenCapture, GameServer, Downloads)

// How the game builds each bench's panel, which closes itself.
struct DebugBenchTemplates : StaticState<DebugBenchTemplates> {
  std::map<DebugBench, Template> panels;
};
// Over the active scene, which takes it along when it ends. Null when the game built no such panel.
// TODO(debug-menu): the debug buttons open each bench with it.
Node* OpenDebugBench(DebugBench bench);

class HapticTestCtrl : public Component {
 public:
  int rawDuration = 1000;  // Milliseconds.
  float rawScale = 0.5f;   // From 0 to 1.
  Handle<Text> txtDurationValue, txtScaleValue;
  Handle<Slider> sliderDuration, sliderScale;
  Handle<Button> btnRawTrigger, btnShapeTrigger, btnStopAll, btnGoToGame;
  Handle<LoadSceneCtrl> loadSceneCtrl;

  void OnSliderDurationValueChanged(float value);
  void OnSliderScaleValueChanged(float value);
  void OnBtnRawTriggerClicked();
  void OnBtnShapeTriggerClicked();
  void OnBtnStopAllClicked();
  void OnGoToGameClicked();

 private:
  void OnCreate() override;
  void OnStart() override;
};

// Where a node sat, so that it can go back there.
struct RectTransformCacheDataModel {
  static RectTransformCacheDataModel Of(const Node& node);
  void Restore(Node& node) const;

  Handle<Node> parent;
  Vec2 anchoredPosition, scale, anchorMin, anchorMax, pivot, size;
};

class ScreenCaptureCtrl_Test : public Component {
 public:
  static constexpr double AsyncStepSeconds = 1;

  Handle<Node> _piecePieceRt;

  // Moves, captures and puts back in one frame.
  void TestSync();
  // Leaves the rectangle in the capture container a second before and a second after the capture.
  void TestWithRoutine() { TestAsync(); }

 private:
  Routine TestAsync();
  void MoveIntoContainer();
  void PutBack();
  void OnDisable() override { PutBack(); }

  std::optional<RectTransformCacheDataModel> snapshot_;
};

class GameServerDebugCtrl : public Component {
 public:
  Handle<Node> _debugPanel;
  Handle<Text> _debugTxt;

  void SetText();
  void CopyIdToClipboard() { CopyExternalIdToClipboard(); }
  void CopyExternalIdToClipboard();

 private:
  void OnCreate() override;
  void OnStart() override { SetText(); }
};

}  // namespace Kestrel
