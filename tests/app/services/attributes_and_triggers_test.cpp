/*
 * Raises game events and runs puzzle commands, then checks which attributes and triggers reach a
 * recording live-operations service. The fixture registers that service and a counter of the
 * session in a container, from which the objects under test draw what they need, and keeps its own
 * pointers to both for the checks. The attributes are initialised before the events are raised and
 * disposed of at the end; the triggers need neither step.
 */
#include "app/services/attributes_and_triggers.h"

#include "app/services/analytics_state.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "gameplay/core/game_events.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// Keeps attributes and triggers in the order in which they were sent, repeats included, so a test
// can check the sequence as well as the values. Its tasks are complete from the start, so nothing
// has to wait for an answer.
struct RecordingService final : ILiveOpsService {
  void SetAttribute(const std::string& key, Json value) override { sent.emplace_back(key, value); }
  void Trigger(std::string trigger, JsonObject arguments) override { triggers.emplace_back(trigger, arguments); }
  bool DebugLogsEnabled() const override { return false; }
  void SetDebugLogsEnabled(bool) override {}
  const std::vector<std::shared_ptr<Creative>>& Creatives() const override { return none; }
  Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() override { return links; }
  Task<EventsAnswer> LoadEvents() override { return CompletedTask(EventsAnswer()); }
  Task<bool> InitializedTcs() const override { return CompletedTask(true); }

  std::vector<std::pair<std::string, Json>> sent;
  std::vector<std::pair<std::string, JsonObject>> triggers;
  std::vector<std::shared_ptr<Creative>> none;
  Event<Corvane::LiveOps::LiveOps&, const std::string&> links;
};

// Counts in memory alone, so the trigger test depends on no saved session.
struct CountingSession final : ISessionStorageManager {
  int GetLobbyViewCount() const override { return lobbyViews; }
  void IncrementLobbyViewCounter() override { ++lobbyViews; }
  int GetGameStartsCount() const override { return gameStarts; }
  void IncrementGameStartsCounter() override { ++gameStarts; }
  int lobbyViews = 0, gameStarts = 0;
};

struct LiveOpsAttributesTest : Testing::AppTest {
  LiveOpsAttributesTest() {
    container.RegisterInstance<ILiveOpsService>(service);
    container.RegisterInstance<ILiveOpsAttributesConfigService>(std::make_shared<LiveOpsAttributesConfigService>());
    container.RegisterInstance<ISessionStorageManager>(session);
  }
  std::filesystem::path File() const {
    return DataDirectory::Persistent() / "attributes-and-triggers" / "liveops-attributes.json";
  }

  // These initialisers run before the constructor's body, so both objects exist when they are
  // registered there.
  std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
  std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
  Container container;
};

TEST_F(LiveOpsAttributesTest, RevivesCountIntoTheFileAndADamagedFileStartsFromZero) {
  Files::CreateFolder(File().parent_path());
  // The text lacks its closing brace and holds a word where a number belongs, so it cannot be read
  // as counts.
  Files::Write(File(), R"({"revivesSeen": "many")");
  auto attributes = std::make_shared<LiveOpsAttributes>(container);
  attributes->Initialize();
  // The damaged file is kept under another name, and the counts start again from zero.
  EXPECT_TRUE(Files::Exists(File().string() + ".corrupt"));

  // A pending confirmation counts as a revive seen, and only Revived counts as one used: two seen
  // and one used.
  GameEvents::Get().ReviveConfirmationPending.Raise();
  GameEvents::Get().ReviveConfirmationPending.Raise();
  GameEvents::Get().Revived.Raise();
  attributes->UpdateCurrentSagaLevel(5);
  EXPECT_THAT(service->sent, testing::ElementsAre(std::pair<std::string, Json>("total_revives_seen", 1),
                                                  std::pair<std::string, Json>("total_revives_seen", 2),
                                                  std::pair<std::string, Json>("total_revives_used", 1),
                                                  std::pair<std::string, Json>("current_saga_level", 5)));
  // Parsing both sides keeps the file's spacing out of the comparison. The saga level is sent but
  // not kept in this file.
  EXPECT_EQ(Json::Parse(Files::ReadText(File()).value()),
            Json::Parse(R"({"revivesSeen":2,"revivesUsed":1,"powerupHintsSeen":0,"powerupHintsUsed":0})"));

  attributes->Dispose();
  GameEvents::Get().Revived.Raise();
  // After disposal the event is no longer heard, so the four attributes sent before remain the
  // only ones.
  EXPECT_EQ(service->sent.size(), 4u);
}

TEST_F(LiveOpsAttributesTest, PuzzlePiecesAndFinishedPuzzlesAreCountedFromTheSavedProgress) {
  auto config = std::make_shared<IQPuzzleConfigDataModel>();
  config->enabled = true;
  config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
  for (const char* id : {"fox", "owl"}) {
    IQPuzzleDataModel puzzle;
    puzzle.id = id;
    // Gives each puzzle two pieces, named after it: "fox-1" and "fox-2", "owl-1" and "owl-2".
    puzzle.pieces = {{{std::string(id) + "-1"}}, {{std::string(id) + "-2"}}};
    config->puzzleConfigDataModel->puzzles.push_back(puzzle);
  }
  SetIQPuzzleConfigCmd::Execute(config);
  auto attributes = std::make_shared<LiveOpsAttributes>(container);
  attributes->Initialize();

  // The last value sent for the attribute; repeats are harmless.
  const auto last = [&](std::string_view key) {
    for (auto sent = service->sent.rbegin(); sent != service->sent.rend(); ++sent)
      if (sent->first == key) return sent->second.As<int>();
    // A count is never negative, so -1 tells an attribute that was not sent from one sent as 0.
    return -1;
  };
  UnlockPuzzlePieceCmd::Execute("fox-1");
  EXPECT_EQ(last("total_puzzle_pieces_collected"), 1);
  UnlockPuzzlePieceCmd::Execute("owl-2");
  UnlockPuzzlePieceCmd::Execute("owl-2");
  EXPECT_EQ(last("total_puzzle_pieces_collected"), 2) << "a piece counts once";
  IQPuzzleOpenedCmd::Execute("owl");
  EXPECT_EQ(last("total_puzzles_completed"), -1) << "nothing finished yet";
  // Completion follows this command and not the number of pieces: only "owl-2" of the owl's two
  // has been unlocked.
  SetPuzzleCompletedCmd::Execute("owl");
  EXPECT_EQ(last("total_puzzles_completed"), 1);
  attributes->Dispose();
}

TEST_F(LiveOpsAttributesTest, TriggersCarryTheirSessionCounts) {
  LiveOpsTriggers triggers(container);
  triggers.TriggerLobbyView();
  triggers.TriggerLobbyView();
  triggers.TriggerGameStart();
  ASSERT_EQ(service->triggers.size(), 3u);
  EXPECT_EQ(service->triggers[1].first, "lobby_view");
  // The count is raised before it is sent, so the second view carries 2. The game start below has
  // its own counter and carries 1.
  EXPECT_EQ(service->triggers[1].second.at("lobby_view_counter"), Json(2));
  EXPECT_EQ(service->triggers[2].first, "game_start");
  EXPECT_EQ(service->triggers[2].second.at("session_games_counter"), Json(1));
}

}  // namespace
}  // namespace Kestrel
