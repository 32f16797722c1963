// A played game's analytics, from the queue file to the stand-in program's record, across kills of the game.
#include <fstream>

#include "engine/net/http.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct AnalyticsQueueFlow : Testing::FlowTest {
  // The events of each batch that the program took, in order.
  std::vector<JsonArray> Batches() const {
    std::vector<JsonArray> batches;
    std::ifstream lines(record);
    for (std::string line; std::getline(lines, line);) {
      const Json request = Json::Parse(line);
      if (request["path"] == "/api/v4/events/log")
        batches.push_back(Json::Parse(request["body"].ToString())["events"].Items());
    }
    return batches;
  }

  const std::filesystem::path record = temp.path / "record.jsonl";
};

// A kill loses no record that had reached the file, and numbers are never given twice: an id arrives twice only in a
// batch whose answer the killed game never saw.
TEST_F(AnalyticsQueueFlow, APlayedGamesEventsArriveInBatchesNumberedOneTwoThreeAcrossKills) {
  Testing::BackendProgram backend({"--record", record.string()});
  options.server = backend.url;
  Start();
  constexpr int kKills = 4;
  for (int kill = 0; kill < kKills; ++kill) {
    game->Execute("reach classic");
    Http::Get().offline = kill % 2 == 1;  // The records wait in the file.
    game->Execute("play 8");
    game->Wait(0.5 * kill);  // Now and then a batch is under way.
    Kill();
    Start();
  }
  game->Execute("reach classic");
  game->Execute("play 300");  // Until the game is lost.
  game->Wait(40);
  Quit();

  std::map<int, int> arrivals;
  std::set<std::size_t> batchesWithRepeats;
  std::set<std::string> names;
  const auto batches = Batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    EXPECT_LE(batches[i].size(), 50u);
    for (const Json& event : batches[i]) {
      names.insert(event["name"].ToString());
      if (const int id = event["id"].As<int>(); id != 0 && ++arrivals[id] > 1) batchesWithRepeats.insert(i);
    }
  }
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals.begin()->first, 1);
  EXPECT_EQ(arrivals.rbegin()->first, std::ssize(arrivals));  // No gap.
  EXPECT_LE(batchesWithRepeats.size(), std::size_t(kKills));
  for (const char* name : {"BinaryQueueLoaded", "Session_Start", "Game_Start", "Game_End"})
    EXPECT_TRUE(names.contains(name)) << name;
  EXPECT_EQ(backend.Stop(), 0);
}

}  // namespace
}  // namespace Kestrel
