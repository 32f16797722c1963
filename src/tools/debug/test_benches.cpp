/*
 * Builds a debug panel on request and passes the work of its controls on to the haptics,
 * screen-capture and clipboard services. The haptic bench keeps the last duration and scale that
 * its sliders reported, and the raw trigger reads them when pressed. The capture bench lends its
 * rectangle to the capture container and holds a snapshot for as long as the rectangle is away.
 * The server bench fills its text from the shared server state once it starts.
 */
#include "tools/debug/test_benches.h"

#include "engine/core/wait.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "platform/system.h"
#include "shared/content/game_server_state.h"
#include "shared/services/haptics.h"
#include "shared/services/screen_services.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

Node* OpenDebugBench(DebugBench bench) {
  const auto panel = DebugBenchTemplates::Get().panels.find(bench);
  // An entry that holds an empty template counts as no panel, just like a missing entry.
  if (panel == DebugBenchTemplates::Get().panels.end() || !panel->second) return nullptr;
  const Scene* scene = Scenes::Get().Active();
  // With no active scene the panel hangs from the persistent root, so no scene's end takes it
  // along.
  return &Instantiate(scene ? scene->Root() : Scenes::Get().Persistent(), panel->second);
}

void HapticTestCtrl::OnCreate() {
  if (sliderDuration) sliderDuration->OnValueChanged.Subscribe(*this, &HapticTestCtrl::OnSliderDurationValueChanged);
  if (sliderScale) sliderScale->OnValueChanged.Subscribe(*this, &HapticTestCtrl::OnSliderScaleValueChanged);
  if (btnRawTrigger) btnRawTrigger->OnClick(*this, &HapticTestCtrl::OnBtnRawTriggerClicked);
  if (btnShapeTrigger) btnShapeTrigger->OnClick(*this, &HapticTestCtrl::OnBtnShapeTriggerClicked);
  if (btnStopAll) btnStopAll->OnClick(*this, &HapticTestCtrl::OnBtnStopAllClicked);
  if (btnGoToGame) btnGoToGame->OnClick(*this, &HapticTestCtrl::OnGoToGameClicked);
}

void HapticTestCtrl::OnStart() { HapticState::InitHaptic(); }

void HapticTestCtrl::OnSliderDurationValueChanged(float value) {
  // Drops the fraction: 250.9 is kept as 250 milliseconds, while the label still shows the
  // slider's own value.
  rawDuration = FloorToInt(value);
  if (txtDurationValue) txtDurationValue->text = fmt::format("{}", value);
}

void HapticTestCtrl::OnSliderScaleValueChanged(float value) {
  rawScale = value;
  if (txtScaleValue) txtScaleValue->text = fmt::format("{}", value);
}

void HapticTestCtrl::OnBtnRawTriggerClicked() { TriggerRawHapticsCmd::Execute(rawDuration, rawScale); }
void HapticTestCtrl::OnBtnShapeTriggerClicked() { HapticState::TriggerShape(); }
void HapticTestCtrl::OnBtnStopAllClicked() { StopAllHapticsCmd::Execute(); }

void HapticTestCtrl::OnGoToGameClicked() {
  if (loadSceneCtrl) loadSceneCtrl->LoadScene();
}

RectTransformCacheDataModel RectTransformCacheDataModel::Of(const Node& node) {
  return {node.Parent(), node.position, node.scale, node.anchorMin, node.anchorMax, node.pivot, node.size};
}

void RectTransformCacheDataModel::Restore(Node& node) const {
  // A parent that has gone takes its child along.
  if (!parent) return node.Destroy();
  // The saved numbers were read under the old parent, so the node goes back there before they are
  // written.
  node.SetParent(*parent);
  node.anchorMin = anchorMin;
  node.anchorMax = anchorMax;
  node.pivot = pivot;
  node.size = size;
  node.position = anchoredPosition;
  node.scale = scale;
}

void ScreenCaptureCtrl_Test::TestSync() {
  MoveIntoContainer();
  ScreenCaptureCtrl::Instance().TestCaptureAndSave();
  PutBack();
}

Routine ScreenCaptureCtrl_Test::TestAsync() {
  MoveIntoContainer();
  co_await Seconds(AsyncStepSeconds);
  ScreenCaptureCtrl::Instance().TestCaptureAndSave();
  co_await Seconds(AsyncStepSeconds);
  PutBack();
}

void ScreenCaptureCtrl_Test::MoveIntoContainer() {
  // A test begun while an earlier one still waits would otherwise take its snapshot inside the
  // container and lose the original place.
  PutBack();
  snapshot_ = RectTransformCacheDataModel::Of(*_piecePieceRt);
  ScreenCaptureCtrl::Instance().MoveObjAndSetTarget(*_piecePieceRt);
}

// Also when the bench goes while the rectangle is away.
void ScreenCaptureCtrl_Test::PutBack() {
  // Emptying the snapshot before using it makes a repeated call do nothing, so OnDisable may come
  // before the end of TestAsync. A rectangle that has gone meanwhile is left alone.
  if (const auto snapshot = std::exchange(snapshot_, std::nullopt); snapshot && _piecePieceRt)
    snapshot->Restore(*_piecePieceRt);
}

void GameServerDebugCtrl::OnCreate() {
  // A bench without a panel stays enabled.
  if (!_debugPanel) return;
  _debugPanel->SetActive(false);
  SetEnabled(false);
}

void GameServerDebugCtrl::SetText() {
  if (!_debugTxt) return;
  const auto& state = GameServerState::Get();
  _debugTxt->text = fmt::format("ExternalId: {}\nInstallId: {}\nPublicId: {}\nVersion: {}", state.ExternalId,
                                state.InstallId, state.PublicId, Corvane::SDK::Stats().AppVersion());
}

void GameServerDebugCtrl::CopyExternalIdToClipboard() {
  Platform::System::SetClipboard(GameServerState::Get().ExternalId);
}

}  // namespace Kestrel
