/*
 * Checks the queue of actions that is kept in a file between runs, and the reading of an action's
 * parameters. Commands add entries, a restart forces the queue to be read from the file again, and
 * a scene component later takes out the entries on its list. Bad input must cost as little as
 * possible: one file, one entry or one parameter.
 */
#include "shared/shell/action_queue.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

class ActionQueueTest : public Testing::AppTest {
 protected:
  const std::filesystem::path file = DataDirectory::Persistent() / "queue.json";
};

TEST_F(ActionQueueTest, ReplaysOnlyTheListedActionsAfterARestart) {
  for (const char* action : {kGameEndedAction, "Other", kGameEndedAction, "Withdrawn"})
    AddToPersistentQueueCmd::Execute({action});
  QueueState::RemoveIdxFromActionQueue(3);
  // The first call removes "Withdrawn" at index 3. The second finds no such index and must leave
  // the other three alone.
  QueueState::RemoveIdxFromActionQueue(3);
  Restart();

  LoadScene([](Node& root) { root.Add<ProcessQueueCtrl>().commandFilter = {kGameEndedAction}; });
  // Processing waits about a second after the scene starts: nothing is gone at 0.9 s, and both
  // listed actions are gone by 1.1 s.
  RunSeconds(0.9);
  EXPECT_EQ(QueueState::GetActionQueue().size(), 3u);
  RunSeconds(0.2);
  // The action that is not listed stays queued, and the file is already up to date.
  EXPECT_EQ(Files::ReadText(file), R"({"queue":[{"action":"Other","parameters":null}]})");
}

// A file that does not read as a queue is set aside, where the next save cannot write over it.
TEST_F(ActionQueueTest, ABadFileGivesAnEmptyQueue) {
  // The first three texts cannot be read as a queue. The last one can: only its null entry is
  // dropped, so the file stays in place.
  const struct {
    const char *text, *logged;
    bool kept;
  } cases[] = {{R"({"queue":[{"act)", "Might be corrupt file?", false},
               {"[1]", "[QueueState] [Load] -> ", false},
               {R"({"queue":"all"})", "[QueueState] [Load] -> ", false},
               {R"({"queue":[null]})", "", true}};
  const std::string aside = file.string() + ".corrupt";
  for (const auto& [text, logged, kept] : cases) {
    // Without a restart the queue already in memory would be used and the new text never read.
    Restart();
    // A copy left by the previous case would otherwise satisfy the check at the end.
    Files::Delete(aside);
    Files::Write(file, text);
    EXPECT_TRUE(QueueState::GetActionQueue().empty()) << text;
    EXPECT_TRUE(Logged(logged)) << text;
    EXPECT_EQ(Files::Exists(file), kept) << text;
    if (!kept) EXPECT_EQ(Files::ReadText(aside), std::string(text));
  }
}

TEST_F(ActionQueueTest, AParameterOfTheWrongTypeDoesNotSpoilTheOthers) {
  // The mode is a text where a number is expected, so it is logged and becomes 0. The missing
  // reason becomes empty text without spoiling the rest.
  const auto game = AbandonedGame::From(Json::Parse(R"({"screenName": "Game_Screen", "gameMode": "2", "score": 120,
      "totalSeconds": 73, "remainingShapes": {"L": 2}, "collectedTilesByColor": {}})")
                                            .Entries());
  EXPECT_EQ(std::tuple(game.screenName, game.reason, game.gameMode, game.score, game.totalSeconds),
            std::tuple("Game_Screen", "", 0, 120, 73));
  EXPECT_EQ(game.remainingShapes.value().at("L"), 2);
  // An empty map reads as no value at all.
  EXPECT_FALSE(game.collectedTilesByColor);
  EXPECT_TRUE(Logged("GetValueFromDic() -> key: gameMode"));
}

}  // namespace
}  // namespace Kestrel
