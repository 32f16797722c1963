#include "kit/analytics/corvane_analytics_tracker.h"

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/binary_io.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Corvane {
namespace {

using Tracker = CorvaneAnalyticsTracker;

// The kit with its own tracker, against the stand-in servers over real HTTP.
struct OwnBackendTracker : Testing::AppTest {
  void Start() {
    Restart();
    server.Connect();
    // As in the game, which fetches bundles when it needs them: the served ones would compete for the server's time.
    SDK::AssetBundles().AutoDownload = false;
    SDK::Init();
    RunSeconds(3);
  }
  void RunSeconds(double seconds) {
    for (const double end = Time::Get().real + seconds; Time::Get().real < end;) app->RunFrame(0.1);
  }
  static void Log(std::string name, int count = 1) {
    for (int i = 0; i < count; ++i) SDK::Analytics().LogEvent(name, JsonObject{{"n", i}});
  }
  // The events of every batch that the server was sent, by batch.
  std::vector<std::vector<Json>> Batches() {
    std::vector<std::vector<Json>> batches;
    for (const HttpRequest& request : server.Requests("/events/log"))
      batches.push_back(Json::Parse(request.body)["events"].Items());
    return batches;
  }
  // In order of number.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& batch : Batches())
      for (const Json& event : batch)
        if (const int id = event["id"].As<int>(); id != 0) ids.push_back(id);  // Warnings but that one have none.
    std::ranges::sort(ids);
    return ids;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& batch : Batches())
      for (const Json& event : batch) names.push_back(event["name"].ToString());
    return names;
  }
  Files::Path QueueFile(std::string_view name = Tracker::QueueFileName) const {
    return DataDirectory::Persistent() / name;
  }
  std::int64_t FileCount() const {
    return Corvane::ByteReader(Files::Read(QueueFile()).value().substr(32, 8)).Read<std::int64_t>();
  }
  static std::vector<int> OneToN(int n) {
    std::vector<int> ids(n);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
  }

  Testing::TestServer server;
};

TEST_F(OwnBackendTracker, SendsBatchesOfAtMostFiftyNumberedFromOneAndEmptiesTheFile) {
  Start();
  Log("Test_Event", 120);
  RunSeconds(30);
  const auto batches = Batches();
  ASSERT_FALSE(batches.empty());
  EXPECT_EQ(batches[0][0]["name"], "BinaryQueueLoaded");  // The warning leaves with the first batch.
  EXPECT_TRUE(std::ranges::all_of(batches, [](const auto& batch) { return batch.size() <= 50; }));
  EXPECT_TRUE(std::ranges::any_of(batches, [](const auto& batch) { return batch.size() == 50; }));
  const std::vector<int> ids = Ids();
  EXPECT_EQ(ids, OneToN(ids.size()));
  EXPECT_EQ(std::ranges::count(Names(), "Test_Event"), 120);
  EXPECT_EQ(FileCount(), 0);

  const std::vector<HttpRequest> requests = server.Requests("/events/log");
  const auto full = std::ranges::find_if(
      requests, [](const HttpRequest& request) { return Json::Parse(request.body)["events"].Size() == 50; });
  const std::string body = full->body;
  EXPECT_TRUE(body.starts_with(
      fmt::format(R"({{ "wifi" : true, "token" : "{}", "events" : [{{"id":)", SDK::GameServer().Token())))
      << body;
  EXPECT_TRUE(body.ends_with("}] }")) << body;
  EXPECT_THAT(body, testing::HasSubstr(R"(,"offline":false,"session_id":1}, {"id":)"));
}

TEST_F(OwnBackendTracker, KeepsWhatTheServerFailsAndSendsItAgain) {
  server.Fail("/events/log", 500, 2);
  server.Cut("/events/log", 1);
  Start();
  Log("Test_Event", 30);
  RunSeconds(200);
  const std::vector<int> ids = Ids();
  std::set<int> distinct(ids.begin(), ids.end());
  EXPECT_EQ(std::vector(distinct.begin(), distinct.end()), OneToN(distinct.size()));
  EXPECT_GT(ids.size(), distinct.size());  // What failed went again.
  EXPECT_GE(std::ranges::count(Names(), "Test_Event"), 30);
  EXPECT_EQ(FileCount(), 0);
}

