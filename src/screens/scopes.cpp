/*
 * Fills the dependency containers of the app's three scopes: the services for the whole run, those
 * of a game, and the lobby's side buttons. The helpers ahead of them split the long project list
 * by area and prepare what a plain registration cannot express, such as the table of pop-ups for
 * each moment and the views built from code. Some registered objects are not created here but
 * found on the persistent root or in the scene, so those nodes have to exist before the scope is
 * configured.
 */
#include "screens/scopes.h"

#include "app/services/ads.h"
#include "app/services/analytics_state.h"
#include "app/services/app_stats.h"
#include "app/services/attributes_and_triggers.h"
#include "app/services/game_analytics.h"
#include "app/services/review_us.h"
#include "app/shell/league_nag.h"
#include "app/shell/nag_bar.h"
#include "app/startup/init_game_server.h"
#include "gameplay/classic/shape_providers.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/logic/layered/systems/telemetry.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/powerups/core/powerups_installers.h"
#include "gameplay/powerups/hints/hint_installer.h"
#include "gameplay/scoring/machine_learning.h"
#include "gameplay/scoring/random_provider.h"
#include "gameplay/session/game_finished.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "gameplay/session/mode_entry.h"
#include "kit/analytics/analytics.h"
#include "kit/core/game_server.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "kit/ui/asset_source.h"
#include "liveops/game/live_ops_service.h"
#include "meta/end_game/end_game_flow.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/journey/chests/reward_tooltip.h"
#include "meta/journey/chests/saga_chests.h"
#include "meta/journey/core/journey_services.h"
#include "meta/leagues/core/league_state_provider.h"
#include "meta/leagues/core/leagues_installer.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/gameplay_live_ops_presenter.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/nag_animations.h"
#include "meta/leagues/views/start_popup.h"
#include "meta/lobby/menu/journey_ctrl.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "screens/chest_open_popup.h"
#include "screens/creative_screens.h"
#include "screens/debug_screen.h"
#include "screens/league_leaderboard.h"
#include "screens/league_popups.h"
#include "shared/content/config_load_job.h"
#include "shared/data/config_providers.h"
#include "shared/data/view_sources.h"
#include "shared/services/saved_values.h"
#include "shared/shell/app_state.h"
#include "shared/shell/data_services.h"
#include "shared/shell/date_time_provider.h"
#include "shared/shell/debug_config.h"
#include "shared/shell/feedback.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"
#include "tools/debug/debug_installer.h"
#include "tools/debug/debug_screen_view.h"

