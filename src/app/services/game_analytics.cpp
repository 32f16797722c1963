#include "app/services/game_analytics.h"

#include "app/services/attributes_and_triggers.h"
#include "app/services/screen_analytics.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/classic/bank_colours.h"
#include "gameplay/classic/journey_difficulty.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/logic/layered/visual_replay.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/machine_learning.h"
#include "gameplay/scoring/score_state.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/names.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "platform/application.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/services/logger.h"
#include "shared/shell/action_queue.h"

namespace Kestrel {
namespace {

// Each count as an integer, unless the payload already has its key.
void AddCounts(JsonObject& payload, const std::optional<OrderedMap<std::string, int>>& counts) {
  if (counts)
    for (const auto& [key, count] : *counts) payload.try_emplace(key, count);
}

// The live-operations services, where the app-wide scope holds them: tests of single commands run without one.
template <class T>
std::shared_ptr<T> FromAppScope() {
  return LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<T>() : nullptr;
}

using Corvane::AppsFlyerManager;
using Corvane::SDK;

constexpr std::string_view kGameEndCounter = "crv-lumivo-game-end-counter";
constexpr std::string_view kJourneyGameEndCounter = "crv-lumivo-journey-game-end-counter";
constexpr std::string_view kGameWonCounter = "crv-lumivo-game-won-counter";

std::string GameCount() { return ToText(GameStats::Get().PlayerTotalPlaySessions); }

// The number of the next event of a series. Counting starts at 1 and stops at the largest int, whatever a damaged
// preference holds.
int NextNumber(std::string_view counterKey) { return std::max(AnalyticsState::GetCounter(counterKey, 1), 1); }
int After(int number) { return number + (number < std::numeric_limits<int>::max()); }

const char* DefaultStartType(GameStartTypes type) {
  switch (type) {
    case GameStartTypes::New: return "new";
    case GameStartTypes::Continue: return "continue";
    case GameStartTypes::Restart: return "replay";
  }
  throw std::logic_error(fmt::format("Unknown game start type {}", type));
}

std::string GameSubtype(std::optional<int> eventId) {
  return fmt::format("{}_{}", eventId ? ToText(*eventId) : "", JourneyState::CurrentLevelIndex() + 1);
}

// The id of the server's answer, while it has settings for the level.
void AddMlInferenceId(JsonObject& payload, IMachineLearningOutputProvider* provider) {
  if (!provider || !provider->GetCurrentConfigForJourney(GetMlJourneyLevelQry::Execute())) return;
  if (auto id = provider->GetMachineLearningInferenceId()) payload.try_emplace("ml_inference_id", std::move(*id));
}

void TryAddInvisibleHandConfigData(JsonObject& payload) {
  const std::shared_ptr<InvHandDdaConfig> config = GameStates::Get().InvHandDdaConfig;
  if (!config)
    return ZentrioLogger::Log("DDA Config is not provided — skipping DDA payload", LogContext::MachineLearning);
  const auto provider = MachineLearningOutputProvider::GetMachineLearningOutputProvider();
  const int level = GetMlJourneyLevelQry::Execute();
  const auto value = [&](float (IMachineLearningOutputProvider::*getter)(int, float), float current) {
    return provider ? ((*provider).*getter)(level, current) : current;
  };
  using Provider = IMachineLearningOutputProvider;
  payload.try_emplace("modifier_for_harder_terminator",
                      value(&Provider::GetModifierForHarderTerminator, config->modifierForHarderTerminator));
  payload.try_emplace("modifier_for_easier_perfect_fit",
                      value(&Provider::GetModifierForEasierPerfectFit, config->modifierForEasierPerfectFit));
  payload.try_emplace("max_terminator_multiplier",
                      value(&Provider::GetMaxTerminatorMultiplier, config->maxTerminatorMultiplier));
  payload.try_emplace("max_perfect_fit_multiplier",
                      value(&Provider::GetMaxPerfectFitMultiplier, config->maxPerfectFitMultiplier));
  payload.try_emplace("expected_attempts",
                      value(&Provider::GetExpectedAttempts,
                            InvHandDdaState::GetExpectedAttemptAtLevelIdx(JourneyState::CurrentLevelIndex())));
  AddMlInferenceId(payload, provider.get());
  payload.try_emplace("perfectFitDdaMultiplier", *GameStates::Get().PerfectFitDdaMultiplierConfig);
}

void AddLevelName(JsonObject& payload) {
  if (std::string name = JourneyState::GetCurrentLevelName(); !name.empty())
    payload["journey_level_id"] = std::move(name);
}

struct GoalKeys {
  const char *levelType, *target, *collected;
  std::pair<int, int> amounts;  // Target and collected.
  bool asText = true;
};

GoalKeys KeysOf(const MechanicReport& report) {
  return {report.levelType.data(), report.target.data(), report.collected.data(), report.amounts(), report.asText};
}

// What the game end reports of one kind of goal; none for a kind that it does not report.
std::optional<GoalKeys> KeysOf(JourneyGoalType kind) {
  if (kind == JourneyGoalType::Score)
    return GoalKeys{
        "score", "score_target", nullptr, {JourneyState::GetCurrentLevelScoreGoal(), ScoreState::GetCurrentScore()}};
  const Mechanic* mechanic = MechanicOfGoal(kind);
  if (!mechanic || mechanic->report.byLayer) return std::nullopt;
  return KeysOf(mechanic->report);
}

void AddGoalKeys(JsonObject& payload, const GoalKeys& keys) {
  const auto value = [&](int amount) { return keys.asText ? Json(ToText(amount)) : Json(amount); };
  if (!keys.collected) {
    payload[keys.target] = ToText(keys.amounts.first);  // Set, as a score is.
    return;
  }
  payload.try_emplace(keys.target, value(keys.amounts.first));
  payload.try_emplace(keys.collected, value(keys.amounts.second));
}

// The level's list of goals, with the kinds it holds as its type; false for a level without one.
bool HandleMultiGoalTypes(JsonObject& payload) {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return false;
  std::vector<std::string> levelTypes;
  std::int64_t target = 0, collected = 0;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    const auto keys = KeysOf(GetJourneyGoalsTypeQry::Execute(goal.targetType));
    if (!keys || std::ranges::find(levelTypes, keys->levelType) != levelTypes.end()) continue;
    levelTypes.emplace_back(keys->levelType);
    AddGoalKeys(payload, *keys);
    target += keys->amounts.first;
    collected += keys->amounts.second;
  }
  payload.try_emplace("goal_target_value", target);
  payload.try_emplace("goal_progress", collected);
  payload.try_emplace("goal_completion", target == 0 ? 0.f : static_cast<float>(collected) / target);
  for (const Mechanic* mechanic : AllMechanics()) {
    const MechanicReport& report = mechanic->report;
    if (!report.byLayer || !DoesCurrentLevelIncludeMechanicQry::Execute(mechanic->layer) ||
        std::ranges::find(levelTypes, report.levelType) != levelTypes.end())
      continue;
    levelTypes.emplace_back(report.levelType);
    AddGoalKeys(payload, KeysOf(report));
  }
  payload.try_emplace("level_type", Join(levelTypes, "|"));
  return true;
}

// A level of one goal, as levels were before lists of goals.
void HandleOldGoalType(JsonObject& payload) {
  const JourneyGoalType kind = JourneyState::GetCurrentLevelGoalType();
  if (const Mechanic* mechanic = MechanicOfGoal(kind); mechanic && mechanic->report.eachTarget) {
    mechanic->report.eachTarget(payload, true, "[HandleGemGoals]");
    payload.erase("score");
  } else if (std::optional<GoalKeys> keys = KeysOf(kind)) {
    keys->asText = true;
    AddGoalKeys(payload, *keys);
  }
}

void AddJourneyStart(JsonObject& payload) {
  AddMlInferenceId(payload, MachineLearningOutputProvider::GetMachineLearningOutputProvider().get());
  if (const auto eventId = GetCurrentEventIdQry::Execute()) {
    payload["game_subtype"] = GameSubtype(eventId);
    AddLevelName(payload);
    if (const Mechanic* mechanic = MechanicOfGoal(JourneyState::GetCurrentLevelGoalType());
        mechanic && mechanic->report.eachTarget)
      mechanic->report.eachTarget(payload, false, "[JQ][TriggerGameStartEventCmd]");
  }
  if (const auto bankId = GetCurrentLevelBankIdQry::Execute()) payload["level_bank_id"] = ToText(*bankId);
  if (std::string id = JourneyState::GetCurrentLevelId(); !id.empty()) payload["level_id"] = std::move(id);
  if (const int saga = SagaState::GetLevelIdx(); saga >= 0) payload.try_emplace("saga_level", ToText(saga + 1));
  if (const int saga = SagaState::GetLevelIdx(); saga >= 0 && GameStates::Get().GameStartType == GameStartTypes::New)
    if (const auto attributes = FromAppScope<ILiveOpsAttributes>()) attributes->UpdateCurrentSagaLevel(saga + 1);
}

// The journey's levels as its chapter: how many it has, and how many are won with this game.
void AddJourneyChapterTargets(JsonObject& payload, bool won) {
  const int levels = std::max(0, JourneyState::GetLevelCount());
  const int progress = JourneyState::GetLevelsWonCount() + (won ? 1 : 0);
  payload.try_emplace("current_chapter_target_value", levels);
  payload.try_emplace("current_chapter_progress", progress);
  payload.try_emplace("current_chapter_progress_completion",
                      levels > 0 ? static_cast<float>(progress) / levels * 100 : 0.f);
}

// "Lvl007" is reported as "Lvl7"; an id of another form is not reported.
std::optional<std::string> ReportedLevelId() {
  const auto number = ParseInt(Replace(JourneyState::GetCurrentLevelId(), "Lvl", ""));
  return number ? std::optional(fmt::format("Lvl{}", *number)) : std::nullopt;
}

void AddJourneyEnd(JsonObject& payload, bool won) {
  TryAddInvisibleHandConfigData(payload);
  if (const InvHandDdaLevelStat* stats = InvHandDdaState::GetCurrentLevelStats())
    payload.try_emplace("attempt_number", stats->attempts);
  AddJourneyChapterTargets(payload, won);
  if (const auto bankId = GetCurrentLevelBankIdQry::Execute()) {
    AddLevelName(payload);
    // A journey of a kind that this version does not know, as a damaged cache of the journey events may name, has no
    // subtype to report; the game's end is reported all the same, or the game could never be left.
    if (const auto journey = GetCurrentJourneyQry::Execute(); journey && journey->JourneyType != JourneyTypes::None) {
      if (journey->JourneyType == JourneyTypes::Activation)
        payload["game_subtype"] = GameSubtype(journey->ID);
      else
        ZentrioLogger::LogError(fmt::format("[GameAnalytics] the journey {} is of an unknown type {}", journey->ID,
                                            static_cast<int>(journey->JourneyType)));
    }
    if (!HandleMultiGoalTypes(payload)) HandleOldGoalType(payload);
    payload["level_bank_id"] = ToText(*bankId);
  }
  if (auto id = ReportedLevelId()) payload["level_id"] = std::move(*id);
  if (const int saga = SagaState::GetLevelIdx(); saga >= 0) payload.try_emplace("saga_level", ToText(saga + 1));
  if (const int sequence = SagaState::GetSeqIdx(); sequence >= 0)
    payload.try_emplace("saga_sequence", ToText(sequence));
  if (const int completed = SagaState::GetJourneysCompletedAmount(); completed >= 0)
    payload.try_emplace("journeys_completed", ToText(completed));
}

void AddChestProgression(JsonObject& payload, const std::string& chest,
                         const std::optional<Progression<int>>& progress) {
  if (!progress) return;
  payload[chest + "_progress"] = progress->Current;
  payload[chest + "_goal"] = progress->Target;
}

JsonObject GameEndPayload(const GameEndedEvent& game, std::optional<int> score) {
  const GameStates& states = GameStates::Get();
  const GameStats& stats = GameStats::Get();
  JsonObject payload{{"game_length", FormatNumber(std::max(game.GameLength, 0.0), "F3")},
                     {"move_count", ToText(states.ShapesPlaced)},
                     {"score", ToText(ScoreState::GetCurrentScore())},
                     {"session_game_count", ToText(states.CurrentPlaySessionCount)},
                     {"game_of_day_count", ToText(stats.PlayerTotalPlaySessionsToday)},
                     {"session_number_counter", ToText(stats.PlayerSessionsToday)},
                     {"invisible_hand_config_id", *states.InvHandVersion},
                     {"remaining_shapes_in_bank", ToJson(game.RemainingShapes)}};
  if (game.GameMode == GameModes::Journey) AddJourneyEnd(payload, game.Reason == "win");

  // The statistics of the round are worth less than the report itself.
  try {
    TriggerGameEvent::GetPayload(payload);
  } catch (const std::exception& error) {
    ZentrioLogger::Log(error.what());
  }
  if (score) payload["score"] = ToText(*score);
  payload["ddaTerminatorMultiplier"] = states.TerminatorDdaMultiplierRuntime;
  payload["ddaPerfectFitMultiplier"] = states.DdaPerfectFitMultiplierRuntime;
  if (game.GameMode == GameModes::Classic) {
    payload["preSeedClassicGrid"] = ClassicState::Get().IsPreSeededClassicGame;
    payload["classicConfigId"] = ClassicState::Get().ClassicConfigUrl;
  }
  if (const std::string& shape = SpecialShapesState::Get().ShapeGuidUnlockedThisGame; !shape.empty())
    payload["specialShapeUnlocked"] = GetShapeIdWithoutSuffixQry::Execute(shape);

  if (game.GameMode == GameModes::Journey && IsColorConfigEnabledForCurrentLevelQry::Execute()) {
    payload.try_emplace("colourEnabled", true);
    payload.try_emplace("singleColour",
                        GetBlockValueFromStringQry::Execute(GameStates::Get().CurrentColourOverrideIdx));
  }
  if (const auto level = JourneyState::GetCurrentLevelGameServerLevelDataModel();
      game.GameMode == GameModes::Journey && level && level->levelDifficulty != DifficultyRatings::None)
    payload.try_emplace("levelDifficulty ", static_cast<int>(level->levelDifficulty));
  for (const auto& counts : {GetPowerupsUsedAnalyticsQry::Execute(), GetPowerupsRewardedAnalyticsQry::Execute(),
                             GetPowerupsInventoryAnalyticsQry::Execute()})
    AddCounts(payload, counts);
  AddChestProgression(payload, "puzzle_chest", game.PuzzleChestProgression);
  AddChestProgression(payload, "chest", game.SagaChestProgression);
  // The messages of a game on which the two engines disagreed, so that the game can be watched again.
  if (const auto& engine = IGameplayCompatibility::Instance(); engine && engine->WasAMismatchDetected())
    if (const Layered::VisualReplayData* replay = engine->TryGetLatestReplayData()) try {
        payload["mismatched_replay_data"] = Layered::ReplaySerializer::SerializeAndCompress(*replay);
      } catch (const std::exception&) {
        ZentrioLogger::LogError("Failed to prepare replay data.");
        ZentrioLogger::LogException();
      }
  payload["tile_collected"] = ToJson(game.CollectedTilesByColor);
  return payload;
}

AppsFlyerManager::Values AsTexts(const JsonObject& payload) {
  AppsFlyerManager::Values texts;
  for (const auto& [key, value] : payload) texts[key] = value.IsBool() ? ToText(value.As<bool>()) : value.ToString();
  return texts;
}

// Sends the next of a numbered series. When its number is listed, attribution gets it too, without `ownValues`.
void SendNumberedJourneyEvent(std::string_view series, std::string_view counterKey,
                              bool (IIncentAnalytics::*isListed)(int) const, JsonObject payload,
                              const JsonObject& ownValues = {}) {
  if (GameStates::Get().DidUseDebug) payload["didUseDebug"] = "True";
  const AppsFlyerManager::Values attribution = AsTexts(payload);
  for (const auto& [key, value] : ownValues) payload[key] = value;

  const int number = NextNumber(counterKey);
  const std::string name = fmt::format("{}{}", series, number);
  SDK::Analytics().LogEvent({.Name = name, .GameType = EnumName(GameModes::Journey), .Payload = std::move(payload)});
  if (const auto incent = IncentAnalytics::GetIncentAnalytics(); incent && ((*incent).*isListed)(number))
    AppsFlyerManager::Instance().SendEvent(ToLower(name), attribution);
  AnalyticsState::SetCounter(counterKey, After(number));
}

void SendFirstTime(std::string_view flagKey, const std::string& milestone) {
  if (AnalyticsState::GetCounter(flagKey, 0) >= 1) return;
  TriggerUserFunnelEventCmd::Execute(AnalyticsState::ScreenNameGame, "ftue", milestone);
  AnalyticsState::SetCounter(flagKey, 1);
}

}  // namespace