TEST_F(OwnBackendTracker, RefusesNamesAndLabelsBeyondTheirLimits) {
  Start();
  const struct {
    std::string name, subgame;
    bool sent;
  } cases[] = {
      {std::string(255, 'n'), "", true},
      {std::string(256, 'n'), "", false},
      {"Sub24", std::string(24, 's'), true},
      {"Sub25", std::string(25, 's'), false},
      {"Wide" + std::string(249, 'n') + "\U0001F600", "", true},  // 255 units, the last two of one character.
      {"Wide" + std::string(250, 'n') + "\U0001F600", "", false},
  };
  for (const auto& test : cases)
    SDK::Analytics().LogEvent({.Name = test.name, .Subgame = test.subgame.empty() ? Tracking::Label() : test.subgame});
  RunSeconds(10);
  const auto names = Names();
  for (const auto& test : cases)
    EXPECT_EQ(std::ranges::count(names, test.name), test.sent) << test.name.substr(0, 10) << test.subgame.size();
}

// Offline the queue would grow for ever.
TEST_F(OwnBackendTracker, KeepsAtMostFiveThousandRecordsAndSaysOnceThatItDropsMore) {
  Start();
  Http::Get().offline = true;
  for (int frame = 0; frame < 51; ++frame) {
    Log("Test_Event", 100);
    RunFrames();
  }
  RunFrames();
  EXPECT_EQ(FileCount(), Tracker::MostQueued);
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "more are lost"); }), 1);

  // The next run logs before it has read the full file: those pass only as far as there is room.
  Restart();
  server.Connect();
  SDK::AssetBundles().AutoDownload = false;
  Http::Get().offline = true;
  SDK::Init();
  Log("Before_Load", 100);
  RunSeconds(3);
  EXPECT_EQ(FileCount(), Tracker::MostQueued);
  Http::Get().offline = false;
  RunSeconds(120);
  // What was refused took no number. The one missing is the first run's opening warning, which never left memory.
  const std::vector<int> ids = Ids();
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(ids.back(), std::ssize(ids) + 1);
  EXPECT_GT(std::ranges::count(Names(), "Test_Event"), 4900);
  EXPECT_EQ(std::ranges::count(Names(), "Before_Load"), 0);
  EXPECT_EQ(FileCount(), 0);
}

// The preferences that hold the counter reach the disk later than the records: a kill in between must not make the
// next run give out the same numbers again. The other stack's file counts too.
TEST_F(OwnBackendTracker, TheCounterStartsPastEveryIdInEitherQueueFile) {
  Start();
  Http::Get().offline = true;
  Log("Before_Kill", 5);
  RunSeconds(1);
  const int highest = Preferences::GetInt(Tracker::EventCounterKey);
  Preferences::SetInt(Tracker::EventCounterKey, 0);  // As a kill before the preferences were saved leaves it.
  Start();
  Http::Get().offline = true;
  Log("After_Kill");
  RunSeconds(1);

  Restart();  // Without the kit, whose pipeline sink owns its file while it runs.
  BinaryQueue pipeline(QueueFile(Tracker::PipelineQueueFileName));
  std::string record(1, '\1');
  // Whole, as the server takes it.
  AppendString(
      record, Stat{.Id = 900, .Name = "Ad_Impression", .CreatedAt = "2026-03-04T12:00:00.0000000Z", .AppVersion = "1.0"}
                  .MakeJson());
  pipeline.Initialize();
  RunSeconds(1);
  pipeline.Add(record);
  RunSeconds(1);
  Preferences::SetInt(Tracker::EventCounterKey, 0);
  Start();
  Log("After_Second_Kill");
  RunSeconds(30);

  const auto batches = Batches();
  std::map<std::string, int> idOf;
  for (const auto& batch : batches)
    for (const Json& event : batch) idOf[event["name"].ToString()] = event["id"].As<int>();
  EXPECT_GT(idOf["After_Kill"], highest);
  EXPECT_GT(idOf["After_Second_Kill"], 900);
  const std::vector<int> ids = Ids();
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
}

