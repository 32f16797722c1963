/*
 * Presses the buttons of the downloads bench and checks what its rows, status line and log then
 * show. Requests to the embedded host go through one route, which records them and takes the
 * answer from a local server object, so a test can look at what was sent as well as at what came
 * back. Rows are read through the bench's current list, in the order the downloads were asked for.
 * A press adds its row at once, but an answer shows only after frames have run.
 */
#include "tools/debug/download_bench.h"

#include "backend/server.h"
#include "engine/net/http.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/debug_benches.h"
#include "tests/support/app_test.h"
#include "tools/debug/test_benches.h"

namespace Kestrel {
namespace {

using Row = DownloadOrchestratorListItemCtrlTests;

class DownloadBench : public Testing::AppTest {
 protected:
  DownloadBench() {
    RegisterDebugScreens();
    // The large file takes a while, so that it is still running when asked for again.
    Http::Get().Route(Backend::kEmbeddedHost, [this](const HttpRequest& request) {
      // Recorded before the server answers, so a request that is refused is kept too.
      requests.push_back(request);
      HttpResponse response = server.Answer(request);
      // A delay of 2 outlasts the two or three frames the tests run first and is over within their
      // later RunSeconds(3).
      if (request.url.ends_with("/10-mb")) response.delay = 2;
      return response;
    });
    bench = Handle(OpenDebugBench(DebugBench::Downloads)->Find<DownloadOrchestratorCtrlTests>());
    RunFrames();
  }

  std::vector<Handle<Row>> Rows() const {
    std::vector<Handle<Row>> rows;
    for (const Handle<Node>& row : bench->currentList) rows.push_back(row->Find<Row>(Search::IncludeInactive));
    return rows;
  }
  static bool ClearShown(const Row& row) { return row.btnClear->GetNode().IsActiveSelf(); }

  Backend::Server server;
  std::vector<HttpRequest> requests;
  Handle<DownloadOrchestratorCtrlTests> bench;
};

TEST_F(DownloadBench, ARowFollowsItsDownloadAndADuplicateGetsNone) {
  bench->btnDownload10mb->OnClicked.Raise();
  bench->btnDownload10mb->OnClicked.Raise();
  RunFrames(2);
  // Two presses without a frame between them leave one row: the second asks for a file that is
  // still being fetched.
  ASSERT_EQ(Rows().size(), 1);
  const Row& large = *Rows()[0];
  EXPECT_EQ(large.txtUrl->text, bench->file10Mb);
  EXPECT_THAT(large.txtProgress->text, testing::HasSubstr("State: Requesting"));
  EXPECT_EQ(large.img->color, Row::Requesting);
  EXPECT_EQ(bench->txtStatus->text, "Queue: 0, Active: 1");

  bench->btnDownload1kb->OnClicked.Raise();
  bench->btnDownload100x1mb->OnClicked.Raise();
  // The 100x1mb button adds a single row, not a hundred: 1 + 1 + 1 = 3.
  EXPECT_EQ(Rows().size(), 3);
  RunSeconds(3);
  for (const Handle<Row>& row : Rows()) {
    EXPECT_THAT(row->txtProgress->text, testing::HasSubstr("State: Success, Progress: 1"));
    EXPECT_EQ(row->img->color, Row::Succeeded);
    EXPECT_FALSE(ClearShown(*row));
  }
  EXPECT_EQ(bench->txtStatus->text, "Queue: 0, Active: 0");

  bench->btnClearList->OnClicked.Raise();
  RunFrames();
  EXPECT_TRUE(bench->currentList.empty());
  // Checked apart from the list, since dropping the handles alone would leave the row nodes in the
  // container.
  EXPECT_EQ(bench->downloadsListContainer->ChildCount(), 0);
}

TEST_F(DownloadBench, ARefusedOrCancelledDownloadTurnsRedWithoutItsCancel) {
  bench->btnDownload500mb->OnClicked.Raise();
  bench->btnDownload10mb->OnClicked.Raise();
  RunFrames(3);
  // Rows keep the order of the presses: the 500 MB request has failed within three frames, while
  // the 10 MB one still waits out its delay and can be cancelled.
  const Row &refused = *Rows()[0], &cancelled = *Rows()[1];
  EXPECT_THAT(refused.txtProgress->text, testing::StartsWith("Failed. Error: "));
  EXPECT_EQ(refused.img->color, Row::Failed);
  EXPECT_FALSE(ClearShown(refused));

  ASSERT_TRUE(ClearShown(cancelled));
  cancelled.btnClear->OnClicked.Raise();
  EXPECT_THAT(cancelled.txtProgress->text, testing::HasSubstr("State: Cancelled"));
  EXPECT_EQ(cancelled.img->color, Row::Failed);
  EXPECT_FALSE(ClearShown(cancelled));
  // Runs past the delay of the cancelled download, so that a late answer would show if it could
  // still turn the row into a success.
  RunSeconds(3);
  EXPECT_EQ(bench->txtStatus->text, "Queue: 0, Active: 0");
  EXPECT_THAT(cancelled.txtProgress->text, testing::HasSubstr("State: Cancelled"));
}

TEST_F(DownloadBench, TheManifestArrivesAndASecondFailingRequestIsRefused) {
  bench->btnDownloadJson->OnClicked.Raise();
  RunFrames(3);
  EXPECT_TRUE(Logged("JSON Data: {"));

  bench->btnDownloadJsonFail->OnClicked.Raise();
  // No frame has run since the first press, so that request is still pending and this one collides
  // with it.
  bench->btnDownloadJsonFail->OnClicked.Raise();
  EXPECT_TRUE(Logged("error: request already exists"));
  // One row for the manifest and one for the first failing request; the refused one adds none.
  EXPECT_EQ(Rows().size(), 2);
  RunFrames(3);
  EXPECT_THAT(Rows()[1]->txtProgress->text, testing::StartsWith("Failed. Error: "));
  // The pending request's own failure is still logged after the refusal.
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.find("error: ") != line.npos; }), 2);
}

TEST_F(DownloadBench, TheInstallCallIsAJsonPostAndItsTokenStaysOutOfTheLog) {
  bench->btnCrvSdkInstallInit->OnClicked.Raise();
  RunFrames(3);
  ASSERT_EQ(requests.size(), 1);
  const HttpRequest& sent = requests[0];
  EXPECT_EQ(sent.url, "http://server.quendrix.invalid/api/v4/install_init");
  EXPECT_EQ(sent.method, "POST");
  const Json body = Json::Parse(sent.body);
  EXPECT_EQ(body["app_id"], Json(28));
  EXPECT_EQ(body["install_id"], Json(bench->settings.installId));
  EXPECT_EQ(body["utc_offset"], Json("00:00:00"));
  EXPECT_EQ(body["screen"]["width"], Json(1080));

  // Asking the server directly bypasses the route, so this second answer adds nothing to the
  // recorded requests.
  const std::string token = Json::Parse(server.Answer(sent).body)["token"].ToString();
  // With an empty token the check that the log lacks it would prove nothing.
  ASSERT_FALSE(token.empty());
  EXPECT_TRUE(Logged("OnInstallInitCompleted -> "));
  EXPECT_FALSE(Logged(token));
  EXPECT_EQ(Rows()[0]->img->color, Row::Succeeded);
}

}  // namespace
}  // namespace Kestrel
