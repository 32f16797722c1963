/*
 * Wires the league feature into the dependency container. Install registers the services, mostly
 * under their interfaces, along with the feature's saved values, the job that loads participant
 * names and two presenters taken from the scene. The parts reach one another through the
 * container, and the factories resolve what they need when they are called, so an entry may name a
 * type that is registered further down. Instances are the exception: they are fetched while
 * Install itself runs, so the persistent root must already be in place.
 */
#include "meta/leagues/core/leagues_installer.h"

#include "meta/leagues/core/league_state_provider.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/league_names.h"
#include "meta/leagues/players/score_in_play.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/gameplay_live_ops_presenter.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/nag_flow.h"
#include "meta/leagues/views/profile_creation.h"
#include "meta/leagues/views/start_popup.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// The screen component of that type that the persistent root holds.
template <class T>
void RegisterSceneComponent(Container& builder) {
  // The search happens at installation, not when somebody first asks for T, so the persistent root
  // must hold the component before Install is called.
  builder.RegisterInstance(*Handle(Scenes::Get().Persistent().Find<T>()));
}

// One saved value of the feature, made on first use.
template <class T>
void RegisterSavedValue(Container& builder, std::string_view key) {
  // The lambda captures the view and not the characters, so `key` must point to text that outlives
  // the registration. T() is the value handed over as the default.
  builder.RegisterFactory<ISavedValue<T>>(
      [key](Container& container) { return container.Resolve<ISavedValueFactory>()->Create<T>(key, T()); });
}

}  // namespace

// Builds the job from a storage key, a parser and the save service. Install passes this function
// itself as the factory, so its signature has to stay one that RegisterFactory accepts.
std::shared_ptr<IConfigLoadJob<LeagueParticipantNamesDto>> LeaguesInstaller::BindParticipantNamesLoader(
    Container& container) {
  return std::make_shared<ConfigLoadJobCustom<LeagueParticipantNamesDto>>(
      std::string(LeagueParticipantNamesDto::FileKey), &LeagueParticipantNamesDto::Parse,
      container.Resolve<ISaveService>());
}

