/*
 * Requests are tested in two ways: RoutedHttp answers them from a handler inside the process, and
 * RealHttp from a loopback socket. In both, a call makes progress only while the app runs frames,
 * so the helpers alternate between running frames and checking a condition. The tests separate an
 * answer with a bad status from no proper answer at all, and cover time limits, aborting and size
 * limits. A few checks of Uri and of URL encoding come first.
 */
#include "engine/net/http.h"

#include <netinet/in.h>
#include <unistd.h>

#include <thread>

#include "engine/net/uri.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::HasSubstr;

TEST(Uris, AreTakenApartAndPutTogether) {
  // Outer spaces are dropped, scheme and host become lower case and the space in the path is
  // escaped, while the query is kept as it was.
  const Uri uri = Uri::Parse(" HTTPS://me:pw@Host.example:8080/a b/c?x=1+%26&y#top ").value();
  EXPECT_EQ(uri.host, "host.example");
  EXPECT_EQ(uri.ToString(), "https://me:pw@host.example:8080/a%20b/c?x=1+%26&y#top");
  EXPECT_EQ(Uri::Parse("http://[::1]?a=/b").value().ToString(), "http://[::1]/?a=/b");
  // Among the refused are ports outside 0 to 65535 and a line break, which could otherwise end the
  // request line early.
  for (const char* bad : {"", "/path", "http://", "http://a b/", "http://a:99999", "http://a:-1", "http://a/\r\nb"})
    EXPECT_FALSE(Uri::Parse(bad)) << bad;
  EXPECT_EQ(UrlEncode("é &+"), "%C3%A9+%26%2B");
  // A percent sign without two hex digits after it is left as it stands.
  EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
}

struct RoutedHttp : AppTest {
  RoutedHttp() {
    // The handler returns whatever answer holds when it runs, so a test sets answer before it
    // calls Fetch. The count shows which requests got this far.
    Http::Get().Route("game.invalid", [this](const HttpRequest&) {
      ++handled;
      return answer;
    });
  }
  HttpResponse Fetch(HttpRequest request) {
    const HttpCall call = Http::Get().Send(std::move(request));
    // Even a request that is refused outright must not be done when Send returns; callers can rely
    // on the result coming in a later frame.
    EXPECT_FALSE(call.IsDone());
    while (!call.IsDone()) RunFrames();
    return call.Response().Result();
  }

  const std::string url = "https://game.invalid/api";
  HttpResponse answer{.status = 200, .body = "hello"};
  int handled = 0;
};

TEST_F(RoutedHttp, TellsNetworkErrorsFromStatuses) {
  EXPECT_EQ(Fetch({.url = url}).body, "hello");
  answer.status = 404;
  EXPECT_EQ(Fetch({.url = url}).Result(), HttpResult::ProtocolError);
  // A scheme other than HTTP, a host without a route and a header value with a line break all fail
  // before any handler runs.
  for (const HttpRequest& request : {HttpRequest{.url = "file://game.invalid/etc/passwd"},
                                     {.url = "https://elsewhere.example"},
                                     {.url = url, .headers = {{"A", "b\r\nC: d"}}}})
    EXPECT_EQ(Fetch(request).Result(), HttpResult::ConnectionError) << request.url;
  Http::Get().offline = true;
  EXPECT_EQ(Fetch({.url = url}).Result(), HttpResult::ConnectionError);
  // Only the first two requests, with 200 and 404, reached the handler; the refused and the
  // offline ones did not.
  EXPECT_EQ(handled, 2);
}

TEST_F(RoutedHttp, ASlowAnswerArrivesTimesOutOrIsAborted) {
  answer.delay = 2;
  // The answer takes 2 seconds, so a limit of 3 lets it through and a limit of 1 does not.
  EXPECT_TRUE(Fetch({.url = url, .timeout = 3}).Succeeded());
  EXPECT_EQ(Fetch({.url = url, .timeout = 1}).error, HttpResponse::kTimedOut);
  Http::Get().lowSpeedTime = 1;
  EXPECT_EQ(Fetch({.url = url}).error, HttpResponse::kTimedOut);
  // Raised again so that the last call can end only by being aborted.
  Http::Get().lowSpeedTime = 30;
  const HttpCall call = Http::Get().Send({.url = url});
  call.Abort();
  // Runs past the 2 seconds of delay, so that a late answer would have had time to replace the
  // aborted result.
  RunSeconds(3);
  EXPECT_EQ(call.Response().Result().error, HttpResponse::kAborted);
  // The three fetches were handled, two of them timing out, but the call aborted before the next
  // frame was not.
  EXPECT_EQ(handled, 3);
}

// The test plays the server by hand, on a loopback socket between frames.
struct RealHttp : AppTest {
  RealHttp() {
    // The port is left at 0, so the system picks a free one, and getsockname then reads it back
    // for the url.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    listen(listener, 4);
    url = fmt::format("http://127.0.0.1:{}/path", ntohs(address.sin_port));
    Http::Get().useNetwork = true;
    Http::Get().waitPerFrame = 0.005;
  }
  ~RealHttp() override {
    close(peer);
    close(listener);
  }

