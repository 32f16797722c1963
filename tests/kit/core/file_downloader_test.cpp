/*
 * Tests the downloader that turns an address into a local file, and the section provider that
 * reads its config from such a file. A local route answers for cdn.test with whatever the answer
 * field holds and counts the transfers. Tests change that field between downloads and let
 * simulated seconds pass, as the usual answer takes one second. A failed download gives an empty
 * path.
 */
#include "kit/core/file_downloader.h"

#include "engine/core/bytes.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/net/http.h"
#include "kit/core/config_providers.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

struct FileDownloaderTest : Testing::AppTest {
  FileDownloaderTest() {
    // The handler reads answer when a request comes in, so a change made by a test holds for the
    // next transfer.
    Http::Get().Route("cdn.test", [this](const HttpRequest&) {
      ++transfers;
      return answer;
    });
  }
  static FileDownloader& Downloader() { return FileDownloader::Instance(); }
  std::filesystem::path Download(const std::string& url) {
    const auto download = Downloader().DownloadFile(url);
    // Must be longer than the answer's delay of 1 second, or Result would be asked for too early.
    RunSeconds(1.2);
    return download.Result();
  }

  HttpResponse answer{.status = 200, .body = "body", .delay = 1};
  int transfers = 0;
};

TEST_F(FileDownloaderTest, SharesTransfersAndRunsThreeAtOnce) {
  std::vector<Task<std::filesystem::path>> downloads;
  // Eight calls for seven addresses: the two for version 1 share a transfer.
  for (const int version : {1, 1, 2, 3, 4, 5, 6, 7})
    downloads.push_back(Downloader().DownloadFile(fmt::format("http://cdn.test/a.json?v={}", version)));
  // The checks fall at about 0.5, 1.6 and 2.7 seconds. Three transfers start at once and the next
  // three a second later, which leaves one for the third round.
  for (const int expected : {3, 6, 7}) {
    RunSeconds(0.5);
    EXPECT_EQ(transfers, expected);
    RunSeconds(0.6);
  }
  EXPECT_EQ(downloads[0].Result(), downloads[1].Result());
  // The query belongs to the identity of the file, yet the extension below is taken from the path
  // before it.
  EXPECT_NE(downloads[0].Result(), downloads[2].Result());
  EXPECT_EQ(downloads[7].Result().extension(), ".json");

  Restart();
  EXPECT_EQ(Files::Read(Download("http://cdn.test/a.json?v=7")), "body");
}

TEST_F(FileDownloaderTest, AFailureLeavesNothingAndIsTriedAgain) {
  const std::string url = "http://cdn.test/a.gz", packed = Gzip("unpacked");
  // One answer has a bad status with good bytes, the other a good status with a gzip stream cut
  // after 15 bytes. Neither may leave a file that passes for the finished one.
  for (const HttpResponse& bad : {HttpResponse{404, packed}, HttpResponse{200, packed.substr(0, 15)}}) {
    answer = bad;
    EXPECT_EQ(Download(url), "");
    EXPECT_FALSE(Downloader().FileAlreadyDownloaded(url));
  }
  answer.body = packed;
  // A gz file is stored unpacked, so readers get the plain content.
  EXPECT_EQ(Files::Read(Download(url)), "unpacked");
  expectedFaults = 1;
}

TEST_F(FileDownloaderTest, AServerCanNameOnlyWebAddresses) {
  for (const char* url : {"/etc/passwd", "file:///etc/passwd", "resources://RemoteConfig", ""})
    EXPECT_EQ(Downloader().DownloadFile(url).Result(), "") << url;
  // The same kind of path is given back as it is when the app itself names it.
  EXPECT_EQ(Downloader().DownloadFile("/a/b", {}, FileDownloader::NamedBy::App).Result(), "/a/b");
}

TEST_F(FileDownloaderTest, AFileUnderItsOldNameIsNotFetchedAgain) {
  // In the old scheme each character that is no letter became an underscore, and the extension was
  // added once more.
  Files::Write(Files::CreateFolder(Downloader().DownloadPath) / "http___cdn_test_a_png.png", "old");
  EXPECT_EQ(Files::Read(Download("http://cdn.test/a.png")), "old");
}

TEST_F(FileDownloaderTest, AFolderInAFilesPlaceIsClearedAndTheFileMadeAgain) {
  Resources::Override("BuiltIn", "shipped");
  const std::string downloaded = "http://cdn.test/a.json", shipped = "resources://BuiltIn";
  for (const std::string& url : {downloaded, shipped}) {
    const std::filesystem::path local = Downloader().LocalFilenameForUrl(url);
    Files::Delete(local);
    // The inner folder makes sure that the one in the way is not empty when it has to be cleared.
    Files::CreateFolder(local / "inside");
  }
  EXPECT_EQ(Files::Read(Download(downloaded)), "body");
  // Asking for the local name is enough to write a shipped resource out again; no download is
  // started.
  EXPECT_EQ(Files::Read(Downloader().LocalFilenameForUrl(shipped)), "shipped");
}

TEST_F(FileDownloaderTest, ASectionProviderSwitchesOnlyToAFileThatParses) {
  Resources::Override("BuiltIn", "1");
  InitSectionConfigProvider<int> provider("section", "resources://BuiltIn");
  int updates = 0;
  provider.ConfigUpdated.Subscribe(WholeRun(), [&] { ++updates; });
  const auto startUp = [&] {
    SDK::GameServer().InitCallCompleted.Raise(
        ParseJson<InitCallResponse>(R"({"configs": {"section": {"url": "http://cdn.test/s.json"}}})"));
    RunSeconds(1.2);
    return *provider.Config();
  };
  // The file holds the text body, which is no JSON, so the provider stays with its built-in 1.
  EXPECT_EQ(startUp(), 1);
  answer.body = "2";
  EXPECT_EQ(startUp(), 2);
  // The same content again raises no further update, hence the single one counted below.
  EXPECT_EQ(startUp(), 2);
  EXPECT_EQ(updates, 1);

  Restart();
  // With no built-in source given, the 2 can only come from the file saved in the run before.
  EXPECT_EQ(*InitSectionConfigProvider<int>("section", "").Config(), 2);
  expectedFaults = 1;
}

// A large file is parsed on the file worker: the provider has it a frame after the one in which it was saved.
TEST_F(FileDownloaderTest, ASectionProviderParsesALargeFileOffTheFrame) {
  const std::string url = "http://cdn.test/l.json";
  InitSectionConfigProvider<std::vector<int>> provider("list", "");
  int updates = 0;
  provider.ConfigUpdated.Subscribe(WholeRun(), [&] { ++updates; });
  answer.body = "[" + Join(std::vector<std::string>(40000, "1"), ",") + "]";
  SDK::GameServer().InitCallCompleted.Raise(
      ParseJson<InitCallResponse>(fmt::format(R"({{"configs": {{"list": {{"url": "{}"}}}}}})", url)));
  const auto saved = FileDownloader::Instance().LocalFilenameForUrl(url);
  for (int frame = 0; frame < 200 && !Files::Exists(saved); ++frame) RunFrames();
  ASSERT_TRUE(Files::Exists(saved));
  // The file is already there, but its 40000 items have not reached the provider in this frame.
  EXPECT_EQ(updates, 0);
  RunFrames(2);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(provider.Config()->size(), 40000u);
}

}  // namespace
}  // namespace Corvane
