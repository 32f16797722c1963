// A played game's analytics, from the queue file to the server's record: across kills of the game, through a server
// that fails, cuts its answers and answers late, and through a long time offline.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "engine/io/files.h"
#include "engine/net/http.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/analytics/pipeline/corvane_analytics_sink.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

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

// A first start, one after an update and a plain one each send their start-up events, and say which start they were.
TEST_F(AnalyticsQueueFlow, FirstUpdatedAndPlainStartsSendTheirStartUpEvents) {
  Testing::BackendProgram backend({"--record", record.string()});
  options.server = backend.url;
  std::vector<std::string> runStarts{""};
  for (int run = 0; run < 3; ++run) {
    if (run == 1) {  // The version of the run before, as an update finds it.
      const std::filesystem::path file = options.dataDirectory / "preferences.json";
      Json preferences = Json::Parse(Files::ReadText(file).value());
      preferences.Set("CRV_AppVersion", "0.9");
      Files::Write(file, preferences.Dump(true));
    }
    Start();
    game->Wait(10);
    Quit();
    options.clock = options.clock->AddSeconds(60);
    runStarts.push_back(options.clock->Format("O"));
  }

  // The kit's events of a start.
  static const std::set<std::string> kStartUp = {"App_Start_Time_First",
                                                 "App_Start_Time",
                                                 "App_First_Open",
                                                 "LAT",
                                                 "NOT_LAT",
                                                 "App_Update",
                                                 "InstallSourceInfo",
                                                 "GP_Init",
                                                 "PackageInfo_Android",
                                                 "GP_Install_Referrer",
                                                 "CarrierInfo",
                                                 "DeviceInfo",
                                                 "User_IDs"};
  std::vector<std::multiset<std::string>> sent(3);
  for (const JsonArray& batch : Batches())
    for (const Json& event : batch) {
      const std::string name = event["name"].ToString();
      if (!kStartUp.contains(name)) continue;
      const auto run = std::ranges::upper_bound(runStarts, event["created_at"].ToString()) - runStarts.begin() - 1;
      const Json& trigger = event["payload"]["trigger"];
      sent.at(run).insert(trigger.IsString() ? name + " " + trigger.ToString() : name);
      if (name == "App_Update") {
        EXPECT_EQ(event["payload"]["from"], "0.9");
        EXPECT_EQ(event["payload"]["to"], event["argument_value"]);
        EXPECT_NE(event["argument_value"], "0.9");
      }
    }
  EXPECT_EQ(sent[0], (std::multiset<std::string>{"App_Start_Time_First", "App_First_Open", "NOT_LAT",
                                                 "InstallSourceInfo firstopen", "GP_Init firstopen",
                                                 "PackageInfo_Android firstopen", "CarrierInfo firstopen",
                                                 "DeviceInfo firstopen", "User_IDs firstopen"}));
  EXPECT_EQ(sent[1], (std::multiset<std::string>{"App_Start_Time", "App_Update", "InstallSourceInfo update",
                                                 "GP_Init update", "PackageInfo_Android update", "CarrierInfo update",
                                                 "DeviceInfo update", "User_IDs update"}));
  EXPECT_EQ(sent[2], std::multiset<std::string>{"App_Start_Time"});
  EXPECT_EQ(backend.Stop(), 0);
}

// Batches answered with 500, cut off half-way through their answer or answered late, in turn with ones that go well: a
// record leaves its queue only once a batch holding it was taken, and it is taken twice only after a batch whose answer
// the game never saw.
TEST_F(AnalyticsQueueFlow, ServerErrorsCutAnswersAndDelaysLoseNoRecord) {
  enum class Fate { Failed, Cut, Late, Whole };
  std::vector<Fate> fates;  // Of each batch in the order they came; kept under the server's lock.
  Testing::TestServer server;
  server.Tamper("/events/log", [&fates](HttpResponse& response) {
    static constexpr Fate kTurns[] = {Fate::Failed, Fate::Whole, Fate::Cut, Fate::Late, Fate::Failed, Fate::Whole};
    const Fate fate = kTurns[fates.size() % std::size(kTurns)];
    fates.push_back(fate);
    if (fate == Fate::Failed) response = {.status = 500};
    if (fate == Fate::Cut) {
      response.headers["Content-Length"] = ToText(response.body.size());
      response.body.resize(response.body.size() / 2);
    }
    if (fate == Fate::Late) response.delay = 1.5;
  });
  options.server = server.Url();
  Start();
  game->Execute("reach classic");
  game->Execute("play 300");
  game->Wait(150);  // Five rounds of the turns, with the 30 s between a failure and the next try.
  server.Mend();
  game->Wait(40);
  Quit();

  const auto batches = server.Requests("/events/log");  // Under the lock, after the last change of `fates`.
  ASSERT_LT(fates.size(), batches.size());
  fates.resize(batches.size(), Fate::Whole);  // Once mended.
  ASSERT_GE(std::ranges::count(fates, Fate::Cut), 2);
  std::set<int> sent, taken, unseen;  // Ids sent at all; taken by the server; taken in a batch the game saw fail.
  std::set<std::string> names;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const JsonArray events = Json::Parse(batches[i].body)["events"].Items();
    EXPECT_LE(events.size(), 50u);
    for (const Json& event : events) {
      names.insert(event["name"].ToString());
      const int id = event["id"].As<int>();
      if (id == 0) continue;
      sent.insert(id);
      if (fates[i] == Fate::Failed) continue;
      EXPECT_TRUE(taken.insert(id).second || unseen.contains(id)) << id << " came again after a batch the game saw";
      if (fates[i] == Fate::Cut) unseen.insert(id);
    }
  }
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(sent, taken) << "a record left its queue in a batch that the server refused";
  // Without a kill every number from 1 on arrives, the opening warnings' too.
  EXPECT_EQ(*taken.rbegin(), int(taken.size()));
  for (const char* prefix : {"BinaryQueueLoaded", "Game_End", "Ad_", "Telemetry_"})
    EXPECT_TRUE(std::ranges::any_of(names, [&](const std::string& name) { return name.starts_with(prefix); }))
        << prefix;
}