// The opening warning takes its number as the file is loaded and lives in memory only. A run killed before a batch
// carried it leaves that number, and no other, unused: the records numbered after it wait in the file. The second run
// finds records left, so it tries a batch at once, which fails.
TEST_F(OwnBackendTracker, AKillBeforeTheOpeningWarningLeftLeavesOnlyItsNumberUnused) {
  const auto killedOfflineRun = [&](const std::string& name) {
    Restart();
    Http::Get().offline = true;
    server.Connect();
    SDK::Init();
    Log(name, 5);
    RunSeconds(5);
    Log(name);
    RunSeconds(1);
    Preferences::Save();  // As a pause or a game's save may do at any moment.
  };
  killedOfflineRun("First_Run");
  killedOfflineRun("Second_Run");
  Start();
  Log("After_Kills");
  RunSeconds(30);

  std::map<std::string, std::set<int>> idsOf;
  for (const auto& batch : Batches())
    for (const Json& event : batch) idsOf[event["name"].ToString()].insert(event["id"].As<int>());
  EXPECT_EQ(idsOf["BinaryQueueLoaded"].size(), 1u);  // The last run's.
  const std::vector<int> ids = Ids();
  ASSERT_FALSE(ids.empty());
  std::vector<int> missing;
  std::ranges::set_difference(OneToN(ids.back()), ids, std::back_inserter(missing));
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_LT(missing[0], *idsOf["First_Run"].begin());
  EXPECT_LT(*idsOf["First_Run"].rbegin(), missing[1]);
  EXPECT_LT(missing[1], *idsOf["Second_Run"].begin());
  EXPECT_EQ(FileCount(), 0);
}

// Once a sent batch has left the file, only the saved counter remembers its numbers. A kill at each of the writes
// that follow the send, then a new run: no number goes to a second record.
TEST_F(OwnBackendTracker, AKillAfterASentBatchLeftItsFileLeavesNoNumberToGiveOutAgain) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(fmt::format("killed at write {}", n));
    Start();
    Log(fmt::format("Before_Kill_{}", n), 3);
    RunFrames(2);  // Only the records are written; the batch waits for its delay.
    Files::StopAtWrite(n);
    RunSeconds(10);
  }
  Start();
  Log("After_Kills");
  RunSeconds(30);

  // A record may arrive twice, but a number belongs to one record.
  std::map<int, std::set<std::string>> recordsOf;
  for (const auto& batch : Batches())
    for (const Json& event : batch)
      if (const int id = event["id"].As<int>(); id != 0)
        recordsOf[id].insert(event["name"].ToString() + event["created_at"].ToString());
  for (const auto& [id, records] : recordsOf) EXPECT_EQ(records.size(), 1u) << "id " << id;
  EXPECT_EQ(std::ranges::count(Names(), "After_Kills"), 1);
}

// The server takes the batch, but its answer comes after the client has given up: the batch stays in the file and
// goes again, whole, and nothing else arrives twice.
TEST_F(OwnBackendTracker, ABatchWhoseAnswerCameTooLateIsSentAgain) {
  Start();
  RunSeconds(30);  // The start's own events leave first.
  const std::size_t before = Batches().size();
  server.Delay("/events/log", 3, 1);
  SDKCore::Get().callDeadline = 1;
  Log("Test_Event", 30);
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       (Batches().size() < before + 2 || FileCount() != 0) && std::chrono::steady_clock::now() < end;)
    RunSeconds(1);
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), before + 2);
  EXPECT_EQ(batches[before].size(), 30u);
  EXPECT_EQ(batches[before], batches[before + 1]);
  const std::vector<int> ids = Ids();
  std::set<int> distinct(ids.begin(), ids.end());
  EXPECT_EQ(std::vector(distinct.begin(), distinct.end()), OneToN(distinct.size()));
  EXPECT_EQ(ids.size(), distinct.size() + 30);
  EXPECT_EQ(FileCount(), 0);
}

