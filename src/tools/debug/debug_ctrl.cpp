/*
 * Turns game, device and configuration state into the text of two labels, frame by frame. Inject
 * supplies the options and the stopwatch, and either may be absent. Update does nothing until
 * OnStart has set running_; from then on it fills or empties each label by that label's own
 * option. ShowDebugInfo gathers its lines in the shared builder sb, and the Add helpers append to
 * it, so they belong between its clear and its final SetDebugText. Whether the labels and the
 * buttons are visible is settled separately, at start-up and whenever the options change.
 */
#include "tools/debug/debug_ctrl.h"

#include "engine/di/container.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "kit/ads/ads.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "platform/application.h"
#include "platform/device.h"
#include "platform/system.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/data/server_records.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

template <class... Args>
void Line(std::string& sb, fmt::format_string<Args...> format, Args&&... args) {
  sb.append(fmt::format(format, std::forward<Args>(args)...)).push_back('\n');
}

// Ends a switch on a value that no case names: "game mode" with 42 throws "Unhandled game mode
// value 42".
[[noreturn]] void Unhandled(std::string_view what, int value) {
  throw std::out_of_range(fmt::format("Unhandled {} value {}", what, value));
}

}  // namespace

void DebugCtrl::Inject(Container& container) {
  Construct(container.TryResolve<IDebugConfig>());
  stopwatch_ = container.TryResolve<IGameLenghtStopwatch>();
}

void DebugCtrl::OnCreate() {
  // Off a debug install bundleId stays empty, and because the component is now disabled, the check
  // in OnStart keeps running_ false.
  if (!GameServerState::Get().GameServerConfig.IsDebugModeEnabled()) {
    SetEnabled(false);
    return;
  }
  ApplyTextVisibility();
  bundleId = Platform::kAppIdentifier.empty() ? "WebGL" : std::string(Platform::kAppIdentifier);
}

void DebugCtrl::OnEnable() {
  // Without options there is no event to listen to, and the Apply methods then hide what they
  // control.
  if (!debugConfig) return;
  Listen(this, debugConfig->OnUpdated, &DebugCtrl::ApplyButtonsVisibility);
  Listen(this, debugConfig->OnUpdated, &DebugCtrl::ApplyTextVisibility);
}

void DebugCtrl::OnStart() {
  _frames = 0;
  // The first frame-rate interval is measured from here, so time before the start does not count
  // in it.
  _lastInterval = Time::Get().real;
  if (!IsEnabled()) return;
  ApplyButtonsVisibility();
  // Looked for once: a screen without a bank would be searched through at every frame.
  bank_ = Handle(ShapeBankCtrl::Instance());
  // Set last, so that Update cannot build the text before the bank has been looked for.
  running_ = true;
}

void DebugCtrl::Update() {
  if (!running_ || !debugConfig) return;
  // A label whose option is off is emptied, or it would keep the text of the last frame that
  // filled it.
  if (debugConfig->GetValue(InvisibleHandDebugCategory::ShowCdnInfo))
    ShowCdnDebugInfo();
  else
    SetCdnText({});
  if (debugConfig->GetValue(InvisibleHandDebugCategory::ShowDebugInfo))
    ShowDebugInfo();
  else
    SetDebugText({});
}

// One option shows or hides both labels, apart from the two options by which Update fills them: a
// label can be read only when it is both shown and filled.
void DebugCtrl::ApplyTextVisibility() {
  const bool show = debugConfig && debugConfig->GetValue(MainDebugCategory::ShowDebugConfig);
  if (_txtDebug) _txtDebug->GetNode().SetActive(show);
  if (_txtCdnUrl) _txtCdnUrl->GetNode().SetActive(show);
}

void DebugCtrl::ApplyButtonsVisibility() {
  if (debugButtonsContainer)
    debugButtonsContainer->SetActive(debugConfig &&
                                     debugConfig->GetValue(InvisibleHandDebugCategory::ShowDebugButtons));
}

std::string DebugCtrl::GetBundleVersion() { return Corvane::BuildNumber::GetBuildNumber(); }

// Each label is written only when its text changes, so that an unchanged one is not laid out again.
void DebugCtrl::SetDebugText(const std::string& text) {
  if (_txtDebug && _txtDebug->text != text) _txtDebug->text = text;
}

void DebugCtrl::SetCdnText(const std::string& text) {
  if (_txtCdnUrl && _txtCdnUrl->text != text) _txtCdnUrl->text = text;
}

// Takes the address from the configuration state and not from the label, so the status and notes
// shown around it stay out of the clipboard.
void DebugCtrl::HandleCdnTap() {
  const std::string& address = InvisibleHandConfigState::Get().InvisibleHandCdnUrl;
  Platform::System::SetClipboard(address);
  ZentrioLogger::Log("HandleCdnTap -> " + address);
}