void TriggerGameStartEventCmd::Execute(std::string_view gameStartType) {
  bool& triggered = AnalyticsState::Get().TriggeredGameStartEvent;
  ZentrioLogger::Log(
      fmt::format("[JQ][TriggerGameStartEventCmd][QAV-3133] -> TriggeredGameStartEvent: {}, gameStartType: {}",
                  ToText(triggered), gameStartType));
  const bool revived = gameStartType == "revive";
  if (std::exchange(triggered, true) && !revived) return;

  const GameStartTypes startType = GameStates::Get().GameStartType;
  const std::string_view defaultType = DefaultStartType(startType);
  Tracking::Event event{.Name = Corvane::AnalyticEvents::GameStart,
                        .GameType = AnalyticsState::GameType(),
                        .ScreenName = AnalyticsState::ScreenNameGame,
                        .ArgumentType = "game_start_type",
                        .ArgumentValue = std::string(gameStartType.empty() ? defaultType : gameStartType),
                        .Payload = JsonObject()};
  if (GameStates::Get().GameMode() == GameModes::Journey) {
    event.Subgame = ToLower(EnumName(JourneyState::GetCurrentLevelGoalType()));
    AddJourneyStart(*event.Payload);
  }
  event.Payload->try_emplace("game_count", GameCount());
  AddCounts(*event.Payload, GetPowerupsInventoryAnalyticsQry::Execute());
  if (const auto triggers = FromAppScope<ILiveOpsTriggers>()) triggers->TriggerGameStart();
  SDK::Analytics().LogEvent(std::move(event));

  const auto stopwatch = GameLenghtStopwatch::GetGameLenghtStopwatch();
  if (revived || startType != GameStartTypes::Continue) stopwatch->Reset();
  stopwatch->Resume();
}

