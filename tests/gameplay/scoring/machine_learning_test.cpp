#include "gameplay/scoring/machine_learning.h"

#include "engine/di/lifetime_scope.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using Corvane::SDK;
using testing::ElementsAre;

// The services against the stand-in servers, over real HTTP.
struct MachineLearningTest : Testing::AppTest {
  MachineLearningTest() { Start(); }

  // Runs from the constructor and again after a Restart, so that the new run gets its own
  // connection and scope. SDK::Init comes before the scope because the container is handed the
  // SDK's game server and remote config.
  void Start() {
    server.Connect();
    SDK::Init();
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Scope");
      node.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.RegisterInstance(SDK::GameServer());
        builder.RegisterInstance(SDK::RemoteConfig());
        MachineLearningInstaller::Install(builder);
      };
      return node;
    });
    RunUntil([] { return SDK::GameServer().InitCallTask().IsDone(); });
  }
  void RunUntil(const std::function<bool()>& done) {
    // At most 3000 steps of 0.1 are run, so a wait that never ends fails instead of hanging. The
    // ASSERT leaves only this function, and the caller still goes on after a failure.
    for (int frame = 0; frame < 3000 && !done(); ++frame) app->RunFrame(0.1);
    ASSERT_TRUE(done());
  }
  static std::shared_ptr<IMachineLearningOutputProvider> Provider() {
    return MachineLearningOutputProvider::GetMachineLearningOutputProvider();
  }
  static std::shared_ptr<IMachineLearningGameEndCacheHelper> Cache() {
    return LifetimeScope::Root().Resolve<IMachineLearningGameEndCacheHelper>();
  }
  static void TurnOn(int events) {
    // The number of events caps how many games one request carries. The doubled braces are fmt's
    // way of writing single ones in the JSON.
    Testing::UseRemoteConfig(
        fmt::format(R"({{"ml_journey_difficulty_generation": {{"enabled": true, "number_of_events": {}}}}})", events));
  }
  // A journey game that ended on this level of the saga, or outside the saga.
  void EndGame(std::string reason, std::optional<int> sagaLevel, int attempt = 1) {
    // Counting up before use numbers the games from 1, which is how Sent tells them apart later.
    JsonObject payload{{"attempt_number", attempt}, {"game", ++games}};
    // A game outside the saga has no level key at all, rather than an empty one.
    if (sagaLevel) payload["saga_level"] = ToText(*sagaLevel);
    Task<> caching = Cache()->CacheGameEndAsync({.Name = "Game_End",
                                                 .GameType = "Journey",
                                                 .ArgumentType = "reason",
                                                 .ArgumentValue = reason,
                                                 .Payload = std::move(payload)});
    // The tests read the requests and the provider's values straight after EndGame, so it must not
    // return before the caching task is done.
    RunUntil([&] { return caching.IsDone(); });
  }
  // The games of each request, by the number given to them here.
  std::vector<std::vector<int>> Sent() {
    std::vector<std::vector<int>> sent;
    for (const HttpRequest& request : server.Requests("/ml/journey/difficulty")) {
      const Json body = Json::Parse(request.body);
      EXPECT_FALSE(body["token"].ToString().empty());
      std::vector<int>& games = sent.emplace_back();
      for (const Json& event : body["events"].Items()) games.push_back(event["Payload"]["game"].As<int>());
    }
    return sent;
  }
  void Answer(std::string body) {
    // The body is captured by value because the callback runs when a response is made, after this
    // function has returned.
    server.Tamper("/ml/journey/difficulty", [body](HttpResponse& response) {
      response.status = 200;
      response.body = body;
    });
  }

  Testing::TestServer server;
  int games = 0;
};

TEST_F(MachineLearningTest, SwitchedOffItAsksNothingAndChangesNothing) {
  EndGame("lose", 12);
  EXPECT_TRUE(Sent().empty());
  const auto provider = Provider();
  // With the feature off, the value passed in as the fallback comes back unchanged.
  EXPECT_EQ(provider->GetExpectedAttempts(12, 2.5f), 2.5f);
  EXPECT_EQ(provider->GetMaxTerminatorMultiplier(12, 3), 3);
  EXPECT_EQ(provider->GetMachineLearningInferenceId(), std::nullopt);
  EXPECT_EQ(provider->GetCurrentConfigForJourney(12), std::nullopt);
}

