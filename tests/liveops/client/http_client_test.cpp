/*
 * Sends requests through the web client to routes registered on Http and checks how address,
 * status and body turn into a ResponseMessage. The client joins base and path, writes the request
 * as JSON and reads the answer into data or error data, while the tests step frames until the task
 * is done. One test compares the timing of a large and a small answer; the other walks a table of
 * answers. The checks after the table depend on its last route and on the requests it recorded,
 * and going offline comes after them because it ends normal answers.
 */
#include "liveops/client/http_client.h"

#include "engine/net/http.h"
#include "liveops/client/protocol.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

struct LiveOpsTransportTest : Testing::AppTest {
  // Builds a new client for each base address and steps frames until the answer is there, so the
  // caller gets a plain result.
  ResponseMessage<EventsCurrentResponse, ConsumeErrorResponse> Send(const std::string& base, HttpMethod method) {
    auto client = std::make_shared<WebHttpClient>(logger, base);
    const auto sent = client->SendAsync<EventsCurrentResponse, ConsumeErrorResponse>("/api/v3/init", method,
                                                                                     BaseLiveOpsRequest{"app", "i"});
    while (!sent.IsDone()) RunFrames();
    return sent.Result();
  }

  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::vector<HttpRequest> requests;
};

// A large answer is parsed off the frame that receives it: one sent beside a small one is read a frame later.
TEST_F(LiveOpsTransportTest, ALargeAnswerIsParsedOffTheFrame) {
  // Forty thousand zeros and the commas between them make about 80,000 characters. They sit under
  // a key beside "events", and the answer must still be read to data.
  const std::string large = R"({"events":[],"pad":[)" + Join(std::vector<std::string>(40000, "0"), ",") + "]}";
  for (const auto& [host, body] : {std::pair{"large.invalid", large}, {"small.invalid", R"({"events":[]})"}})
    Http::Get().Route(host, [body](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
  const auto send = [&](const std::shared_ptr<WebHttpClient>& client) {
    return client->SendAsync<EventsCurrentResponse, ConsumeErrorResponse>("/api/v3/init", HttpMethod::Post,
                                                                          BaseLiveOpsRequest{"app", "i"});
  };
  const auto toLarge = std::make_shared<WebHttpClient>(logger, "http://large.invalid"),
             toSmall = std::make_shared<WebHttpClient>(logger, "http://small.invalid");
  // The large one is sent first. If its body were parsed within the receiving frame, it would not
  // be the later of the two.
  const auto largeSent = send(toLarge), smallSent = send(toSmall);
  // The limit of 100 frames lets a request that never ends fail at the assertion instead of
  // hanging the test.
  for (int frame = 0; frame < 100 && !smallSent.IsDone(); ++frame) RunFrames();
  ASSERT_TRUE(smallSent.IsDone());
  EXPECT_FALSE(largeSent.IsDone());
  RunFrames();
  ASSERT_TRUE(largeSent.IsDone());
  EXPECT_EQ(largeSent.Result().StatusCode, StatusCode::Completed);
  EXPECT_TRUE(largeSent.Result().Data);
}

TEST_F(LiveOpsTransportTest, OnlyA2xxAnswerReadToDataSucceeds) {
  // Completed means that an answer was received and dealt with, not that it succeeded: the 404 and
  // the 503 are Completed too. Failed is left for a 200 whose body cannot be read. An unreadable
  // error page, as with the 503, gives neither error data nor the log line, while a readable one,
  // as with the 404, fills ErrorData.
  const struct {
    int status;
    const char* body;
    StatusCode outcome;
    bool data, errorData, readFailure;
  } cases[] = {
      {200, R"({"events":[]})", StatusCode::Completed, true, false, false},
      {200, "null", StatusCode::Completed, false, false, false},
      {200, "", StatusCode::Completed, false, false, false},
      {204, "", StatusCode::Completed, false, false, false},
      {302, R"({"events":null})", StatusCode::Completed, true, false, false},
      {404, R"({"message":"gone","code":2020})", StatusCode::Completed, false, true, false},
      {503, "<html>busy</html>", StatusCode::Completed, false, false, false},
      {200, "<html>not json</html>", StatusCode::Failed, false, false, true},
      {200, R"({"events":[{"event_id":"seven"}]})", StatusCode::Failed, false, false, true},
  };
  for (const auto& [status, body, outcome, data, errorData, readFailure] : cases) {
    // The captured status and body refer to the entries of the table, which outlives the loop, so
    // the last route can still answer the GET further down.
    Http::Get().Route("live.invalid", [&](const HttpRequest& request) {
      requests.push_back(request);
      return HttpResponse{.status = status, .body = body};
    });
    // Without this the last row could pass on the failure line logged by the row before it.
    log.clear();
    const auto response = Send("http://live.invalid/", HttpMethod::Post);
    EXPECT_EQ(response.StatusCode, outcome) << status << body;
    EXPECT_EQ(response.HttpStatusCode, status) << body;
    EXPECT_EQ(response.Data.has_value(), data) << status << body;
    EXPECT_EQ(response.ErrorData.has_value(), errorData) << status << body;
    // Data alone is not success: the 302 row is read to data and still does not count. Neither
    // does a 200 without data, such as "null" or an empty body.
    EXPECT_EQ(response.IsSuccessful(), status == 200 && data) << status << body;
    EXPECT_EQ(Logged("[CRVLiveOps][Http] Failed to deserialize response"), readFailure) << status << body;
  }
  // The last request of the table, sent with a slash at the end of the base address.
  EXPECT_EQ(requests.back().url, "http://live.invalid/api/v3/init");
  EXPECT_EQ(requests.back().headers.at("Content-Type"), "application/json");
  EXPECT_EQ(requests.back().body, R"({"app_id":"app","install_id":"i"})");

  // One slash before the path, with or without one at the end of the base; a GET sends no body.
  Send("http://live.invalid", HttpMethod::Get);
  EXPECT_EQ(requests.back().url, "http://live.invalid/api/v3/init");
  EXPECT_TRUE(requests.back().body.empty());
  EXPECT_FALSE(requests.back().headers.contains("Content-Type"));
  EXPECT_TRUE(Logged(R"([CRVLiveOps][Http] Request GET "http://live.invalid/api/v3/init")"));

  Http::Get().offline = true;
  const auto offline = Send("http://live.invalid", HttpMethod::Post);
  EXPECT_EQ(offline.StatusCode, StatusCode::Failed);
  // No answer arrived, so there is no HTTP status, and the same 0 appears in the log line.
  EXPECT_EQ(offline.HttpStatusCode, 0);
  EXPECT_TRUE(Logged("webRequest failed with error code: 0"));
  // Without a base address nothing is sent.
  const auto nowhere = Send("", HttpMethod::Post);
  EXPECT_EQ(nowhere.StatusCode, StatusCode::Failed);
}

}  // namespace
}  // namespace Corvane::LiveOps