void TriggerGameEvent::Execute() {
  const int refills = GameStates::Get().BankRefreshCount;
  if (refills == 0) return;
  JsonObject payload;
  GetPayload(payload);
  SDK::Analytics().LogEvent({.Name = fmt::format("Game_Event{}", refills),
                             .GameType = AnalyticsState::GameType(),
                             .ScreenName = AnalyticsState::ScreenNameGame,
                             .ArgumentType = "bank",
                             .ArgumentValue = ToText(refills),
                             .Payload = std::move(payload)});
}

void TriggerGameEvent::GetPayload(JsonObject& payload) {
  const GameStats& stats = GameStats::Get();
  const GameRoundStat& round = stats.CurrentRound;
  const std::string& cdnUrl = GameStates::Get().InvHandConfigCdnUrl;
  payload["score"] = ToText(ScoreState::GetCurrentScore());
  payload["move_count"] = ToText(round.moves());
  payload["unplaceableShapes"] = ToText(stats.GetShapeTypeCount(ShapeTypes::Unplaceable));
  payload["complementaryBanks"] = ToText(round.compFitBanks);
  payload["perfectFitShapes"] = ToText(stats.GetShapeTypeCount(ShapeTypes::PerfectFit));
  payload["revives"] = ToText(round.numberOfRevives);
  payload["maxCombo"] = ToText(round.maxCombo);
  payload["fullBoardClears"] = ToText(round.fullBoardClears);
  payload["cdnUrl"] = cdnUrl.empty() ? "offline-config" : cdnUrl;
  payload["game_count"] = GameCount();
  if (GameStates::Get().GameMode() == GameModes::Journey)
    payload["isBakedJourney "] =
        ToText(AssetBundleState::Get().JourneyBundleLoadedType == AssetLoadTypes::ShippedAssets);
}

