/*
 * Builds one "Project" node and hangs on it the services and views that do not belong to any
 * single scene: analytics, ads, debug tools, the action queue, popups, feedback and visual
 * databases. BuildPersistentRoot wires everything in one pass and returns the node; what happens
 * later happens in the components and in the callbacks subscribed here. Those callbacks meet the
 * rest of the game through shared state such as AppState and TutorialState. Some of what it fills
 * belongs to singletons, so a second call would append the same visual databases again.
 */
#include "app/services/debug_log.h"
#include "app/services/game_analytics.h"
#include "app/services/performance_monitor.h"
#include "app/services/screen_analytics.h"
#include "engine/ui/button.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/presentation/visual_databases.h"
#include "kit/core/game_server_models.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_bundles.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/views/journey_widgets.h"
#include "meta/journey/views/register_cached_journey_bundles.h"
#include "meta/puzzles/puzzle_visuals.h"
#include "screens/ad_views.h"
#include "screens/creative_screens.h"
#include "screens/debug_benches.h"
#include "screens/debug_screen.h"
#include "screens/league_popups.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/theme/widgets.h"
#include "screens/vendor_forms.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/network_state.h"
#include "shared/content/shipped_bundles.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/screen_services.h"
#include "shared/shell/action_queue.h"
#include "shared/shell/app_state.h"
#include "shared/shell/feedback.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/state_ctrls.h"
#include "tools/debug/frame_rate_graph.h"
#include "tools/debug/log_console_ctrl.h"

namespace Kestrel {
namespace {

// Invisible, and swallows every touch while any blocker asks for that.
void BuildInputBlockerOverlay(Node& parent) {
  Node& overlay = Palefern::AddCanvas(parent, "InputBlocker", Palefern::CanvasLayer::GlobalInputBlockers);
  auto& analytics = overlay.Add<InputBlockerPressedAnalyticsCtrl>();
  analytics.inputBlockerButton = overlay.Add<Button>();
  analytics.inputBlockerType = InputBlockerPressedAnalyticsCtrl::InputBlockerType::Global;
  // Hidden from the start, so touches pass until a blocker asks otherwise. The callback below has
  // to run while the overlay is inactive, since it is what brings the overlay back. Any state
  // other than exactly "on" hides it.
  overlay.SetActive(false);
  AppState::Subscribe("input-blocker", overlay,
                      [&overlay] { overlay.SetActive(AppState::GetState("input-blocker") == "on"); });
}

}  // namespace

Node& BuildPersistentRoot(Node& parent) {
  Node& root = parent.AddChild("Project").Stretch();
  root.Add<ProjectLifetimeScope>();
  // The analytics hear from the features without their knowing.
  DownloadOrchestratorEvents::Get().RequestCompleted.Subscribe(root, TriggerDownloadEventCmd::Execute);
  // The handlers are static functions passed by name, so whatever the event sends must fit the
  // parameters of Execute.
  AwardsEvents::Get().CurrentAwardUnlocked.Subscribe(root, TriggerReceiveRewardEventCmd::Execute);
  JourneyEvents::Get().ActivationJourneyStarted.Subscribe(root, TriggerEventStartCmd::Execute);
  root.Add<SetCrashlyticsMetaDataCtrl>();
  root.Add<LogCtrl>();
  root.Add<InitTelemetryCtrl>();
  BuildInputBlockerOverlay(root);
  BuildAdViews(root);
  BuildDebugMenuOpening(root);
  RegisterDebugScreens();

  // Here it runs once in every run, whichever scenes the player passes through.
  auto& queue = root.AddChild("ActionQueue").Add<ProcessQueueCtrl>();
  queue.commandFilter = {kGameEndedAction};
  // Because of this flag the queue has a child node to itself: on the root, destroying the object
  // would take the other services with it.
  queue.destroyObjectOnProcessingComplete = true;
  queue.onItemProcessed.Subscribe(queue, ReportAbandonedGame);

  // A function, not a value: the tutorial flag changes during the run, and a copy taken here would
  // keep its value from start-up.
  root.Add<PopupSequenceCtrl>().holdWhile = [] { return TutorialState::Get().IsTutorialGame; };
  auto& feedback = root.Add<FeedbackManager>();
  feedback.defaultParentT = Palefern::AddCanvas(root, "Feedbacks", Palefern::CanvasLayer::ScreenTap);
  feedback.onFeedbackEntered.Subscribe(feedback, PlayFeedbackCues);

  root.Add<AppFocusHandlerCtrl>();
  root.Add<AppLifecycleEventCtrl>();
  root.Add<SetSleepTimeoutCtrl>();

  // Without a server configuration the component is not added at all. The trim gives one slash
  // before "probe" whether or not the configured address ends in one.
  if (const auto server = Corvane::GameServerConfig::Load())
    root.Add<RefreshNetworkStateCtrl>().pingAddress = TrimEnd(server->ServerUrl(), "/") + "/probe";
  auto& atlases = root.Add<SpriteAtlasCtrl>();
  atlases.onTutorialRecord.Subscribe(atlases, [](const Json& record) {
    // Each record replaces the current tutorial model as a whole; nothing is merged with the one
    // before.
    TutorialState::Get().CurrentTutorialDataModel = ReadTutorialDataModel(record);
  });
  // Assigned rather than subscribed, so there is one handler, and a later assignment would replace
  // it.
  Platform::System::Get().showForm = ShowVendorForm;
  // The start-up flag and the saga's level change once a run, whichever scene shows then.
  root.Add<RegisterCachedJourneyAssetBundlesVisualDataCtrl>();
  root.Add<PreloadNextJourneyAssetBundlesCtrl>();
  VisualDatabaseAssetManager::Instance().visualDatabase.push_back(JourneyDifficultyTagVisuals());
  VisualDatabaseAssetManager::Instance().visualDatabase.push_back(PowerupsVisualDatabase());
  VisualDatabaseAssetManager::Instance().visualDatabase.push_back(IQPuzzleVisualDatabases::LoadPuzzleRarities());
  VisualDatabaseAssetManager::Instance().visualDatabase.push_back(IQPuzzleVisualDatabases::LoadGachaRarities());

  BuildCreativeScreens(root);
  BuildLeagueStartPopup(root);
  BuildLeagueEndScreen(root);

  // The developer tools' frame-rate graph, which only the developer menu shows, and the log console of debug installs.
  FrameRateGraph::Build(root);
  // The console's close answers the back key, as every way back does.
  root.Add<LogConsoleCtrl>().consoleTemplate = [](Node& parent) -> Node& {
    // This runs when the console is wanted, not while the root is built. The template must put
    // LogConsole on the very node it returns and set its closeButton, because the next line looks
    // it up there and dereferences it.
    Node& console = LogConsole::BuildTemplate(parent);
    Ui::OnBackKey(*Handle(console.Get<LogConsole>())->closeButton);
    return console;
  };
  return root;
}

}  // namespace Kestrel