// Offline for long, each stack's queue stops at its cap: its file and its records in memory stop growing, each run
// says once for each queue that it loses events, and nothing is left beside the files.
TEST_F(AnalyticsQueueFlow, ALongOfflineRunStopsEachQueueAtItsCap) {
  namespace fs = std::filesystem;
  constexpr int kCap = Corvane::CorvaneAnalyticsSink::MostQueued;
  static_assert(kCap == Corvane::CorvaneAnalyticsTracker::MostQueued);
  const fs::path files = options.dataDirectory / "files";
  const fs::path queues[] = {files / Corvane::CorvaneAnalyticsTracker::QueueFileName,
                             files / Corvane::CorvaneAnalyticsSink::QueueFileName};
  const auto flood = [&](int events) {
    const auto pipeline =
        std::dynamic_pointer_cast<Corvane::AnalyticsPipeline>(Corvane::SDKCore::GetModule<Corvane::IAnalytics>());
    for (int i = 0; i < events; ++i) {
      Corvane::SDK::Analytics().LogEvent("Offline_Flood", JsonObject{{"i", i}});
      pipeline->SendEvent({.Name = "Offline_Flood", .Categories = {"Global"}, .Payload = JsonObject{{"i", i}}});
      if (i % 500 == 499) game->Wait(0.1);
    }
    game->Wait(1);
  };
  const auto counts = [&] {
    std::vector<std::int64_t> held;
    for (const fs::path& queue : queues)
      held.push_back(Corvane::ByteReader(Files::Read(queue).value().substr(32, 8)).Read<std::int64_t>());
    return held;
  };
  const auto sizes = [&] { return std::vector{fs::file_size(queues[0]), fs::file_size(queues[1])}; };
  const auto losses = [&] {
    return std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "more are lost"); });
  };
  const auto sink = [] {
    return std::dynamic_pointer_cast<Corvane::AnalyticsPipeline>(Corvane::SDKCore::GetModule<Corvane::IAnalytics>())
        ->FindSink<Corvane::CorvaneAnalyticsSink>();
  };

  options.offline = true;
  Start();
  game->Execute("reach classic");
  flood(kCap + 200);
  EXPECT_EQ(counts(), (std::vector<std::int64_t>{kCap, kCap}));
  EXPECT_EQ(sink()->QueueLength(), std::size_t(kCap));
  EXPECT_EQ(losses(), 2);
  const auto full = sizes();
  game->Execute("play 40");
  flood(2000);
  EXPECT_EQ(counts(), (std::vector<std::int64_t>{kCap, kCap}));
  EXPECT_EQ(sizes(), full);
  EXPECT_EQ(sink()->QueueLength(), std::size_t(kCap));
  EXPECT_EQ(losses(), 2);

  Quit();
  Start();  // Still offline: the next run starts full, and says so once again.
  flood(500);
  EXPECT_EQ(counts(), (std::vector<std::int64_t>{kCap, kCap}));
  EXPECT_EQ(sizes(), full);
  EXPECT_EQ(losses(), 4);
  Quit();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(options.dataDirectory))
    for (const char* leftover : {".corrupt", ".zip", ".tmp"})
      EXPECT_FALSE(entry.path().string().ends_with(leftover)) << entry.path();
}

}  // namespace
}  // namespace Kestrel
