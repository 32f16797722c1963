/*
 * Times the dealing of banks, and measures how hard the dealt games are, with bots in place of
 * players. The two timing benchmarks first record boards from games played by the competent bot,
 * then deal a bank again for each recorded board and count. The journey one puts its stored files,
 * scope and game state in place between the recording and the timing. The difficulty benchmarks
 * play whole games instead and gather their figures from the deal event as they go. Much of the
 * state is global, so the order of the setup steps matters.
 */
#include "bench/rule_bench.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "gameplay/classic/bank_colours.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/machine_learning.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/journey.h"
#include "tests/driver/bot_games.h"

namespace {

using namespace Kestrel;
using namespace Testing;

// A board and the number of banks dealt before it.
using DealtBoard = std::pair<BoardMask, int>;

// Plays games with seeds 0, 1, 2 and so on, and notes the board at each deal. The refresh count is
// read while the event is raised, so that it belongs to the same deal as the mask.
std::vector<DealtBoard> CompetentBoards(BotGames& games) {
  std::vector<DealtBoard> boards;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask filled, const ShapeList&) {
    boards.emplace_back(filled, GameStates::Get().BankRefreshCount);
  });
  // The size is checked only between games, so the last game is played out and the list can end up
  // longer than 20000.
  for (int seed = 0; boards.size() < 20000; ++seed) games.Play(CompetentMove, seed);
  return boards;
}

void TimeBanks(benchmark::State& state, const std::vector<DealtBoard>& boards,
               const std::function<void(BoardMask, int)>& deal) {
  // The template argument is spelled out because a lambda does not let it be deduced through the
  // std::function parameter.
  TimeEach<DealtBoard>(state, boards, [&](const DealtBoard& board) { deal(board.first, board.second); });
}

