// The live-operations triggers of the whole game across kills at random moments and an offline spell: every trigger
// that the game made reaches the server, in the order it was made. A batch may come twice only when the game was
// killed while the server was answering it, or when the game gave up waiting for the answer, since a trigger leaves the
// queue only once an answer has been read.
#include <random>

#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "liveops/game/live_ops_service.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

bool IsGameTrigger(std::string_view key) { return key == "lobby_view" || key == "game_start"; }

struct LiveOpsKillFlow : Testing::FlowTest {
  LiveOpsKillFlow() {
    options.server = server.Url();
    server.Edit([](Backend::Server& content) { content.liveOps.campaigns = JsonArray(); });
    // The answers take long enough that some kills land while one is on its way.
    server.Delay("/api/v3/campaigns", 0.15);
  }
  ~LiveOpsKillFlow() override { Quit(); }

  void StartRun(bool offline) {
    options.offline = offline;
    const std::size_t logged = log.size();
    Start([] { LiveOpsService::GetLiveOpsService()->SetDebugLogsEnabled(true); });
    runs.push_back({.offline = offline, .firstCall = server.Requests("/api/v3/").size(), .firstLine = logged});
  }

  // "key:counter" of the game's triggers in the order the client queued them, from its log of every run.
  std::vector<std::string> Made(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
    std::vector<std::string> made;
    for (const std::string& line : std::span(log).subspan(from, std::min(to, log.size()) - from)) {
      constexpr std::string_view kMark = "[CRVLiveOps] Trigger \"";
      const std::size_t at = line.find(kMark);
      if (at == std::string::npos) continue;
      const std::string rest = line.substr(at + kMark.size());
      const std::string key = rest.substr(0, rest.find('"'));
      if (!IsGameTrigger(key)) continue;
      const Json arguments = Json::Parse(rest.substr(rest.find("-> ") + 3));
      made.push_back(key + ":" +
                     arguments[key == "lobby_view" ? "lobby_view_counter" : "session_games_counter"].Dump());
    }
    return made;
  }
  // Whether the game read an answer to each campaigns call it made, in the order it made them, in lines [from, to) of
  // its log. A loaded machine can hold an answer past the call's deadline, and the game then sends the batch again.
  std::vector<bool> Answered(std::size_t from, std::size_t to) const {
    std::vector<bool> answered;
    for (const std::string& line : std::span(log).subspan(from, std::min(to, log.size()) - from)) {
      if (!Contains(line, "/api/v3/campaigns\"")) continue;
      if (line.starts_with("[CRVLiveOps][Http] Request")) answered.push_back(false);
      if (line.starts_with("[CRVLiveOps][Http] Response") && !answered.empty())
        answered.back() = Contains(line, "campaigns\" 200 ");
    }
    return answered;
  }
  static std::vector<std::string> Triggers(const HttpRequest& request) {
    std::vector<std::string> batch;
    const Json body = Json::Parse(request.body);
    for (const Json& trigger : body["triggers"].Items())
      if (const std::string key = trigger["key"].ToString(); IsGameTrigger(key))
        for (const auto& [name, value] : trigger["arguments"].Entries())
          if (name.ends_with("counter")) batch.push_back(key + ":" + value.Dump());
    return batch;
  }

  struct Run {
    bool offline;
    std::size_t firstCall, firstLine;
  };
  std::vector<Run> runs;
  Testing::TestServer server;
};

