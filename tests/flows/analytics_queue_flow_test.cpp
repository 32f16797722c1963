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
  // game never saw.
  void ExpectEachIdOnce(int kills) const {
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
    EXPECT_LE(batchesWithRepeats.size(), std::size_t(kills));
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
  DriverProgram(const std::filesystem::path& data, const std::string& server, int seed) {
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quendrix-drive").string();
    std::vector<std::string> arguments{program, "--data-dir", data.string(),       "--server",
                                       server,  "--seed",     std::to_string(seed)};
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

  ExpectEachIdOnce(kKills);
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
  constexpr int kKills = 4;
  for (int kill = 0; kill < kKills; ++kill) {
    DriverProgram driver(data, backend.url, kill + 1);
    driver.Send("reach classic\nplay 400\nwait 60\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(1500, 4000)));
    driver.Kill();
  }
  DriverProgram last(data, backend.url, 9);
  last.Send("reach classic\nplay 20\nwait 40\n");
  EXPECT_EQ(last.Finish(), 0);
  ExpectEachIdOnce(kKills);
  EXPECT_EQ(backend.Stop(), 0);
}

}  // namespace
}  // namespace Kestrel