// Choosing one bank, over the boards that a competent player meets.
void DealBank(benchmark::State& state) {
  const BareApp app;
  BotGames games;
  const auto boards = CompetentBoards(games);
  TimeBanks(state, boards, [&](BoardMask filled, int count) { benchmark::DoNotOptimize(games.Deal(filled, count)); });
}
// As many iterations as the list has boards at least, so the index in TimeEach never wraps round
// and no entry is timed twice.
BENCHMARK(DealBank)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same in a journey level with bank colours, adapted to a player with a full history, while the server's
// difficulty is on and ten game ends are cached.
void DealJourneyBank(benchmark::State& state) {
  BareApp app;
  BotGames games;
  // Recorded before the journey settings below are made, so those settings have no part in which
  // boards are met.
  const auto boards = CompetentBoards(games);

  Corvane::SDK::RemoteConfig().SetLocalOverrides(
      R"({"ml_journey_difficulty_generation": {"enabled": true, "number_of_events": 10}})");
  // Ten events, to match number_of_events above, with attempts numbered 1 to 10 and forty further
  // values in each payload.
  JsonArray events;
  for (int game = 0; game < 10; ++game) {
    JsonObject payload{{"saga_level", "1"}, {"attempt_number", game + 1}};
    for (int value = 0; value < 40; ++value) payload[fmt::format("value_{}", value)] = ToText(value);
    events.push_back(JsonObject{{"Name", "Game_End"}, {"ArgumentValue", "lose"}, {"Payload", payload}});
  }
  const Json stored = JsonObject{
      {"events", events},
      {"configs_by_level", Json::Parse(R"({"0": [{"ExpectedAttempts": 2, "MaxTerminatorMultiplier": 2}]})")}};
  Files::CreateFolder(DataDirectory::Persistent() / "ml-data");
  Files::Write(DataDirectory::Persistent() / "ml-data" / "ml_data_state.json", stored.Dump());
  Files::CreateFolder(DataDirectory::Persistent() / "inv-hand-dda");
  // The four entries of levelStats match the numberOfPreviousGames of 4 configured below.
  Files::Write(DataDirectory::Persistent() / "inv-hand-dda" / "dda-journey-stats.json",
               R"({"currentIdx": 4, "currentLevelStats": {"attempts": 2},
                   "levelStats": [{"attempts": 1}, {"attempts": 3}, {"attempts": 2}, {"attempts": 1}]})");
  Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Scope");
    node.Add<LifetimeScope>().configure = [](Container& builder) {
      builder.RegisterInstance(Corvane::SDK::GameServer());
      builder.RegisterInstance(Corvane::SDK::RemoteConfig());
      MachineLearningInstaller::Install(builder);
    };
    return node;
  });
  // Run ahead of the timing, so that what the new scope does in this frame is not counted in a
  // deal.
  app.app.RunFrame(1.0 / 60);

  GameStates::Get().SetGameMode(GameModes::Journey);
  GameStates::Get().InvHandDdaConfig =
      std::make_shared<InvHandDdaConfig>(InvHandDdaConfig{.currentLevelWeight = 1,
                                                          .reviveWeight = 0.5f,
                                                          .modifierForHarderTerminator = 1,
                                                          .modifierForEasierTerminator = 1,
                                                          .modifierForAbsoluteDeltaAdjustment = 1,
                                                          .minTerminatorMultiplier = 0.5f,
                                                          .maxTerminatorMultiplier = 2,
                                                          .numberOfPreviousGames = 4,
                                                          .modifierForEasierPerfectFit = 1,
                                                          .modifierForHarderPerfectFit = 1,
                                                          .minPerfectFitMultiplier = 0.5f,
                                                          .maxPerfectFitMultiplier = 2});
  // A single entry, for the level index 0 set below; it agrees with the ExpectedAttempts of 2
  // stored under "0".
  InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::vector{2.0f});
  auto mechanics = std::make_shared<MechanicsConfigModel>();
  mechanics->colourConfig = std::make_shared<BankColourJourneyConfigDataModel>(BankColourJourneyConfigDataModel{
      .enabled = true, .probabilities = {Curve::Linear(1, 0), Curve::Constant(0.5f), Curve::Linear(0, 1)}});
  MechanicsState::SetCurrent(mechanics);
  auto level = std::make_shared<LevelDataModel>();
  level->colourConfig = std::make_shared<BankColourLevelConfigDataModel>(BankColourLevelConfigDataModel{
      .enabled = true, .numberOfColours = 2, .colours = {"Red", "Blue", "Green", "Yellow"}});
  JourneyState::SetCurrentLevelData(level);
  JourneyState::SetCurrentLevelIndex(0);

  // The deal and the colour query form one sample, so the median and the percentile cover both
  // together.
  TimeBanks(state, boards, [&](BoardMask filled, int count) {
    benchmark::DoNotOptimize(games.Deal(filled, count));
    benchmark::DoNotOptimize(GetColourOverrideForBankQry::Execute());
  });
  // A multiplier of 0 turns the result into an error, so that times of unadjusted banks are not
  // reported as this benchmark's.
  if (GameStates::Get().TerminatorDdaMultiplierRuntime == 0) state.SkipWithError("The banks were not adjusted");
}
BENCHMARK(DealJourneyBank)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Not a matter of speed: how long games last and what is dealt. See docs/difficulty.md.
void Difficulty(benchmark::State& state, bool competent) {
  const BareApp app;
  BotGames games;
  Random random(1);
  std::map<std::string, int> dealtByShape, dealtByFamily;
  double dealt = 0, repeats = 0, earlyBanks = 0, earlyBanksThatAllFit = 0;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask, const ShapeList& bank) {
    for (const auto& shape : bank) {
      ++dealt;
      ++dealtByShape[shape->name];
      ++dealtByFamily[GetShapeIdWithoutSuffixQry::Execute(shape->name)];
    }
    // Adds at most one for each bank: a shape dealt three times counts the same as one dealt
    // twice.
    repeats += std::set(bank.begin(), bank.end()).size() < bank.size();
    // The tallies above cover every bank, those below only banks dealt while the count is under
    // 10.
    if (GameStates::Get().BankRefreshCount >= 10) return;
    ++earlyBanks;
    earlyBanksThatAllFit += std::ranges::all_of(bank, &ShapeData::CanBePlaced);
  });

  std::vector<int> moves;
  const BotGames::Player randomPlayer = [&](const BotPosition& position) { return RandomMove(position, random); };
  // The number of games finished so far is the seed, so both players get seeds 0 to 1999. The
  // random player's generator runs on from one game to the next.
  for (auto _ : state) moves.push_back(games.Play(competent ? CompetentMove : randomPlayer, moves.size()));

  // With 2000 games, the share 0.1 gives 0.1 * 1999 = 199.9, cut to index 199 of the sorted
  // lengths.
  for (const auto [name, share] :
       {std::pair("moves_p10", 0.1), {"moves_p50", 0.5}, {"moves_p90", 0.9}, {"moves_max", 1}})
    state.counters[name] = Percentile(moves, share);
  state.counters["early_all_fit_%"] = 100 * earlyBanksThatAllFit / earlyBanks;
  // Takes three shapes to a bank: 6000 shapes are 2000 banks, of which 100 with a repeat make 5%.
  state.counters["twins_%"] = 100 * repeats / (dealt / 3);
  state.counters["top_shape_%"] =
      100 * std::ranges::max_element(dealtByShape, {}, [](auto& entry) { return entry.second; })->second / dealt;
  state.SetLabel(Join(dealtByFamily, " ",
                      [&](auto& entry) { return fmt::format("{} {:.1f}", entry.first, 100 * entry.second / dealt); }));
}
BENCHMARK_CAPTURE(Difficulty, competent, true)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Difficulty, random, false)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
