#include "kit/analytics/pipeline/corvane_analytics_sink.h"

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/core/sdk.h"
#include "kit/telemetry/telemetry.h"
#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Corvane {
namespace {

using Sink = CorvaneAnalyticsSink;

// The kit with both stacks, against the stand-in servers over real HTTP.
struct PipelineSink : Testing::AppTest {
  void Start() {
    Restart();
    Logging::LoggerFactory::Default().Settings.SetLevel(Logging::LogLevel::Verbose);
    server.Connect();
    SDK::Init();
    RunSeconds(3);
  }
  static IAnalytics& Pipeline() { return *SDKCore::GetModule<IAnalytics>(); }
  static void Send(std::string name, int count = 1, JsonObject payload = {{"n", 1}}) {
    for (int i = 0; i < count; ++i) Pipeline().SendEvent({.Name = name, .Categories = {"Global"}, .Payload = payload});
  }
  std::vector<Json> Records() {
    std::vector<Json> records;
    for (const HttpRequest& request : server.Requests("/events/log")) {
      const Json body = Json::Parse(request.body);
      for (const Json& record : body["events"].Items()) records.push_back(record);
    }
    return records;
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const Json& record : Records())
      if (const int id = record["id"].As<int>(); id != 0) ids.push_back(id);
    std::ranges::sort(ids);
    return ids;
  }
  std::int64_t Count(std::string_view name) {
    return std::ranges::count_if(Records(), [&](const Json& record) { return record["name"] == name; });
  }
  Files::Path QueueFile() const { return DataDirectory::Persistent() / Sink::QueueFileName; }
  std::int64_t FileCount() const {
    return ByteReader(Files::Read(QueueFile()).value().substr(32, 8)).Read<std::int64_t>();
  }
  static std::vector<int> OneToN(std::size_t n) {
    std::vector<int> ids(n);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
  }

  void NumbersOnFromTheFiles(int counter);

  Testing::TestServer server;
};

TEST_F(PipelineSink, SendsBatchesOfAtMostFiftyNumberedWithTheFrontEndsRecords) {
  Start();
  Send("Pipeline_Event", 60);
  Send("Empty_Payload", 1, {});
  SDK::Analytics().LogEvent("Front_End_Event", JsonObject{{"n", 1}});
  Send("Pipeline_Event", 60);
  RunSeconds(40);
  EXPECT_EQ(Count("Pipeline_Event"), 120);
  EXPECT_EQ(Count("Front_End_Event"), 1);
  const std::vector<int> ids = Ids();
  EXPECT_EQ(ids, OneToN(ids.size()));  // One sequence, without gap or repeat.
  for (const HttpRequest& request : server.Requests("/events/log"))
    EXPECT_LE(Json::Parse(request.body)["events"].Size(), 50u);

  const auto records = Records();
  const auto empty = std::ranges::find(records, Json("Empty_Payload"), [](const Json& r) { return r["name"]; });
  ASSERT_NE(empty, records.end());
  EXPECT_TRUE((*empty)["payload"].IsNull());
  const auto full = std::ranges::find(records, Json("Pipeline_Event"), [](const Json& r) { return r["name"]; });
  EXPECT_EQ(Json::Parse((*full).Dump())["payload"]["n"], 1);
  EXPECT_FALSE((*full)["created_at"].ToString().empty());  // The tracker decorator's stamp.
  EXPECT_EQ(FileCount(), 0);
}

TEST_F(PipelineSink, KeepsWhatTheServerFailsAndSendsItAgain) {
  server.Fail("/events/log", 500, 2);
  server.Cut("/events/log", 1);
  Start();
  Send("Retried", 30);
  RunSeconds(200);
  std::set<int> retried;
  for (const Json& record : Records())
    if (record["name"] == "Retried") retried.insert(record["id"].As<int>());
  EXPECT_EQ(retried.size(), 30u);
  EXPECT_GT(Count("Retried"), 30);  // What the server failed went again, under the same ids.
  const std::vector<int> ids = Ids();
  const std::set distinct(ids.begin(), ids.end());
  EXPECT_EQ(std::vector(distinct.begin(), distinct.end()), OneToN(distinct.size()));
}

TEST_F(PipelineSink, KeepsAtMostFiveThousandRecordsAndSendsThemOnceBackOnline) {
  Start();
  Http::Get().offline = true;
  for (int frame = 0; frame < 52; ++frame) {
    Send("Offline_Event", 100);
    RunFrames();
  }
  RunFrames(2);
  EXPECT_EQ(FileCount(), Sink::MostQueued);
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "more are lost"); }), 1);

  // The next run sends before its sink has read the full file: those pass only as far as there is room.
  Restart();
  server.Connect();
  Http::Get().offline = true;
  SDK::Init();
  Send("Before_Load", 100);
  RunSeconds(3);
  EXPECT_EQ(FileCount(), Sink::MostQueued);
  Http::Get().offline = false;
  RunSeconds(120);
  // The ads module's few records took their places in the queue first.
  EXPECT_GT(Count("Offline_Event"), Sink::MostQueued - 10);
  const std::vector<int> ids = Ids();
  EXPECT_EQ(ids, OneToN(ids.size()));
}