  void RunUntil(std::function<bool()> condition) {
    // The limit turns a hang into a failure. ASSERT_LT leaves only this function, so the caller
    // goes on even when the condition never came true.
    for (int frames = 0; !condition(); RunFrames()) ASSERT_LT(++frames, 2000);
  }
  // Returns once the request has been read in full and the reply sent, with the call still open,
  // so that a test can go on sending through peer or cut the connection.
  HttpCall Serve(HttpRequest request, std::string_view reply) {
    request.url = url;
    const HttpCall call = Http::Get().Send(request);
    close(peer);
    // The listener does not block, so accept gives -1 until the client has connected during one of
    // the frames.
    RunUntil([&] { return (peer = accept(listener, nullptr, nullptr)) >= 0; });
    received.clear();
    RunUntil([&] {
      char buffer[1024];
      // With nothing to read recv gives -1, which counts as 0 characters here.
      received.append(buffer, std::max<ssize_t>(0, recv(peer, buffer, sizeof buffer, MSG_DONTWAIT)));
      // The request is complete when the blank line is followed by the whole body. This is why
      // request was copied into Send and not moved.
      return received.ends_with("\r\n\r\n" + request.body);
    });
    // MSG_NOSIGNAL makes a connection the client has closed an error instead of a signal that
    // would end the test program.
    send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
    return call;
  }
  HttpResponse Finish(const HttpCall& call) {
    RunUntil([&] { return call.IsDone(); });
    // A finished call keeps its response; one that ran out of frames is ended here.
    call.Abort();
    return call.Response().Result();
  }

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  int peer = -1;
  std::string url, received;
};

TEST_F(RealHttp, CarriesTheRequestAndTheAnswer) {
  const HttpResponse response = Finish(Serve({.method = "PUT", .headers = {{"Signature", "abc"}}, .body = "{}"},
                                             "HTTP/1.1 409 Conflict\r\nETag: 7\r\nContent-Length: 2\r\n\r\nno"));
  EXPECT_THAT(received, testing::AllOf(testing::StartsWith("PUT /path "), HasSubstr("Signature: abc\r\n")));
  EXPECT_EQ(response.status, 409);
  EXPECT_EQ(response.body, "no");
  // The header was sent as ETag and is found in lower case.
  EXPECT_EQ(response.headers.at("etag"), "7");
}

TEST_F(RealHttp, CountsTheTimeThatFramesSpendWaitingForTheServer) {
  const HttpCall held = Serve({}, "");  // Read, and never answered.
  Http::Get().waitPerFrame = 0.05;
  const double before = Http::Get().waited;
  const auto start = std::chrono::steady_clock::now();
  RunFrames(10);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double waited = Http::Get().waited - before;
  // Ten frames may wait up to 0.05 seconds each, 0.5 in all, so 0.2 leaves room for waits that end
  // early.
  EXPECT_GT(waited, 0.2);
  EXPECT_GT(waited, took.count() / 2) << "the frames' time was mostly waiting";
  EXPECT_LE(waited, took.count());
  held.Abort();
}

// However fast the server sends, one frame takes in only so much of a large body.
TEST_F(RealHttp, ALargeBodyArrivesOverSeveralFrames) {
  std::string body(8 << 20, 0);
  // The bytes vary so that a piece lost or out of place would show in the final comparison.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 / 5);
  const HttpCall call =
      Serve({.sizeLimit = body.size()}, fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", body.size()));
  // Sending blocks once the socket's buffers are full, and only running frames empties them, so it
  // needs a thread of its own.
  std::thread server([&] { send(peer, body.data(), body.size(), MSG_NOSIGNAL); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // For the socket's buffers to fill.
  int frames = 0;
  std::size_t most = 0;
  for (std::size_t before = 0; !call.IsDone() && frames < 2000; ++frames, before = call.DownloadedBytes()) {
    RunFrames();
    most = std::max(most, call.DownloadedBytes() - before);
  }
  // Frees the thread if it is still blocked in send because the call ended early; otherwise join
  // could wait for ever.
  shutdown(peer, SHUT_RDWR);
  server.join();
  EXPECT_LE(most, std::size_t{1} << 20) << "in one frame";
  // 8 MiB at no more than 1 MiB a frame takes at least 8 frames.
  EXPECT_GE(frames, 8);
  const HttpResponse response = call.Response().Result();
  EXPECT_TRUE(response.Succeeded()) << response.error;
  EXPECT_TRUE(response.body == body) << response.body.size();
}

TEST_F(RealHttp, HalfAnAnswerIsNeverASuccess) {
  const char* half = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nhalf";
  const HttpCall cut = Serve({}, half);
  // 4 of the 8 promised bytes make 0.5. Waiting for them ensures that the connection is cut in the
  // middle of the body.
  RunUntil([&] { return cut.Progress() == 0.5f; });
  shutdown(peer, SHUT_RDWR);
  EXPECT_EQ(Finish(cut).Result(), HttpResult::ConnectionError);

  const HttpCall stalled = Serve({}, half);
  RunUntil([&] { return stalled.DownloadedBytes() == 4; });
  app->Sleep(31);
  EXPECT_EQ(Finish(stalled).error, HttpResponse::kTimedOut);

  // A byte a second is too slow, however long it goes on.
  const HttpCall dripping = Serve({}, "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n");
  // At most 31 of the 99 bytes are sent, so the call cannot end by completing.
  for (int second = 0; second < 31 && !dripping.IsDone(); ++second) {
    send(peer, "x", 1, MSG_NOSIGNAL);
    RunUntil(
        [&, bytes = dripping.DownloadedBytes()] { return dripping.IsDone() || dripping.DownloadedBytes() > bytes; });
    app->Sleep(1);
  }
  EXPECT_EQ(Finish(dripping).error, HttpResponse::kTimedOut);

  EXPECT_THAT(Finish(Serve({.sizeLimit = 3}, half)).error, HasSubstr("too large"));
  // A redirect must not lead from the network to a local file.
  const char* toFile = "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n";
  EXPECT_EQ(Finish(Serve({}, toFile)).Result(), HttpResult::ConnectionError);
}

}  // namespace
}  // namespace Testing
