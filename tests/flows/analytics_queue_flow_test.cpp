// A played game's analytics, from the queue file to the stand-in program's record, across kills of the game.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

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

  // Each id from 1 on arrived, and an id arrived again only in one batch for each kill: one whose answer the killed
  // game never saw. The one number that may never arrive is a killed run's opening warning: it lives in memory only,
  // so a kill before a batch carried it loses it while the records numbered after it wait in the file. Runs are told
  // apart by when their records were made, each run starting after the one before it (runStarts, in order).
  void ExpectEachIdOnce(const std::vector<std::string>& runStarts) const {
    const auto runOf = [&](const Json& event) {
      return std::ranges::upper_bound(runStarts, event["created_at"].ToString()) - runStarts.begin() - 1;
    };
    std::map<int, int> arrivals;
    std::vector<int> highestOfRun(runStarts.size());
    std::set<std::ptrdiff_t> warned;  // The runs whose opening warning arrived.
    std::set<std::size_t> batchesWithRepeats;
    std::set<std::string> names;
    const auto batches = Batches();
    for (std::size_t i = 0; i < batches.size(); ++i) {
      EXPECT_LE(batches[i].size(), 50u);
      for (const Json& event : batches[i]) {
        names.insert(event["name"].ToString());
        const std::ptrdiff_t run = runOf(event);
        ASSERT_GE(run, 0) << event.Dump();
        if (event["name"] == "BinaryQueueLoaded") warned.insert(run);
        const int id = event["id"].As<int>();
        if (id == 0) continue;
        if (++arrivals[id] > 1) batchesWithRepeats.insert(i);
        // "Session_End" is made by the next run, stamped with the session's end.
        if (event["name"] != "Session_End") highestOfRun[run] = std::max(highestOfRun[run], id);
      }
    }
    ASSERT_FALSE(arrivals.empty());
    std::set<std::ptrdiff_t> gapOfRun;
    for (int id = 1; id < arrivals.rbegin()->first; ++id) {
      if (arrivals.contains(id)) continue;
      // The run that was giving out numbers then: the first that gave out a higher one.
      const auto run =
          std::ranges::find_if(highestOfRun, [id](int highest) { return highest > id; }) - highestOfRun.begin();
      EXPECT_TRUE(!warned.contains(run) && gapOfRun.insert(run).second)
          << id << " never arrived; run " << run << " gave out numbers then";
    }
    EXPECT_LE(batchesWithRepeats.size(), runStarts.size() - 1);
    for (const char* name : {"BinaryQueueLoaded", "Session_Start", "Game_Start"})
      EXPECT_TRUE(names.contains(name)) << name;
    // The kit's pipeline numbers from the same counter: the ads' and telemetry's records are among them.
    for (const char* prefix : {"Ad_", "Telemetry_"})
      EXPECT_TRUE(std::ranges::any_of(names, [&](const std::string& name) { return name.starts_with(prefix); }))
          << prefix;
  }
  // Of distinct records: one may arrive twice after a kill.
  std::size_t Count(std::string_view name) const {
    std::set<int> ids;
    for (const JsonArray& batch : Batches())
      for (const Json& event : batch)
        if (event["name"] == name) ids.insert(event["id"].As<int>());
    return ids.size();
  }

  const std::filesystem::path record = temp.path / "record.jsonl";
};

// The driver as its own program, reading commands that a pipe brings.
class DriverProgram {
 public:
  DriverProgram(const std::filesystem::path& data, const std::string& server, int seed, const DateTime& clock) {
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quendrix-drive").string();
    std::vector<std::string> arguments{program,  "--data-dir",         data.string(), "--server",       server,
                                       "--seed", std::to_string(seed), "--clock",     clock.Format("s")};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int input[2];
    if (pipe(input) != 0) throw std::system_error(errno, std::generic_category());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&process_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (failed != 0) throw std::system_error(failed, std::generic_category(), program);
    input_ = input[1];
  }
  DriverProgram(const DriverProgram&) = delete;
  ~DriverProgram() { Kill(); }

  void Send(std::string_view commands) const { (void)!write(input_, commands.data(), commands.size()); }
  // The end of the commands: it quits in good order. Its exit status.
  int Finish() {
    close(std::exchange(input_, -1));
    int status = 0;
    waitpid(std::exchange(process_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    if (process_ <= 0) return;
    kill(process_, SIGKILL);
    waitpid(std::exchange(process_, 0), nullptr, 0);
    close(std::exchange(input_, -1));
  }

 private:
  pid_t process_ = 0;
  int input_ = -1;
};

// A kill loses no record that had reached the file, and numbers are never given twice: an id arrives twice only in a
// batch whose answer the killed game never saw.
TEST_F(AnalyticsQueueFlow, APlayedGamesEventsArriveInBatchesNumberedOneTwoThreeAcrossKills) {
  Testing::BackendProgram backend({"--record", record.string()});
  options.server = backend.url;
  std::vector<std::string> runStarts{""};
  Start();
  constexpr int kKills = 4;
  for (int kill = 0; kill < kKills; ++kill) {
    game->Execute("reach classic");
    Http::Get().offline = kill % 2 == 1;  // The records wait in the file.
    game->Execute("play 8");
    game->Wait(0.5 * kill);  // Now and then a batch is under way.
    Kill();
    options.clock = options.clock->AddSeconds(60);  // Runs apart in the records' times.
    runStarts.push_back(options.clock->Format("O"));
    Start();
  }
  game->Execute("reach classic");
  game->Execute("play 300");  // Until the game is lost.
  game->Wait(40);
  Quit();

  ExpectEachIdOnce(runStarts);
  // Once for each run at most, the first run's as the first load.
  EXPECT_EQ(Count("Telemetry_First_Load_Time"), 1u);
  EXPECT_LE(Count("Telemetry_Subsequent_Load_Time"), std::size_t(kKills));
  EXPECT_EQ(backend.Stop(), 0);
}

// Killed at whatever moment the system picks: in the middle of a write, of a batch, of a frame.
TEST_F(AnalyticsQueueFlow, SigkillsOfTheDriverProgramLoseNoRecordThatReachedTheFile) {
  Testing::BackendProgram backend({"--record", record.string()});
  const std::filesystem::path data = temp.path / "driven";
  Random random(5);
  // Each run an hour after the one before, so that the records' times tell the runs apart.
  const auto startOf = [](int run) { return DateTime::Of(2026, 3, 4, 12).AddSeconds(3600.0 * run); };
  std::vector<std::string> runStarts;
  constexpr int kKills = 4;
  for (int kill = 0; kill < kKills; ++kill) {
    runStarts.push_back(startOf(kill).Format("O"));
    DriverProgram driver(data, backend.url, kill + 1, startOf(kill));
    driver.Send("reach classic\nplay 400\nwait 60\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(1500, 4000)));
    driver.Kill();
  }
  runStarts.push_back(startOf(kKills).Format("O"));
  DriverProgram last(data, backend.url, 9, startOf(kKills));
  last.Send("reach classic\nplay 20\nwait 40\n");
  EXPECT_EQ(last.Finish(), 0);
  ExpectEachIdOnce(runStarts);
  EXPECT_EQ(backend.Stop(), 0);
}

}  // namespace
}  // namespace Kestrel