// A kill before the preferences were saved leaves the counter behind the records in the files.
// The saved counter behind the queue files, as a kill leaves it (not yet saved) or as damage leaves it (at the largest
// int, which numbers nothing more): the next run numbers on from the files, each record its own id.
void PipelineSink::NumbersOnFromTheFiles(int counter) {
  Start();
  Http::Get().offline = true;
  Send("Before_Kill", 5);
  RunSeconds(1);
  const int highest = Preferences::GetInt(CorvaneAnalyticsTracker::EventCounterKey);
  Preferences::SetInt(CorvaneAnalyticsTracker::EventCounterKey, counter);
  Start();
  Send("After_Kill", 3);
  RunSeconds(40);
  std::map<std::string, std::set<int>> idsOf;
  for (const Json& record : Records()) idsOf[record["name"].ToString()].insert(record["id"].As<int>());
  ASSERT_EQ(idsOf["After_Kill"].size(), 3u);
  EXPECT_GT(*idsOf["After_Kill"].begin(), highest);
  EXPECT_LT(*idsOf["After_Kill"].rbegin(), std::numeric_limits<int>::max());
  EXPECT_EQ(idsOf["Before_Kill"].size(), 5u);
}

TEST_F(PipelineSink, TheCounterStartsPastEveryIdInEitherQueueFile) { NumbersOnFromTheFiles(0); }
TEST_F(PipelineSink, ACounterDamagedToTheLargestIntNumbersOnFromTheQueueFiles) {
  NumbersOnFromTheFiles(std::numeric_limits<int>::max());
}

// Once a sent batch has left the file, only the saved counter remembers its numbers. A kill at each of the writes
// that follow the send, then a new run: no number goes to a second record.
TEST_F(PipelineSink, AKillAfterASentBatchLeftItsFileLeavesNoNumberToGiveOutAgain) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(fmt::format("killed at write {}", n));
    Start();
    RunSeconds(40);  // The start's own records leave first.
    Send(fmt::format("Before_Kill_{}", n), 3);
    RunFrames(2);  // Only the records are written; the batch waits for its delay.
    Files::StopAtWrite(n);
    RunSeconds(40);
  }
  Start();
  Send("After_Kills");
  RunSeconds(40);

  // A record may arrive twice, but a number belongs to one record.
  std::map<int, std::set<std::string>> recordsOf;
  for (const Json& record : Records())
    if (const int id = record["id"].As<int>(); id != 0) recordsOf[id].insert(record.Dump());
  for (const auto& [id, records] : recordsOf) EXPECT_EQ(records.size(), 1u) << "id " << id;
  EXPECT_EQ(Count("After_Kills"), 1);
}

TEST_F(PipelineSink, ADamagedFileIsSetAsideAndTheQueueStartsAfresh) {
  Files::CreateFolder(DataDirectory::Persistent());
  std::string bytes;
  for (const std::int64_t field :
       {std::int64_t(102400), std::int64_t(40), std::int64_t(1) << 40, std::int64_t(1) << 40, std::int64_t(3)})
    AppendLittleEndian(bytes, field);
  bytes.resize(102440);
  Files::Write(QueueFile(), bytes);
  Start();
  Send("After_Damage");
  RunSeconds(40);
  EXPECT_EQ(Files::Read(QueueFile().string() + ".corrupt"), bytes);
  EXPECT_EQ(Count("After_Damage"), 1);
  EXPECT_EQ(FileCount(), 0);
}

// Two writers would spoil one file.
TEST_F(PipelineSink, OneSinkOwnsTheQueueFileAndTelemetryReportsThroughIt) {
  Start();
  auto second = SDKModule::Analytics();  // A second pipeline with a sink of its own over the same file.
  second->Init();
  RunSeconds(1);
  EXPECT_TRUE(Logged("belongs to another sink"));

  Telemetry::Initialize();
  Telemetry::Initialize();
  EXPECT_TRUE(Logged("Telemetry is already initialized."));
  Telemetry::NotifyGameIsPlayable();
  second->SendEvent({.Name = "From_The_Second", .Categories = {"Global"}, .Payload = JsonObject()});
  Send("From_The_First");
  RunSeconds(40);
  EXPECT_EQ(Count("Telemetry_First_Load_Time") + Count("Telemetry_Subsequent_Load_Time"), 1);
  EXPECT_EQ(Count("From_The_Second"), 1);  // From memory.
  EXPECT_EQ(FileCount(), 0);
  const std::vector<int> ids = Ids();
  EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
}

}  // namespace
}  // namespace Corvane