// Averages over an interval instead of timing single frames: 61 calls in 1.02 seconds give about
// 59.8 frames per second and 16.7 ms. Until the interval is over, the previous figures stand, 0 at
// first. It counts its own calls, so it must be called once a frame.
void DebugCtrl::FpsCounter() {
  ++_frames;
  const double now = Time::Get().real;
  // Strictly more than the interval must have passed, so the time divided by below is above zero
  // even with an interval of 0.
  if (now <= _lastInterval + updateInterval) return;
  fpsDisplay = static_cast<float>(_frames / (now - _lastInterval));
  _frames = 0;
  _lastInterval = now;
  msDisplay = 1000 / std::max(fpsDisplay, 0.00001f);
}

void DebugCtrl::ShowDebugInfo() {
  const GameStates& states = GameStates::Get();
  sb.clear();
  // Called even with showFps off, so that the average is current when the line is switched on.
  FpsCounter();
  if (showFps) Line(sb, "FPS: {0:03.0f}", fpsDisplay);
  const Rect safe = Platform::Display::Get().safeArea;
  const Vec2i pixels = Platform::Display::Get().pixels;
  Line(sb, "DPI: {0}, W: {1}, H: {2}", Platform::Device::Get().dpi, pixels.x, pixels.y);
  // The safe area is kept in world units, so its insets are measured against the virtual screen.
  Line(sb, "SafeArea: T={0}, R={1}, B={2}, L={3}", kScreenSize.y - safe.max.y, kScreenSize.x - safe.max.x, safe.min.y,
       safe.min.x);
  Line(sb, "BRC: {0}", states.BankRefreshCount);
  Line(sb, "ReviveCount: {0}", ReviveState::Get().ReviveCount);
  const GameModes mode = states.GameMode();
  Line(sb, "GameMode: {0}", EnumName(mode));
  Line(sb, "GameStartType: {0}", EnumName(states.GameStartType));
  // Modes without lines of their own are listed too, which leaves default to values that have no
  // case. The throw there skips SetDebugText, so the label keeps its earlier text.
  switch (mode) {
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: break;
    case GameModes::Classic:
      if (const auto& classic = ClassicState::Get().ClassicData; classic && classic->specialShapesConfig)
        Line(sb, "Special Shapes Enabled: {0}", classic->specialShapesConfig->enabled);
      break;
    case GameModes::Journey:
      // This check is the precondition of AddJourneyInfo, which fetches the journey again and uses
      // it without a test.
      if (JourneyGameServerState::GetCurrentJourney()) AddJourneyInfo();
      break;
    default: Unhandled("game mode", static_cast<int>(mode));
  }
  if (SagaState::IsSagaEnabled() && mode == GameModes::Journey) {
    Line(sb, "Saga SeqIdx: {0}", SagaState::GetSeqIdx());
    Line(sb, "Saga Offset: {0}", SagaState::GetSagaOffset());
    Line(sb, "Saga LevelIdx: {0}", SagaState::GetLevelIdx());
  }
  if (const auto& config = Corvane::SDK::GameServer().Config) Line(sb, "GS: {0}", EnumName(config->Environment()));
  Line(sb, "SeqCompfitIterations: {0}", states.SeqCompfitIterations);
  Line(sb, "GS Config Loaded From: {0}", EnumName(states.GsLoadedType));
  Line(sb, "--- IVH ---");
  Line(sb, "Inv Hand Loaded Type: {0}", EnumName(states.InvHandLoadingMechanic));
  Line(sb, "Inv Hand Loaded From: {0}", *states.InhHandLoadedFrom);
  Line(sb, "Inv Hand Ver: {0}", *states.InvHandVersion);
  AddBankNotes();
  Line(sb, "--- Ads ---");
  Line(sb, "Banner Type: {0}", EnumName(Corvane::SDK::Ads().GetBannerType()));
  Line(sb, "------");
  Line(sb, "GS JSON Ver: {0}", GameServerState::Get().GameServerConfig.Version.GetValue());
  Line(sb, "Version: {0}", Platform::Device::Get().appVersion);
  Line(sb, "Bundle Version: {0}", GetBundleVersion());
  // The options need no test here, because Update returns before this call when there are none;
  // the stopwatch does need one.
  if (stopwatch_ && debugConfig->GetValue(GameplayDebugCategory::ShowGameLength))
    Line(sb, "Game Length: {0}", stopwatch_->Value());
  // Each Line ends in a line break, so the last one is dropped to spare the label an empty final
  // line.
  if (!sb.empty()) sb.pop_back();
  SetDebugText(sb);
}

// The bank's shapes whose debug names show, each with the notes on how it was chosen, the last first: the names' row
// over the bank has room for the names alone.
void DebugCtrl::AddBankNotes() {
  // Empty on a screen that had no bank when OnStart looked, and the section is then left out.
  if (!bank_) return;
  bool headed = false;
  for (const Handle<DraggableShapeCtrl>& shape : bank_->GetCurrentShapes()) {
    if (!shape || !shape->ShapeData || !shape->ShapeDto || !shape->debugLabel ||
        !shape->debugLabel->GetNode().IsActiveSelf())
      continue;
    // The exchange returns the old flag, so the heading is written before the first shape that
    // passes the tests and not again; if none passes, there is no heading.
    if (!std::exchange(headed, true)) Line(sb, "--- Bank ---");
    std::string notes;
    const auto& entries = shape->ShapeDto->debugList;
    // Read from the back, so a list of "a", "b", "c" shows as "c, b, a".
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) notes += (notes.empty() ? "" : ", ") + *entry;
    Line(sb, "{0}: {1}", shape->ShapeData->name, notes);
  }
}

