// Numbers typed into the developer menu's leagues page during a league: the first byte picks the league's unlock rule,
// then each line is typed into the entry that its first byte picks (the minutes to the league's end, the player's
// score, the tiles collected, the player's place and the unlock progress). A text that is no number gives the entry's
// fallback, and whatever is typed, the league keeps its length, the score stays a score and the page shows what it
// holds again.
#include "app/services/app_stats.h"
#include "engine/di/container.h"
#include "fuzz/fuzz_app.h"
#include "fuzz/shipped_journey.h"
#include "gameplay/core/game_stats.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/leagues/core/league_avatars.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/score_in_play.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "shared/services/saved_values.h"
#include "shared/shell/debug_config.h"
#include "tools/debug/leaderboards_debug_category.h"

using namespace Kestrel;
using namespace Kestrel::DebugMenu;
using namespace Kestrel::LeaderboardsModule;

namespace {

// The live-operations events, which no typed number asks for.
struct NoEvents final : IEventLiveOpsConfigLoader {
  Event<EventsAnswer>& ConfigLoadedEvent() override { return loaded; }
  void Init() override {}
  Event<EventsAnswer> loaded;
};

// The league's own records, and the statistics that its unlock rules count, as the game has them; the screens and the
// events stand aside.
struct Page {
  Page() {
    Fuzzing::InstallShippedJourney();
    const auto clock = std::make_shared<SystemDateTimeProvider>();
    const auto bots = std::make_shared<Bots::LeaguesBotsDataProvider>(clock);
    const auto loader = std::make_shared<LeaguesLiveopsLoader>(std::make_shared<NoEvents>(), clock);
    const auto manager = std::make_shared<LeagueManager>(clock, loader, nullptr, saved, player, nullptr);
    container.RegisterInstance(std::make_shared<LightweightDebugConfig>()).As<IDebugConfig>();
    container.RegisterInstance(clock).As<IDateTimeProvider>();
    container.RegisterInstance(std::make_shared<PreferencesSaveService>()).As<ISaveService>();
    container.RegisterInstance(std::make_shared<AppStatsDataStorage>()).As<IAppStatsDataStorage>();
    container.RegisterInstance(std::make_shared<JourneyDataProvider>()).As<IJourneyDataProvider>();
    container.Register<AppStats>().As<IAppStats>();
    container.Register<UnlockConditionEvaluator>().As<IUnlockConditionEvaluator>();
    container.RegisterInstance(saved);
    container.RegisterInstance(player).As<ILeaguesPlayerDataSaveManager>();
    container.RegisterInstance(manager).As<ILeagueManager>();
    container
        .RegisterInstance(std::make_shared<ActiveLeagueDataProvider>(
            manager, std::make_shared<LeagueParticipantProvider>(bots, LeagueAvatarProvider::LoadShipped(), player),
            std::make_shared<LeaguePlayerPositionProvider>(player, bots)))
        .As<IActiveLeagueDataProvider>();
    container.RegisterInstance(OptimisedSavedValueFactory().Create<LeaderboardNagData>(LeaderboardNagData::Key));
    container.Register<LeaderboardGameScoreCalculator>().As<ILeaderboardGameScoreCalculator>();
    container.RegisterInstance(std::shared_ptr<ILeaderboardPresenter>());
    container.RegisterInstance(std::shared_ptr<IProfileCreationPopupPresenter>());
    container.RegisterInstance(std::shared_ptr<ILeagueParticipantDataService>());
    container.RegisterInstance(Corvane::SDK::RemoteConfig()).As<Corvane::IRemoteConfig>();
    container.Register<LeaguesConfigProvider>().As<ILeaguesConfig>();
    container.RegisterInstance(loader).As<ILeaguesLiveopsLoader>();
    container.Register<LeaguesDebugHelper>();
    container.Register<LeaderboardsDebugCategory>();
  }

  std::vector<DebugItem> Entries() {
    std::vector<DebugItem> entries;
    for (DebugItem& item : container.Resolve<LeaderboardsDebugCategory>()->GetCategoryItems())
      if (item.OnTextValueChanged && item.TextContentType != DebugItem::ContentType::Standard)
        entries.push_back(std::move(item));
    return entries;
  }

  Container container;
  std::shared_ptr<SavedLeagueData> saved = std::make_shared<SavedLeagueData>(
      OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key));
  std::shared_ptr<LeaguesPlayerDataSaveManager> player = std::make_shared<LeaguesPlayerDataSaveManager>(
      OptimisedSavedValueFactory().Create<LeaguePlayerData>(LeaguePlayerData::Key));
};

// A week's league begun a day ago, of five bots.
ActiveLeagueData League(UnlockConditionEnum rule) {
  std::vector<Bots::LeagueBotIdentityParameters> bots;
  for (int i = 0; i < 5; ++i)
    bots.push_back(
        {.Name = fmt::format("Bot{}", i), .TargetScore = 400 * (i + 1), .DailyPlayTimeInHours = 24, .Curvature = 1});
  const DateTime start = DateTime::UtcNow() - TimeSpan::FromDays(1);
  return ActiveLeagueData::FromTier({0})
      .BeginsAt(start)
      .EndsAt(start + TimeSpan::FromDays(7))
      .WithUnlockConditions(rule, 3)
      .WithBots(std::move(bots))
      .Create();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  static Page page;
  if (size == 0) return 0;
  static constexpr UnlockConditionEnum kRules[] = {UnlockConditionEnum::NumberOfGamesPlayed,
                                                   UnlockConditionEnum::CohortDay, UnlockConditionEnum::SessionNumber,
                                                   UnlockConditionEnum::JourneyLevelReached};
  page.saved->Save(League(kRules[data[0] % std::size(kRules)]));
  page.player->ClearScore();
  const std::vector<DebugItem> entries = page.Entries();
  Fuzzing::Require(entries.size() == 5);
  for (const std::string_view line : Engine::Split(Fuzzing::TextOf(data + 1, size - 1), "\n"))
    if (!line.empty())
      entries[static_cast<unsigned char>(line[0]) % entries.size()].OnTextValueChanged(std::string(line.substr(1)));

  const std::optional<ActiveLeagueData> league = page.saved->Load();
  Fuzzing::Require(league && league->EndDate.ToUtc() - league->StartDate.ToUtc() == TimeSpan::FromDays(7));
  Fuzzing::Require(page.player->Score() >= 0 && GameStats::Get().PlayerTotalPlaySessions >= 0);
  const int level = JourneyState::CurrentLevelIndex();
  Fuzzing::Require(level >= 0 && level < std::max(JourneyState::GetLevelCount(), 1));
  page.Entries();
  return 0;
}