TEST_F(LiveOpsKillFlow, NoTriggerIsLostOrSentTwiceExceptTheBatchAKillCaughtInFlight) {
  std::mt19937 random(20);
  // Runs 3 to 5 are an offline spell; each run but the last is killed.
  constexpr int kRuns = 10;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(fmt::format("run {}", run));
    StartRun(run >= 3 && run <= 5);
    if (run == kRuns - 1) break;
    // Where the kill falls: soon after the start, in the lobby, or in a game just begun.
    const int stage = std::uniform_int_distribution(0, 2)(random);
    if (stage >= 1) ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    if (stage == 2) {
      ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
      ASSERT_TRUE(game->Execute("play 1")["ok"].As<bool>());
    }
    game->RunFrames(std::uniform_int_distribution(0, 90)(random));
    Kill();
  }
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([&] { return Files::ReadText(File("LiveOps/trigger_queue.json")) == "[]"; }));
  const std::vector<std::string> made = Made();
  Quit();

  // Offline, nothing goes out; online, init comes first.
  const std::vector<HttpRequest> calls = server.Requests("/api/v3/");
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::size_t end = run + 1 < runs.size() ? runs[run + 1].firstCall : calls.size();
    if (runs[run].offline) EXPECT_EQ(end, runs[run].firstCall) << "run " << run << " called out offline";
    if (!runs[run].offline && end > runs[run].firstCall)
      EXPECT_TRUE(Contains(calls[runs[run].firstCall].url, "/api/v3/init")) << calls[runs[run].firstCall].url;
  }

  // Each batch goes on from where the last left off, or repeats the last one when the game never read that one's
  // answer: a kill came after it was sent, or its call failed. The counters start again with a new analytics session,
  // so a batch may read both ways: some reading must account for every trigger.
  struct Batch {
    std::vector<std::string> triggers;
    bool mayRepeat;
    std::size_t call;
  };
  std::vector<Batch> batches;
  bool unanswered = false;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::size_t end = run + 1 < runs.size() ? runs[run + 1].firstCall : calls.size();
    const std::vector<bool> answered =
        Answered(runs[run].firstLine, run + 1 < runs.size() ? runs[run + 1].firstLine : log.size());
    unanswered = unanswered || run > 0;
    for (std::size_t call = runs[run].firstCall, made = 0; call < end; ++call) {
      if (!Contains(calls[call].url, "/api/v3/campaigns")) continue;
      // The calls of a run that reached the server are the first ones that the game logged: none was refused.
      const bool seen = made < answered.size() && answered[made++];
      if (std::vector<std::string> triggers = Triggers(calls[call]); !triggers.empty()) {
        batches.push_back({std::move(triggers), std::exchange(unanswered, false), call});
        unanswered = !seen;
      }
    }
  }
  const std::function<bool(std::size_t, std::size_t, std::size_t)> accounts =
      [&](std::size_t batch, std::size_t delivered, std::size_t lastStart) {
        if (batch == batches.size()) return delivered == made.size();
        const std::vector<std::string>& triggers = batches[batch].triggers;
        const auto readsAt = [&](std::size_t start) {
          return start + triggers.size() <= made.size() && start + triggers.size() >= delivered &&
                 std::equal(triggers.begin(), triggers.end(), made.begin() + start) &&
                 accounts(batch + 1, start + triggers.size(), start);
        };
        return readsAt(delivered) || (batches[batch].mayRepeat && lastStart < delivered && readsAt(lastStart));
      };
  std::vector<std::string> sent;
  for (const Batch& batch : batches) sent.push_back(Join(batch.triggers, " "));
  EXPECT_TRUE(accounts(0, 0, 0)) << "made: " << Join(made, " ") << "\nsent: " << Join(sent, " | ");
  // What the offline spell queued goes in the first batch after it.
  const std::vector<std::string> spell = Made(runs[3].firstLine, runs[6].firstLine);
  EXPECT_FALSE(spell.empty());
  const auto after = std::ranges::find_if(batches, [&](const Batch& batch) { return batch.call >= runs[6].firstCall; });
  ASSERT_NE(after, batches.end());
  EXPECT_NE(std::ranges::search(after->triggers, spell).begin(), after->triggers.end())
      << "spell: " << Join(spell, " ") << "\nfirst batch after it: " << Join(after->triggers, " ");
}

}  // namespace
}  // namespace Kestrel