// Needs a current journey. The level, the record and the difficulty configuration may each be
// absent, and then just their own lines are missing.
void DebugCtrl::AddJourneyInfo() {
  const GameStates& states = GameStates::Get();
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  const int levelIndex = JourneyState::CurrentLevelIndex();
  Line(sb, "Journey Type: {0}", EnumName(journey->JourneyType));
  Line(sb, "Journey ID: {0}", journey->ID);
  Line(sb, "Journey Level Idx: {0}", levelIndex);
  if (const auto& level = JourneyLevel::Get().level)
    Line(sb, "Journey Level Data: {0}, {1}, {2}", level->Name, level->Description, level->version);
  if (const auto record = JourneyState::GetGameServerJourneyDataModel()) {
    Line(sb, "Journey JSON Ver: {0}", record->version);
    Line(sb, "Journey JSON LoadedFrom: {0}", EnumName(record->assetLoadType));
  }
  AddMechanicsConfigDebug();
  Line(sb, "--- DDA ---");
  if (const auto& dda = *states.InvHandDdaConfig) Line(sb, "DDA After: {0} levels", dda->numberOfPreviousGames);
  Line(sb, "Terminator: {0}", *states.TerminatorCurveVal);
  Line(sb, "Terminator DDA Multi: {0}", states.TerminatorDdaMultiplierRuntime);
  Line(sb, "TerminatorDdaMultiplierResult: {0}", *states.TerminatorDdaMultiplierResult);
  // Minus infinity is taken as "no value yet", here and for the average below, and its line is
  // left out.
  if (const float expected = InvHandDdaState::GetExpectedAttemptAtLevelIdx(levelIndex);
      expected != -std::numeric_limits<float>::infinity())
    Line(sb, "expectedAttempt: {0}", expected);
  if (const float average = InvHandDdaState::GetPlayerMovingAvg(false);
      average != -std::numeric_limits<float>::infinity())
    Line(sb, "userMovingAvg: {0}", average);
  Line(sb, "PerfectFitCurveVal: {0}", *states.PerfectFitCurveVal);
  Line(sb, "DdaPerfectFitMultiplier: {0}", states.DdaPerfectFitMultiplierRuntime);
  Line(sb, "CanPerfectFit: {0}", *states.CanPerfectFit);
  Line(sb, "DdaPerfectFitMultiplierResult: {0}", *states.DdaPerfectFitMultiplierResult);
}

void DebugCtrl::AddMechanicsConfigDebug() {
  Line(sb, "--- Mechanics ---");
  const auto& config = MechanicsConfigSource::Get().Current;
  if (config)
    Line(sb, "Mechanic Config: {0}", config->version);
  else
    Line(sb, "Mechanic Config: No Config File");
  if (!fullMechanicsDetails) return;
  // Written even without a configuration, so this heading with no delay under it means that there
  // was no butterflyConfig to read.
  Line(sb, "butterflyConfig:");
  if (config && config->butterflyConfig)
    Line(sb, "butterflyMoveDelayInMoves: {0}", config->butterflyConfig->butterflyMoveDelayInMoves);
}

// The label begins with the connection status. A configuration from the game server is shown by
// its address and notes, or by a message when the address is empty; the other sources are shown by
// name and notes, without the address.
void DebugCtrl::ShowCdnDebugInfo() {
  const GameStates& states = GameStates::Get();
  const InvisibleHandConfigState& config = InvisibleHandConfigState::Get();
  const std::string_view status = IsOfflineQry::Execute() ? "OFFLINE" : "ONLINE";
  switch (const ConfigLoadedTypes type = states.InvHandLoadingMechanic) {
    case ConfigLoadedTypes::None:
    case ConfigLoadedTypes::Resources:
    case ConfigLoadedTypes::PersistentFiles:
      SetCdnText(fmt::format("{0}{1}Config loaded from {2}{3}{4}", status, "\n", EnumName(type), "\n",
                             config.InvisibleHandCdnUrlNotes));
      break;
    case ConfigLoadedTypes::GameServer:
      if (config.InvisibleHandCdnUrl.empty())
        SetCdnText(fmt::format("{} -> Config IsNullOrEmpty", status));
      else
        SetCdnText(fmt::format("{}\n{}\n{}", status, config.InvisibleHandCdnUrl, config.InvisibleHandCdnUrlNotes));
      break;
    default: Unhandled("configuration source", static_cast<int>(type));
  }
}

}  // namespace Kestrel
