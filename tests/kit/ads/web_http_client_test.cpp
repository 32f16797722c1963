/*
 * Sends typed requests through the client to a fake host and checks the address, body and headers
 * that arrive, how answers map to results, and what reaches the log. The fixture's route records
 * each request and returns whatever "answer" holds at that moment, so a test sets "answer" before
 * sending. Sending completes over the following frames, which is why frames run before a result is
 * read.
 */
#include "kit/ads/http/web_http_client.h"

#include "engine/net/http.h"
#include "kit/core/logging.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Corvane::Ads::Http;

// The shape of a successful answer. The price is a number, so a body with "three" in its place
// cannot be read.
struct Answer {
  std::string seat;
  int price = 0;
  void Members(JsonMembers& m) { JSON_FIELDS(m, seat, price); }
};
struct Problem {
  std::string reason;
  void Members(JsonMembers& m) { JSON_FIELDS(m, reason); }
};
// The JSON name differs from the field's. This is the value that must reach the server and stay
// out of the log.
struct User {
  std::string Token;
  void Members(JsonMembers& m) { m("buyeruid", Token); }
};
struct BidRequest : RequestMessage {
  User user;
  int a = 1;
  // The space makes escaping visible: it stays as it is in a body and becomes "+" in a query.
  std::string b = "x y";
  void Members(JsonMembers& m) { JSON_FIELDS(m, a, b, user); }
};

class AdsHttpClient : public AppTest {
 protected:
  AdsHttpClient() {
    Corvane::Logging::LoggerFactory::Default().Settings.SetLevel(Corvane::Logging::LogLevel::Info);
    // The path "/x/" is there to show that it gets dropped: requests go to the host followed by
    // their own path.
    client.baseUri = "https://bids.test/x/";
    Engine::Http::Get().Route("bids.test", [this](const HttpRequest& request) {
      requests.push_back(request);
      return answer;
    });
  }

  // Three frames are enough for the answer of the fake host. A request still under way after them
  // is reported as a failure before its result is read.
  template <class T = Answer>
  ResponseMessage<T, Problem> Post(BidRequest request = {}, HttpMethod method = HttpMethod::Post) {
    auto sent = client.SendAsync<BidRequest, T, Problem>("/bks/auction", method, std::move(request));
    RunFrames(3);
    EXPECT_TRUE(sent.IsDone());
    return sent.Result();
  }

  WebHttpClient client;
  HttpResponse answer{.status = 200, .body = R"({"seat": "s", "price": 3})"};
  std::vector<HttpRequest> requests;
};

TEST_F(AdsHttpClient, APostGoesToThePathAloneWithItsBodyAndAGetCarriesItInTheQuery) {
  client.BearerTokenAuthorization = "secret";
  const auto posted = Post();
  EXPECT_TRUE(posted.IsSuccessful());
  EXPECT_EQ(posted.Data->price, 3);
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].url, "https://bids.test/bks/auction");
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(Json::Parse(requests[0].body)["b"].ToString(), "x y");
  EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].headers.at("Authorization"), "Bearer secret");

  // This overload takes the body as JSON text. Each member becomes a query parameter, and the path
  // works without its leading slash too.
  auto got = client.SendAsync<Answer, Problem>("bks/auction", HttpMethod::Get, R"({"a": 1, "b": "x y"})");
  RunFrames(3);
  EXPECT_TRUE(got.Result().IsSuccessful());
  EXPECT_EQ(requests[1].url, "https://bids.test/bks/auction?a=1&b=x+y");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_FALSE(requests[1].headers.contains("Content-Type"));
}

TEST_F(AdsHttpClient, OnlyAWhole200AnswerWithDataIsASuccess) {
  // A 204 with a readable body is Completed and has data, yet it is not a success, as that takes a
  // status of 200. The body of a 404 is read as a Problem, that of a 503 is not. A 200 whose body
  // cannot be read counts as Failed, the same as having no connection.
  const struct {
    int status;
    std::string body;
    StatusCode code;
    bool data, errorData;
  } cases[] = {
      {200, "", StatusCode::Completed, true, false},  // A blank body reads as {}.
      {204, R"({"price": 1})", StatusCode::Completed, true, false},
      {404, R"({"reason": "gone"})", StatusCode::ServerError, false, true},
      {503, R"({"reason": "busy"})", StatusCode::ServerError, false, false},
      {200, "<html>", StatusCode::Failed, false, false},
      {200, R"({"price": "three"})", StatusCode::Failed, false, false},
      {0, "", StatusCode::Failed, false, false},  // No connection.
  };
  for (const auto& [status, body, code, data, errorData] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", status, body));
    // Status 0 stands for a host that was not reached, and only then is an error text set.
    answer = {.status = status, .body = body, .error = status ? "" : std::string(HttpResponse::kUnreachable)};
    const auto result = Post();
    EXPECT_EQ(result.StatusCode, code);
    EXPECT_EQ(result.HttpStatusCode, status);
    EXPECT_EQ(result.Data.has_value(), data);
    EXPECT_EQ(result.ErrorData.has_value(), errorData);
    EXPECT_EQ(result.IsSuccessful(), status == 200 && data);
  }
  EXPECT_TRUE(Logged("Failed to deserialize response POST \"https://bids.test/bks/auction\" 200"));
  EXPECT_TRUE(Logged("ServerResponseDeserializationException"));
  expectedFaults = 2;  // The two bodies that cannot be read go to the engine's log as exceptions.
  EXPECT_TRUE(Logged("webRequest failed with error code: 0"));
}

TEST_F(AdsHttpClient, WithoutABaseAddressNothingIsSentOrLoggedAndTheBiddingTokenIsNeverLogged) {
  // Without a base there is no address to send to. The call still ends, as Failed, so the caller
  // is not left waiting.
  client.baseUri.reset();
  EXPECT_EQ(Post().StatusCode, StatusCode::Failed);
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(Logged("[CRVSDK][Http] Request"));

  client.baseUri = "https://bids.test";
  // The answer repeats the token, so the check below covers logged answers as well as logged
  // requests.
  answer.body = R"({"seat": "s", "buyeruid": "tok-123"})";
  BidRequest request;
  request.user.Token = "tok-123";
  Post(request);
  Post(request, HttpMethod::Get);
  // Index 0 is the first request of this part, as the attempt without a base never reached the
  // route. The token travels unchanged in the body and in the query, and only the log shows "***"
  // in its place.
  EXPECT_EQ(Json::Parse(requests[0].body)["user"]["buyeruid"].ToString(), "tok-123");
  EXPECT_THAT(requests[1].url, testing::HasSubstr("tok-123"));
  EXPECT_TRUE(Logged("[CRVSDK][Http] Request POST"));
  EXPECT_TRUE(Logged("[CRVSDK][Http] Request GET"));
  EXPECT_TRUE(Logged("***"));
  EXPECT_FALSE(Logged("tok-123"));
}

}  // namespace
}  // namespace Testing