void LeaguesInstaller::Install(Container& builder) {
  builder.Register<LeaguesConfigProvider>().As<ILeaguesConfig>();
  RegisterSavedValue<LeaguePlayerData>(builder, LeaguePlayerData::Key);
  builder.Register<LeaguesPlayerDataSaveManager>().As<ILeaguesPlayerDataSaveManager>();
  builder.Register<LeaderboardGameScoreCalculator>().As<ILeaderboardGameScoreCalculator>();
  builder.Register<Bots::LeaguesBotsDataFactory>().As<Bots::ILeaguesBotsDataFactory>();
  builder.Register<Bots::LeaguesBotsDataProvider>().As<Bots::ILeaguesBotsDataProvider>();
  // Registered without an interface, so whoever needs it must resolve the concrete type. The same
  // goes for the other entries that have no As.
  builder.Register<LeagueEndDetector>();
  // Asked for afresh each time: the league saved at that moment, or none.
  builder.RegisterFactory<ActiveLeagueData>(
      [](Container& container) -> std::shared_ptr<ActiveLeagueData> {
        // An absent league becomes a null pointer, so whoever resolves ActiveLeagueData must check
        // it before use. With a shared lifetime the first answer would stick: a null from before
        // the league started, or a league that has since been replaced.
        std::optional<ActiveLeagueData> league = container.Resolve<ILeagueManager>()->LoadActiveLeague();
        return league ? std::make_shared<ActiveLeagueData>(std::move(*league)) : nullptr;
      },
      Lifetime::Transient);
  builder
      .RegisterFactory<LiveOpsEventStateChangeRegistry>([](Container& container) {
        // The registry is tied to the manager's two events before it is handed out, so no listener
        // can join one that is not yet connected. Nothing is connected until somebody first
        // resolves the registry.
        auto registry = std::make_shared<LiveOpsEventStateChangeRegistry>();
        const auto manager = container.Resolve<ILeagueManager>();
        registry->Initialize(manager->LeagueStarted, manager->LeagueCompleted);
        return registry;
      })
      .As<IRegistry<std::shared_ptr<ILiveOpsEventStateChangedListener>>>();
  builder.Register<LeagueParticipantProvider>().As<ILeagueParticipantProvider>();
  builder.Register<LeagueCompletionFlow>().As<ILeagueCompletionFlow>();
  builder.Register<LeaguePlayerPositionProvider>().As<ILeaguePlayerPositionProvider>();
  builder.Register<LeagueManager>().As<ILeagueManager>();
  builder.Register<LeagueTierConverter>();
  builder
      .RegisterFactory<RemoteLeagueConverter>([](Container& container) {
        // Spelled out as a factory because the converter takes the tier converter itself and not
        // the container.
        return std::make_shared<RemoteLeagueConverter>(container.Resolve<LeagueTierConverter>());
      })
      .As<IConverter<EventActivity, RemoteLeagueMetadata>>();
  builder.Register<LeagueNameProvider>().As<ILeagueNameProvider>();
  builder.Register<LeaguesEventEntryPoint>();
  builder.Register<EventLiveOpsConfigLoader>().As<IEventLiveOpsConfigLoader>();
  builder.Register<LeaguesLiveopsLoader>().As<ILeaguesLiveopsLoader>();
  builder
      .RegisterFactory<LeagueParticipantNameGenerator>([](Container& container) {
        // The generator depends on the download job, whose factory follows below. That works
        // because this body runs only once a generator is asked for.
        return std::make_shared<LeagueParticipantNameGenerator>(
            container.Resolve<IConfigLoadJob<LeagueParticipantNamesDto>>());
      })
      .As<ILeagueParticipantNameGenerator>();
  builder
      .RegisterFactory<LeagueParticipantDataService>([](Container& container) {
        // The remote config supplies the address of the name list, and the generator turns that
        // list into names.
        return std::make_shared<LeagueParticipantDataService>(container.Resolve<Corvane::IRemoteConfig>(),
                                                              container.Resolve<ILeagueParticipantNameGenerator>());
      })
      .As<ILeagueParticipantDataService>();
  builder.RegisterFactory<IConfigLoadJob<LeagueParticipantNamesDto>>(BindParticipantNamesLoader);
  // Wraps the saved value of SavedLeagueWrapper, which is registered just below. Code that reads
  // or changes the stored league should resolve SavedLeagueData and not the raw saved value, so
  // that it goes through the same object as the rest of the feature.
  builder.RegisterFactory<SavedLeagueData>([](Container& container) {
    return std::make_shared<SavedLeagueData>(container.Resolve<ISavedValue<SavedLeagueWrapper>>());
  });
  RegisterSavedValue<SavedLeagueWrapper>(builder, SavedLeagueWrapper::Key);
  builder.Register<LeaderboardPresenter>().As<ILeaderboardPresenter>();
  builder.Register<LeaguesAnalytics>().As<ILeaguesAnalytics>();
  builder.Register<UnlockConditionEvaluator>().As<IUnlockConditionEvaluator>();
  // LoadShipped runs here, during installation, so its cost falls on start-up and not on the first
  // avatar shown.
  builder.RegisterInstance(LeagueAvatarProvider::LoadShipped()).As<ILeagueAvatarProvider>();
  builder.Register<LeaderboardsNagFtueAnimationRegistry>()
      .As<IRegistry<std::shared_ptr<ILeaderboardsNagFtueAnimatable>>>();
  builder.Register<LeaderboardsNagAccumulationAnimationRegistry>()
      .As<IRegistry<std::shared_ptr<ILeaderboardsNagAccumulationAnimatable>>>();
  builder.Register<LeaderboardsNagFlowProvider>().As<ILeaderboardsNagFlowProvider>();
  builder.Register<LeaderboardNagFtuePopupFactory>();
  RegisterSavedValue<LeaderboardNagData>(builder, LeaderboardNagData::Key);
  RegisterSavedValue<LeaguesAccumulationData>(builder, LeaguesAccumulationData::Key);
  RegisterSavedValue<ProfileCreationFtueData>(builder, ProfileCreationFtueData::Key);
  builder.Register<LeaderboardTitleArgsProvider>().As<ILeaderboardTitleArgsProvider>();
  builder.Register<ProfileCreator>().As<IProfileCreator>();
  builder.Register<ProfileCreationPopupModel>().As<IProfileCreationPopupModel>();
  builder.Register<ProfileCreationPopupPresenter>().As<IProfileCreationPopupPresenter>();
  builder.Register<LeaderboardsInfoPopupPresenter>().As<ILeaderboardsInfoPopupPresenter>();
  builder.Register<ActiveLeagueDataProvider>().As<IActiveLeagueDataProvider>();
  builder.Register<LeagueStateProvider>().As<ILeagueStateProvider>();
  builder.Register<GameColorProbabilityProvider>().As<IGameColorProbabilityProvider>();
  builder.Register<LeaguesExclamationMarkStateProvider>().As<ILeaguesExclamationMarkStateProvider>();
  // These two presenters are objects of the scene, so the container receives the existing ones
  // instead of constructing them.
  RegisterSceneComponent<LeagueEndPresenter>(builder);
  RegisterSceneComponent<LeaderboardsStartPopupPresenter>(builder);
  builder.Register<LeagueReviveProgress>().As<ILeagueReviveProgress>();
  builder.Register<LeaguesDebugHelper>();
}

}  // namespace Kestrel::LeaderboardsModule