namespace Kestrel {
namespace {

// Finds a component that already lives on the persistent root, so that the container hands out
// that very one and does not make a second. The result is dereferenced at once, which makes the
// component's presence a precondition of configuring the project scope.
template <class T>
T& OnPersistentRoot() {
  return *Handle(Scenes::Get().Persistent().Find<T>());
}

void RegisterLiveOps(Container& builder) {
  builder.RegisterFactory<LiveOpsService>(&LiveOpsService::Create).As<ILiveOpsService>();
  builder.Register<LiveOpsAttributesConfigService>().As<ILiveOpsAttributesConfigService>();
  builder.Register<LiveOpsAttributes>().As<ILiveOpsAttributes>();
  builder.Register<LiveOpsTriggers>().As<ILiveOpsTriggers>();
  // Two handlers share this interface. Whoever takes them as a set gets them in this order, the
  // external link ahead of the closing of a pop-up.
  builder.Register<OpenExternalUrlLiveOpsAppLinkHandler>().As<ILiveOpsAppLinkHandler>();
  builder.Register<ClosePopupLiveOpsAppLinkHandler>().As<ILiveOpsAppLinkHandler>();
  builder.Register<LiveOpsAppLinkManager>();
  builder.Register<PlaySoundEffectFromEvent>();
}

// One turn for each creative that may show at this moment as the walk reaches it, while there is any: a campaign that
// the lobby's view unlocked, and whose answer came after the lobby's turn, waits for the lobby rather than greet a
// game.
PopupInASequence LiveOpsCreativePopup(std::shared_ptr<ILiveOpsService> liveOps, bool inAGame = false) {
  // Counted anew at each question and never stored, because the campaigns can change while the
  // sequence is being walked. The lambda holds its own shared_ptr, so the service outlives this
  // function's argument.
  const auto creatives = [liveOps, inAGame] {
    return LiveOpsCreativeScreenManager::CreativesShownIn(*liveOps, inAGame).size();
  };
  // The entry is a name, a test for whether it has a turn, and a number of turns. The leagues' and
  // the review's entries leave the number out and take the default.
  return {"liveopscreative", [creatives] { return creatives() > 0; },
          [creatives] { return static_cast<int>(creatives()); }};
}
// One turn for each pending chest, while any is pending.
PopupInASequence ChestOpenPopup(std::shared_ptr<IPendingChestsCounter> counter) {
  return {"chest_open", [counter] { return counter->HasAnyPendingChest(); },
          [counter] { return counter->GetPendingChestsNumber(); }};
}
// The leagues' turns ask the league's state, and their saved records, as each turn comes.
using LeagueState = std::shared_ptr<LeaderboardsModule::ILeagueStateProvider>;
// The blocks banked since the button last counted them.
PopupInASequence LeaguesNagAccumulationPopup(std::shared_ptr<ISavedValue<LeaguesAccumulationData>> banked,
                                             LeagueState league) {
  // Both conditions must hold. A record that was never saved reads as a default
  // LeaguesAccumulationData, and 12 banked blocks give no turn while no league is in progress.
  // Nothing is reset here; the entry only asks.
  return {"leaderboards_nag_accumulation", [banked, league] {
            return banked->Value().value_or(LeaguesAccumulationData()).TilesAccumulatedSinceLastAnimation != 0 &&
                   league->IsLeagueInProgress();
          }};
}
// The name is taken from the presenter's own constant, here and for the start pop-up, so that the
// sequence and the presenter cannot drift apart.
PopupInASequence LeaguesEndPopup(LeagueState league) {
  return {std::string(LeaderboardsModule::LeagueEndPresenter::PopupName),
          [league] { return league->ShouldShowEndGameScreen(); }};
}
PopupInASequence LeaguesStartPopup(LeagueState league) {
  return {std::string(LeaderboardsModule::LeaderboardsStartPopupPresenter::PopupName),
          [league] { return league->ShouldShowEventStartScreen(); }};
}
// The name has to stay equal to kPopupName in review_popup.cpp, which shows its dialog while the
// "popups" state holds that word.
PopupInASequence ReviewUsPopup() { return {"reviewus", ReviewUsState::WillShowReview}; }

// What the sequence walks at each of its moments, in the order of the turns. Each turn keeps what it asks, resolved
// here once.
PopupSequenceProvider::Registrations SequencedPopups(Container& container) {
  using Moments = PopupSequenceProvider;
  // The shared pointers taken here are copied into the entries' lambdas, which keeps the services
  // alive for as long as the table is.
  const auto liveOps = container.Resolve<ILiveOpsService>();
  const auto chests = container.Resolve<IPendingChestsCounter>();
  const LeagueState league = container.Resolve<LeaderboardsModule::ILeagueStateProvider>();
  // Once, when the league has unlocked and its button shows.
  const PopupInASequence nagFtue = container.Resolve<LeaderboardsModule::LeaderboardNagFtuePopupFactory>()->Create();
  const auto banked = container.Resolve<ISavedValue<LeaguesAccumulationData>>();
  // An entry may stand under several moments: a pending chest gets its turn in the lobby, at the
  // end of a game and after the leagues' end nag. In the first and the last of these the league's
  // end comes before the chests and its start after them, so keep the two lists in step. As a game
  // opens, only creatives are offered, with the flag that marks a game.
  return {{Moments::MainMenuStateKey,
           {LiveOpsCreativePopup(liveOps), nagFtue, LeaguesNagAccumulationPopup(banked, league),
            LeaguesEndPopup(league), ChestOpenPopup(chests), LeaguesStartPopup(league)}},
          {Moments::GameStateKey, {LiveOpsCreativePopup(liveOps, true)}},
          {Moments::GameEndStateKey, {ChestOpenPopup(chests), ReviewUsPopup()}},
          {Moments::LeaguesEndNagKey, {LeaguesEndPopup(league), ChestOpenPopup(chests), LeaguesStartPopup(league)}}};
}

void RegisterPopupSequence(Container& builder) {
  // The machine carries the name of the context that review_popup.cpp reads and resets, so the two
  // strings must change together.
  builder.RegisterInstance(std::make_shared<StaticAppStateMachine>("popups")).As<IAppStateMachine>();
  // The table is built inside the factory and not while the scope is being configured.
  // SequencedPopups can therefore resolve services whose registration comes later in
  // ProjectLifetimeScope::Configure.
  builder
      .RegisterFactory<PopupSequenceProvider>(
          [](Container& container) { return std::make_shared<PopupSequenceProvider>(SequencedPopups(container)); })
      .As<IPopupSequenceProvider>();
  // Both components are already on the persistent root and are registered as they stand, so they
  // are shared by every scene that resolves them.
  builder.RegisterInstance(OnPersistentRoot<PopupSequenceCtrl>()).As<IPopupSequenceCtrl>();
  builder.RegisterInstance(OnPersistentRoot<LiveOpsCreativeScreenManager>()).As<ILiveOpsCreativeScreenManager>();
}

void RegisterAnalytics(Container& builder) {
  builder.RegisterInstance(Corvane::SDK::Analytics());
  builder.Register<QuendrixAnalytics>().As<IQuendrixAnalytics>();
  builder.Register<IncentAnalytics>().As<IIncentAnalytics>();
  builder.Register<GameReportsAnalytics>();
}

// Creating the loader also adds a node, which is why it needs a factory. The node hangs under the
// persistent root so that the loader survives the scene change it carries out.
std::shared_ptr<LoadSceneCtrl> CreateSceneLoader(Container&) {
  auto& loader = Scenes::Get().Persistent().AddChild("SceneLoader").Add<LoadSceneCtrl>();
  // A game is entered by way of the loading scene.
  loader.loadSceneViaLoadingScene = true;
  // The pair shares the ownership that shared_from_this returns while pointing at the loader by
  // its own type, so no cast is needed and no second owner is created.
  return {loader.shared_from_this(), &loader};
}

void RegisterEndOfGame(Container& builder, const Node& scene) {
  builder.Register<GameEndStateTracker>(Lifetime::Scoped).As<IGameEndStateTracker>();
  // The end-of-game scope may still be switched off when the game's scope is configured, and a
  // search of active nodes alone would miss it. It has to be in the scene by then, since the
  // result is dereferenced at once.
  builder.RegisterInstance(*Handle(scene.Find<GameEndLifetimeScope>(Search::IncludeInactive)));
  builder.Register<PrecachedLevelData>();
  builder.Register<EndGameFlowFactory>().As<IEndGameFlowFactory>();
  builder.Register<EndGameStateDataProvider>(Lifetime::Scoped).As<IEndGameStateDataProvider>();
}

// Wraps a function that builds a view in code as the asset source its users expect. Both arguments
// are taken by value and moved on, so the source keeps its own name and recipe.
template <class View>
ViewSource<View> FromTemplate(std::string name, Template recipe) {
  return std::make_shared<Corvane::Ui::AssetSource<View>>(
      Corvane::Ui::AssetSource<View>::FromTemplate(std::move(name), std::move(recipe)));
}

std::shared_ptr<AppViewSources> AppViews() {
  auto views = std::make_shared<AppViewSources>();
  views->RewardTooltipView = FromTemplate<RewardTooltipView>("RewardTooltip", BuildRewardTooltip);
  views->LeaderboardView = FromTemplate<LeaderboardsModule::LeaderboardView>("Leaderboard", BuildLeaderboard);
  views->LeaderboardPlayerEntryView =
      FromTemplate<LeaderboardsModule::LeaderboardPlayerEntryView>("LeaderboardEntry", BuildLeaderboardEntry);
  // The league's pop-ups add their sources to this same table, which is why it is passed by
  // reference before it is returned.
  AddLeaguePopupViews(*views);
  views->DebugScreen = FromTemplate<DebugScreenView>("DebugScreen", BuildDebugScreen);
  return views;
}

// An entry for each power-up, with the power-up's icon.
std::shared_ptr<RewardViewSources> RewardEntryViews() {
  auto views = std::make_shared<RewardViewSources>();
  // The icon's path becomes part of the template's name, which keeps the entries apart:
  // "powerups/tornado" gives "RewardEntry-powerups/tornado". The recipe captures the icon by
  // value; that is a pointer to a string literal, so it stays valid long after the loop and its
  // temporary list are gone.
  for (const auto& [type, icon] : {std::pair{RewardType::TornadoPowerUp, "powerups/tornado"},
                                   std::pair{RewardType::ShufflePowerUp, "powerups/shuffle"},
                                   std::pair{RewardType::AnvilPowerUp, "powerups/magnet"}})
    views->Rewards.push_back(
        {std::make_shared<Corvane::Ui::AssetSource<RewardView>>(Corvane::Ui::AssetSource<RewardView>::FromTemplate(
             fmt::format("RewardEntry-{}", icon),
             [icon](Node& parent) -> Node& { return BuildRewardEntry(parent, icon); })),
         type});
  return views;
}

}  // namespace

void ProjectLifetimeScope::Configure(Container& builder) {
  // Both view tables are built on the spot and registered as finished instances, so whoever
  // resolves them shares one table.
  builder.RegisterInstance(AppViews());
  builder.RegisterInstance(RewardEntryViews());

  builder.Register<PreferencesSaveService>().As<ISaveService>();

  builder.RegisterInstance(Corvane::SDK::LifecycleHelper());

  builder.Register<DataServiceWrapperFactory>();

  builder.Register<ConfigLoadJobFactory>();

  // The SDK supplies these objects through its own accessors, so they are registered as instances
  // and the container constructs none of them.
  builder.RegisterInstance(Corvane::SDK::GameServer());
  builder.RegisterInstance(Corvane::SDK::RemoteConfig());

  builder.Register<GameServerInitCallEmitter>();

  RegisterLiveOps(builder);
  RegisterPopupSequence(builder);

  builder.RegisterInstance(Corvane::Storage::Session());

  builder.Register<SessionStorageManager>().As<ISessionStorageManager>();
  builder.Register<GameAds>().As<IGameAds>();
  builder.Register<GameEnd>().As<IGameEnd>();

  RegisterAnalytics(builder);

  // Each installer adds its feature's services to this same container, so moving a call also moves
  // those services in the starting order.
  MachineLearningInstaller::Install(builder);
  InventoryInstaller::Install(builder);
  ChestInstaller::Install(builder);
  SagaChestInstaller::Install(builder);
  ProjectScopePowerUpsInstaller::Install(builder);
  PuzzleInstaller::Install(builder);
  JourneyInstaller::Install(builder);
  builder.Register<JourneyCtrlLevelStarter>().As<IJourneyLevelStarter>();
  LeaderboardsModule::LeaguesInstaller::Install(builder);
  DebugInstaller::Install(builder);
  builder.Register<SystemDateTimeProvider>().As<IDateTimeProvider>();

  builder.Register<OptimisedSavedValueFactory>();

  builder.Register<AppStats>().As<IAppStats>();
  builder.Register<AppStatsDataStorage>().As<IAppStatsDataStorage>();

  builder.Register<RewardTooltipPresenter>().As<IRewardTooltipPresenter>();

  builder.Register<GameplayModeLoader>().As<IGameplayModeLoader>();

  // The leagues' bank colour is its one user, so it draws from their stream.
  builder
      .RegisterFactory<SystemRandomProvider>([](Container&) {
        // A single draw from the leagues' stream becomes the seed of a separate generator. What
        // the provider draws afterwards does not touch the leagues' stream.
        return std::make_shared<SystemRandomProvider>(Random(LeaderboardsModule::LeagueRandom().NextBits()));
      })
      .As<IRandomProvider>();

  builder.Register<LeaderboardsModule::VisibleLiveOpsEventTypesProvider>().As<IVisibleLiveOpsEventTypesProvider>();
  builder.RegisterFactory<LoadSceneCtrl>(CreateSceneLoader);

  // Like the pop-up controllers, this is the persistent root's own component, found and not
  // created.
  builder.RegisterInstance(OnPersistentRoot<FeedbackManager>()).As<IFeedbackManager>();

  ConfigProvidersInstaller::Install(builder);
}

void GameLifetimeScope::Configure(Container& builder) {
  builder.Register<GameLenghtStopwatch>().As<IGameLenghtStopwatch>();

  builder.Register<CurrentJourneyImageProgressionModel>().As<ICurrentJourneyImageProgressionModel>();
  builder.Register<ApplesFromCratesModel>().As<IApplesFromCratesModel>();

  builder.Register<GameModeProvider>(Lifetime::Scoped).As<IGameModeProvider>();

  PuzzleGameInstaller::Install(builder);

  ShapesProviderInstaller::Install(builder);

  // The scope passes its own node as the place to search for the end-of-game scope.
  RegisterEndOfGame(builder, GetNode());

  builder.Register<LeaderboardsModule::GameplayLiveOpsPresenter>(Lifetime::Scoped)
      .As<LeaderboardsModule::IGameplayLiveOpsPresenter>();
  GameScopePowerUpsInstaller::Install(builder);
  PowerupHintsInstaller::Install(builder);

  BackwardsCompatibilityInstaller::Install(builder);

  // The layered engine tells the receivers in this order.
  builder.Register<Layered::LeaderboardsTelemetryReceiver>().As<Layered::IGameplayTelemetryReceiver>();
  builder.Register<Layered::DebugTelemetryReceiver>().As<Layered::IGameplayTelemetryReceiver>();
}

void MainMenuLifetimeScope::Configure(Container& builder) {
  // The lobby's bar of side buttons: the league is the one event with a button.
  builder.RegisterInstance(std::make_shared<Nags>(Nags{{{LiveOpsEventType::LeaderBoards, BuildLeagueNag}}}));
  // The bar is optional. Without a NagManager under this scope the buttons' list is still
  // registered, but the installer is skipped.
  if (NagManager* bar = GetNode().Find<NagManager>()) NagInstaller::Install(builder, *bar);
}

}  // namespace Kestrel