void TriggerGameEndedEventCmd::Execute(const GameEndedEvent& game, std::optional<int> score) {
  Tracking::Event event{.Name = Corvane::AnalyticEvents::GameEnded,
                        .GameType = EnumName(game.GameMode),
                        .ScreenName = AnalyticsState::ScreenNameGame,
                        .ArgumentType = "reason",
                        .ArgumentValue = game.Reason,
                        .Payload = GameEndPayload(game, score)};
  const bool playedOut = game.Reason == "win" || game.Reason == "lose";
  if (playedOut && game.GameMode == GameModes::Journey) TriggerJourneyGameEndEventCmd::Execute(game.Reason == "win");
  SDK::Analytics().LogEvent(event);
  if (game.GameMode == GameModes::Journey && game.Reason != "discontinue")
    if (const auto cache = MachineLearningGameEndCacheHelper::GetMachineLearningGameEndCacheHelper())
      cache->CacheGameEndAsync(event);
  if (!playedOut) return;

  // The round has ended by now, but its id is still in the payload that the two events share.
  const int number = NextNumber(kGameEndCounter);
  ZentrioLogger::Log("[JQ][TriggerGameEndedEventCmd] -> LogEvent no longer supports custom timestamp");
  event.Name += fmt::format("{}_Lumivo", number);
  SDK::Analytics().LogEvent(event);
  if (const auto incent = IncentAnalytics::GetIncentAnalytics(); incent && incent->TryLogGameEndLumivo(number))
    TriggerAppsFlyerGameEndEventCmd::SendDirectEvent(number, *event.Payload);
  AnalyticsState::SetCounter(kGameEndCounter, After(number));
}

