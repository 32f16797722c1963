#include "app/services/debug_log.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/io/zip.h"
#include "engine/net/http.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"
#include "tests/support/test_server.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct DebugLogTest : AppTest {
  void Start(bool debug = true) {
    server.Connect();
    // The server sends its debug section only where its remote configuration turns debug on.
    server.Edit([debug](Backend::Server& backend) { backend.settings.Edit("debug").Set("enabled", debug); });
    if (debug) UseRemoteConfig(R"({"debug": {"enabled": true}})");
    Corvane::SDK::Init();
    Root().AddChild("Log").Add<LogCtrl>();
    RunSeconds(2);
  }
  // Each message posted since the last call: "summary" or the reply's first line, with its thread.
  std::vector<std::string> Posts() {
    std::vector<std::string> posts;
    const auto requests = server.Requests("/api/chat.postMessage");
    for (std::size_t i = seen_; i < requests.size(); ++i) {
      const Json body = Json::Parse(requests[i].body);
      const std::string thread = body["thread_ts"].ToString();
      posts.push_back(body["blocks"].Size() == 4
                          ? "summary" + (thread.empty() ? std::string() : " in " + thread)
                          : Split(body["blocks"][1]["text"]["text"].ToString(), "\n")[0] + " in " + thread);
    }
    seen_ = requests.size();
    return posts;
  }

  TestServer server;

 private:
  std::size_t seen_ = 0;
};

TEST_F(DebugLogTest, OneSummaryPerInstallThenOneReplyPerDistinctErrorEveryTenSeconds) {
  Start();
  ASSERT_TRUE(LogCtrl::CurrentLogService());
  Log::Error("The board broke");
  Log::Error("The board broke");
  Log::Warning("Careful");
  Log::Info("Hello");
  RunSeconds(1);
  const std::string thread = Preferences::GetString(SlackDestination::ThreadIdKey);
  ASSERT_FALSE(thread.empty());
  EXPECT_EQ(Posts(), (std::vector<std::string>{"summary", "The board broke in " + thread}));

  // Each report forgets the errors whose window has passed, and only those: one still in its window stays quiet.
  RunSeconds(5);
  Log::Error("The board broke");
  Log::Error("Another fault");
  RunSeconds(2);
  Log::Error("The board broke");
  RunSeconds(4);
  Log::Error("The board broke");
  Log::Error("Another fault");
  RunSeconds(1);
  EXPECT_EQ(Posts(), (std::vector<std::string>{"Another fault in " + thread, "The board broke in " + thread}));
  for (const HttpRequest& request : server.Requests("/api/chat.postMessage"))
    EXPECT_EQ(request.headers.at("Authorization"), "Bearer stand-in-chat-bot");

  Restart();
  Start();
  Log::Error("The board broke");
  RunSeconds(1);
  EXPECT_EQ(Posts(), std::vector<std::string>{"The board broke in " + thread});
}

// As a server's answer of megabytes logged whole where it cannot be read: the frame that logs it sends the chat no
// more of it than the log file keeps.
TEST_F(DebugLogTest, AHugeErrorIsReportedAsTheLogKeepsIt) {
  Start();
  Log::Error("Cant parse the answer -> {}", std::string(2 << 20, '0'));
  RunSeconds(1);
  const std::vector<HttpRequest> requests = server.Requests("/api/chat.postMessage");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(Json::Parse(requests[1].body)["blocks"][1]["text"]["text"].ToString(),
              testing::StartsWith("Cant parse the answer -> 0000"));
  EXPECT_LT(requests[1].body.size(), 20u << 10);
}