TEST_F(OwnBackendTracker, SetsADamagedFileAsideAndStartsAfresh) {
  std::string textRecord(1, '\7');
  AppendString(textRecord, "[1, 2]");
  std::string good(1, '\7');
  AppendString(good, R"({"id":3})");
  const auto file = [](std::string_view element, std::int64_t length) {
    std::string bytes;
    for (const std::int64_t field : {std::int64_t(102400), std::int64_t(40), 44 + length, 44 + length, std::int64_t(1)})
      AppendLittleEndian(bytes, field);
    AppendLittleEndian(bytes, std::int32_t(length));
    bytes += element;
    bytes.resize(102440);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a header alone", file("", 0).substr(0, 40)},
      {"a record that is no object", file(textRecord, textRecord.size())},
      {"a record longer than its element", file(good.substr(0, 5), 5)},
      {"a length past the file", file(good, 1 << 30).substr(0, 102440)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Files::CreateFolder(DataDirectory::Persistent());
    Files::Write(QueueFile(), test.bytes);
    const std::size_t before = server.Requests("/events/log").size();
    Start();
    Log("After_Damage");
    // The answers come over a real socket, so a loaded machine may need more frames than the send interval.
    RunSeconds(10);
    for (int second = 0; second < 120 && FileCount() != 0; ++second) RunSeconds(1);
    EXPECT_EQ(Files::Read(QueueFile().string() + ".corrupt"), test.bytes);
    std::vector<std::string> names;
    const std::vector<HttpRequest> requests = server.Requests("/events/log");
    for (const HttpRequest& request : std::span(requests).subspan(before)) {
      const Json body = Json::Parse(request.body);
      for (const Json& event : body["events"].Items()) names.push_back(event["name"].ToString());
    }
    EXPECT_THAT(names, testing::Contains("Analytics_LoadQueue_Exception"));
    EXPECT_THAT(names, testing::Contains("After_Damage"));
    EXPECT_EQ(FileCount(), 0);
    Files::Delete(QueueFile().string() + ".corrupt");
  }
}

// Without the kit, which the sending of new records waits for.
struct TrackerAlone : Testing::AppTest {
  struct Sending : Tracker {
    Task<> Send(std::vector<Stat> batch) override {
      std::vector<std::string>& names = batches.emplace_back();
      for (const Stat& record : batch) names.push_back(Json::Parse(record.Json)["name"].ToString());
      return CompletedTask();
    }
    std::vector<std::vector<std::string>> batches;
  };

  void Write(std::initializer_list<std::string_view> names) {
    Files::CreateFolder(DataDirectory::Persistent());
    BinaryQueue queue(DataDirectory::Persistent() / Tracker::QueueFileName);
    queue.Initialize();
    RunFrames(2);
    for (const std::string_view name : names) {
      std::string element(1, '\7');
      AppendString(element, fmt::format(R"({{"id":1,"name":"{}"}})", name));
      queue.Add(element);
    }
    RunFrames(2);
  }
};

TEST_F(TrackerAlone, SendsWhatAnEarlierRunLeftAtOnceAndALoneWarningNot) {
  Write({"Left_1", "Left_2"});
  Sending left;
  left.Init();
  RunFrames(5);
  EXPECT_THAT(left.batches, testing::ElementsAre(testing::ElementsAre("Left_1", "Left_2", "BinaryQueueLoaded")));
  EXPECT_TRUE(left.QueueIsEmpty());

  Restart();
  Sending fresh;
  fresh.Init();
  RunFrames(5);
  EXPECT_TRUE(fresh.QueueIsEmpty());  // It holds the warning alone.
  EXPECT_THAT(fresh.batches, testing::IsEmpty());
  fresh.LogEvent({.Name = "New"}, {});
  EXPECT_FALSE(fresh.QueueIsEmpty());
}

}  // namespace
}  // namespace Corvane