void TriggerJourneyGameEndEventCmd::Execute(bool didWin) {
  JsonObject payload{{"didWin", ToText(didWin)}};
  AddLevelName(payload);
  SendNumberedJourneyEvent("Journey_Game_End", kJourneyGameEndCounter, &IIncentAnalytics::TryLogJourneyGameEnd,
                           std::move(payload),
                           {{"ddaTerminatorMultiplier", GameStates::Get().TerminatorDdaMultiplierRuntime}});
}

void TriggerJourneyLevelWonEventCmd::Execute() {
  SendNumberedJourneyEvent("Journey_Level_Won", kGameWonCounter, &IIncentAnalytics::TryLogJourneyLevelWon, {});
}

void TriggerAppsFlyerGameEndEventCmd::SendDirectEvent(int gameEndCounter, const JsonObject& payload) {
  AppsFlyerManager::Instance().SendEvent(fmt::format("game_end{}_Lumivo", gameEndCounter), AsTexts(payload));
}

void TriggerUserFunnelEventCmd::Execute(const std::string& screenName, const std::string& argumentType,
                                        const std::string& argumentValue) {
  if (AnalyticsState::WasAnalyticsEventTriggered(argumentValue)) return;
  SDK::Analytics().LogEvent({.Name = "User_Funnel",
                             .GameType = AnalyticsState::GameType(),
                             .ScreenName = screenName,
                             .ArgumentType = argumentType,
                             .ArgumentValue = argumentValue,
                             .Payload = JsonObject()});
  AnalyticsState::SetAnalyticsEventWasTriggered(argumentValue);
}