TEST_F(MachineLearningTest, EachGameEndSendsTheNewestGamesAndTheAnswerSetsTheNextLevels) {
  TurnOn(3);
  for (int game = 0; game < 4; ++game) EndGame("lose", 12, game + 1);
  EndGame("win", 12, 5);
  // The newest game comes first, and from the fourth request on the limit of 3 pushes out the
  // oldest: 4, 3, 2 without 1.
  EXPECT_THAT(Sent(), ElementsAre(ElementsAre(1), ElementsAre(2, 1), ElementsAre(3, 2, 1), ElementsAre(4, 3, 2),
                                  ElementsAre(5, 4, 3)));

  // The stand-in expects what the won levels took, for the three levels that come next.
  const auto provider = Provider();
  // The win at level 12 was attempt 5, so levels 13 to 15 expect 5, while 16 lies beyond the
  // answer and falls back to 2.
  EXPECT_EQ(provider->GetExpectedAttempts(13, 2), 5);
  EXPECT_EQ(provider->GetExpectedAttempts(15, 2), 5);
  EXPECT_EQ(provider->GetExpectedAttempts(16, 2), 2);
  EXPECT_EQ(provider->GetModifierForHarderTerminator(13, 0.7f), 0.7f);
  EXPECT_TRUE(provider->GetMachineLearningInferenceId());

  // What the game keeps lasts into the next run.
  Restart();
  Start();
  TurnOn(3);
  // No game has ended in this run, so the 5 must come from the saved state and not from a fresh
  // answer.
  EXPECT_EQ(Provider()->GetExpectedAttempts(14, 2), 5);
}

TEST_F(MachineLearningTest, AWonLevelMovesOnToItsNextSettingAndStaysOnItsLast) {
  TurnOn(10);
  // Level 12 gets two settings in order, and only the first has a terminator multiplier. The key
  // "x" is no level number, so its entry must be dropped while the rest of the answer is still
  // used.
  Answer(R"({"levels": {"12": [{"expected_attempts": 2, "inv_hand_dda_config": {"max_terminator_multiplier": 3}},
                               {"expected_attempts": 4}],
                        "x": [{"expected_attempts": 9}]},
             "attributes": {"ml_inference_id": "answer-7"}})");
  EndGame("lose", 12);
  const auto provider = Provider();
  EXPECT_EQ(provider->GetExpectedAttempts(12, 1), 2);
  EXPECT_EQ(provider->GetMaxTerminatorMultiplier(12, 1.5f), 3);
  EXPECT_EQ(provider->GetModifierForEasierPerfectFit(12, 0.25f), 0.25f);
  EXPECT_EQ(provider->GetMachineLearningInferenceId(), "answer-7");

  // Moves level 12 from index 0 to 1. The second setting has no multiplier of its own, so that
  // value returns to the caller's 1.5 and does not keep the 3 of the first setting.
  provider->UseMlConfigJourneyLevel(12);
  EXPECT_EQ(provider->GetExpectedAttempts(12, 1), 4);
  EXPECT_EQ(provider->GetMaxTerminatorMultiplier(12, 1.5f), 1.5f);
  provider->UseMlConfigJourneyLevel(12);
  EXPECT_EQ(provider->GetExpectedAttempts(12, 1), 4);
  const Json state =
      Json::Parse(Files::ReadText(DataDirectory::Persistent() / "ml-data" / "ml_data_state.json").value());
  // After two uses the saved index is still 1, the last of two settings, and not 2.
  EXPECT_EQ(state["current_indexes"], Json::Parse(R"({"12": 1})"));
  EXPECT_FALSE(state["configs_by_level"].Contains("x"));
}

TEST_F(MachineLearningTest, ARefusalKeepsTheGameCachedForTheNextRequest) {
  TurnOn(10);
  EndGame("lose", std::nullopt);  // Nothing that the stand-in can answer.
  EXPECT_TRUE(Logged("ML returned no usable levels (6003)."));
  EXPECT_TRUE(Logged("Error - No usable levels. Code: 6003"));
  EXPECT_EQ(Provider()->GetMachineLearningInferenceId(), std::nullopt);
  EndGame("win", 3);
  // The second request carries the refused game 1 again behind the new game 2.
  EXPECT_THAT(Sent(), ElementsAre(ElementsAre(1), ElementsAre(2, 1)));
  EXPECT_EQ(Provider()->GetExpectedAttempts(4, 9), 1);
}

TEST_F(MachineLearningTest, ANegativeCacheSizeKeepsNoGames) {
  TurnOn(-2);
  EndGame("lose", 5);
  EndGame("lose", 5);
  // Both requests still go out, each with an empty list of events.
  EXPECT_THAT(Sent(), ElementsAre(ElementsAre(), ElementsAre()));
}

TEST_F(MachineLearningTest, ADamagedStateIsSetAsideAndANewOneBegins) {
  const Files::Path file = DataDirectory::Persistent() / "ml-data" / "ml_data_state.json";
  Files::CreateFolder(file.parent_path());
  // This is well-formed JSON, so it tests a state whose content does not fit, not a text that
  // fails to parse.
  Files::Write(file, R"({"events": 7})");
  TurnOn(10);
  EXPECT_EQ(Provider()->GetExpectedAttempts(4, 9), 9);
  EXPECT_EQ(Files::ReadText(file.string() + ".corrupt"), R"({"events": 7})");
  EndGame("win", 3, 2);
  EXPECT_EQ(Provider()->GetExpectedAttempts(4, 9), 2);
}

}  // namespace
}  // namespace Kestrel