// As the chat answering with megabytes: its answer is parsed off the frame that receives it, so a destination whose
// answers are large finishes a frame after one beside it whose answers are small, and still reads them.
TEST_F(DebugLogTest, AChatsLargeAnswerIsParsedOffTheFrame) {
  const std::string pad = Join(std::vector<std::string>(1 << 19, "0"), ",");
  for (const auto& [host, thread, padding] :
       {std::tuple{"large.invalid", "large", pad}, {"small.invalid", "small", std::string()}}) {
    const std::string body = fmt::format(R"({{"ok":true,"ts":"{}","pad":[{}]}})", thread, padding);
    Http::Get().Route(host, [body](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
  }
  const auto destination = [](std::string host) {
    return std::make_shared<SlackDestination>("bot", "reports", DebugLogSettings{.ChatServiceUrl = "http://" + host});
  };
  const auto large = destination("large.invalid"), small = destination("small.invalid");
  const auto largeSent = large->LogAsync({.Message = "To the large"}),
             smallSent = small->LogAsync({.Message = "To the small"});
  for (int frame = 0; frame < 100 && !smallSent.IsDone(); ++frame) RunFrames();
  ASSERT_TRUE(smallSent.IsDone());
  EXPECT_FALSE(largeSent.IsDone());
  for (int frame = 0; frame < 100 && !largeSent.IsDone(); ++frame) RunFrames();
  ASSERT_TRUE(largeSent.IsDone());
  EXPECT_EQ(Preferences::GetString(SlackDestination::ThreadIdKey), "large");
}

// As a start-up answer that comes again after a long pause replaces the service, with a report waiting on the chat.
TEST_F(DebugLogTest, AServiceReplacedWhileItsReportIsOnItsWaySendsItSafely) {
  Start();
  const DebugLogSettings settings = DebugLogSettings::Load();
  auto service =
      std::make_shared<LogService>(std::make_shared<SlackDestination>("stand-in-chat-bot", "debug-reports", settings),
                                   std::make_shared<DataLogProvider>(std::nullopt, settings));
  service->Log("Sent by a replaced service", "", LogType::Error);
  service.reset();
  RunSeconds(2);
  const std::vector<std::string> posts = Posts();
  ASSERT_FALSE(posts.empty());
  EXPECT_THAT(posts.back(), testing::StartsWith("Sent by a replaced service in "));
}

TEST_F(DebugLogTest, ReportsNeedDebugModeAndTheChatsSettings) {
  Start(false);
  EXPECT_TRUE(Logged("LogCtrl - Debug mode not enabled"));
  EXPECT_FALSE(LogCtrl::CurrentLogService());

  Restart();
  server.Edit(
      [](Backend::Server& backend) { backend.initSections.Edit("debug").Edit("slack_config").Set("channel", ""); });
  Start();
  EXPECT_TRUE(Logged("LogCtrl - Slack configuration is missing on the GS."));
  EXPECT_FALSE(LogCtrl::CurrentLogService());
}

TEST_F(DebugLogTest, FilesGoToTheThreadAndNoArchiveStaysBehind) {
  Start();
  const auto service = LogCtrl::CurrentLogService();
  Files::Write(Files::CreateFolder(DataDirectory::Persistent() / "saves") / "game.json", "{}");
  service->SendStorage();
  RunSeconds(1);
  service->SendStorage();
  service->SendRemoteConfig();
  RunSeconds(1);
  const auto uploads = server.Requests("/api/files.upload");
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_TRUE(Contains(uploads[0].body, "name=\"filetype\"\r\n\r\nzip\r\n"));
  // The last two were under way together, so either may arrive first.
  EXPECT_EQ(std::ranges::count_if(uploads,
                                  [](const HttpRequest& upload) {
                                    return Contains(upload.body, "name=\"filename\"\r\n\r\nRemote Config\r\n");
                                  }),
            1);
  EXPECT_TRUE(Logged(" Uploaded file successfully: "));
  EXPECT_FALSE(Logged("During uploading the file error occured"));
  for (const auto& file : Files::List(DataDirectory::Persistent(), Files::Depth::Recursive))
    EXPECT_NE(file.extension(), ".zip") << file;

  // An archive holds the folder's files and neither itself nor one that a kill left before its deletion.
  const Files::Path left = DataDirectory::Persistent() / "QuendrixStorage_20260304_1200.zip.zip";
  Files::Write(left, "PK");
  const DataLogProvider provider({}, {});
  const ZipArchive packed(provider.GetStorageZip("again.zip"));
  std::string names;
  for (const std::string& name : packed.Paths()) names += name + " ";
  EXPECT_TRUE(packed.Contains("saves/game.json")) << names;
  EXPECT_FALSE(Contains(names, ".zip")) << names;
  EXPECT_FALSE(Files::Exists(left));
}

TEST(SlackBlocks, TheSummaryAndALongErrorAreShapedForTheChat) {
  LogMessageData data{.ApplicationVersion = "1.2",
                      .BuildNumber = "7",
                      .PublicId = "",
                      .Message = std::string(2800, 'x'),
                      .StackTrace = "at Frame()",
                      .Type = LogType::Exception,
                      .Platform = "Android",
                      .CountryCode = "BY",
                      .GameServerUrl = "https://gs",
                      .AppId = "A"};
  const JsonArray summary = SlackDestination::InitialBlocks(data, {});
  EXPECT_EQ(summary[0]["text"]["text"], ":android: :flag-by-bchb: 1.2 (7)");
  EXPECT_EQ(summary[1]["text"]["text"], "Branch:  Build: unknown\nEnvironment: ``\n");
  EXPECT_TRUE(
      Contains(summary[3]["text"]["text"].ToString(), "<https://gs/admin/applications/A/users/app_users|User link>"));
  const JsonArray error = SlackDestination::ErrorBlocks(data, {.ExceptionIconUrl = "exception.png"});
  EXPECT_EQ(error[1]["text"]["text"], std::string(2800, 'x') + "\n```\n...\n```");
  EXPECT_EQ(error[1]["accessory"]["alt_text"], "Exception");
  EXPECT_EQ(error[1]["accessory"]["image_url"], "exception.png");
}

}  // namespace
}  // namespace Testing