std::string TriggerUserFunnelFirstGameStartEventCmd::GetTriggeredFirstGameStartKey() {
  return fmt::format("{}-ftue-First_Game_Start", Platform::kAppIdentifier);
}

void TriggerUserFunnelFirstGameStartEventCmd::Execute() {
  SendFirstTime(GetTriggeredFirstGameStartKey(), "First_Game_Start");
}
void TriggerUserFunnelFirstGameEndEventCmd::Execute() { SendFirstTime("ftue-First_Game_End", "First_Game_End"); }
void TriggerUserFunnelFirstAdSeenEventCmd::Execute() { SendFirstTime("ftue-First_Ad_Seen", "First_Inter_Ad_Seen"); }

void ReportAbandonedGame(const QueueItem& item) {
  if (item.action != kGameEndedAction || !item.parameters) return;
  const AbandonedGame game = AbandonedGame::From(*item.parameters);
  if (game.score <= 0) return;
  const OrderedMap<std::string, int> none;
  TriggerGameEndedEventCmd::Execute({.SceneName = game.screenName,
                                     .GameMode = static_cast<GameModes>(game.gameMode),
                                     .GameLength = static_cast<double>(game.totalSeconds),
                                     .Reason = game.reason,
                                     .RemainingShapes = game.remainingShapes.value_or(none),
                                     .CollectedTilesByColor = game.collectedTilesByColor.value_or(none)},
                                    game.score);
}

void GameReportsAnalytics::Start() {
  GameReportEvents& reports = GameReportEvents::Get();
  // For the whole run rather than for this service: a game may still report as the app shuts down.
  const Object& run = WholeRun();
  reports.GameStarted.Subscribe(run, [](const std::string& type) { TriggerGameStartEventCmd::Execute(type); });
  reports.BankRefilled.Subscribe(run, &TriggerGameEvent::Execute);
  reports.GameEnded.Subscribe(run, [](const GameEndedEvent& game) { TriggerGameEndedEventCmd::Execute(game); });
  reports.LostScreenShown.Subscribe(run, [](const std::string& screen) { ReportGameEndScreen(screen); });
  reports.WinScreenShown.Subscribe(run, &ReportGameWinScreen);
  reports.JourneyLevelWon.Subscribe(run, &TriggerJourneyLevelWonEventCmd::Execute);
  reports.JourneyCompleted.Subscribe(run, &TriggerEventCompleteCmd::Execute);
  reports.FirstGameStarted.Subscribe(run, &TriggerUserFunnelFirstGameStartEventCmd::Execute);
  reports.FirstGameEnded.Subscribe(run, &TriggerUserFunnelFirstGameEndEventCmd::Execute);
  reports.BeforeGame.Subscribe(run, &AnalyticsState::ResetBeforeGame);
  reports.AfterGame.Subscribe(run, &AnalyticsState::ResetAfterGame);
}

}  // namespace Kestrel
