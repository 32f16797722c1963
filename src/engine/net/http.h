// Web requests. None blocks and none throws: each ends, at the start of a later frame, with a response that tells a
// network error from a status. Only http(s) is fetched. A host may be routed to a handler in this process, which is how
// the embedded server and the tests answer.
//
//   HttpResponse response = co_await Http::Get().Send({.url = url, .timeout = 5}).Response();
#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/static_state.h"
#include "engine/core/strings.h"
#include "engine/core/task.h"

namespace Engine {

using HttpHeaders = std::map<std::string, std::string, LessIgnoreCase>;

// Enough for any configuration or answer of a service. A download of another kind asks for its own limit.
inline constexpr std::size_t kAnswerSizeLimit = 2 << 20;

struct HttpRequest {
  std::string url;
  std::string method = "GET";
  HttpHeaders headers;
  std::string body;
  double timeout = 0;  // Real seconds for the whole request; 0 for no limit.
  // Of the answer's body. What is larger fails before it is all in memory.
  std::size_t sizeLimit = kAnswerSizeLimit;
};

// A protocol error is an answer with a status of 400 or more; a connection error is no whole answer at all.
enum class HttpResult { Success, ConnectionError, ProtocolError };
ENUM_NAMES(HttpResult, Success, ConnectionError, ProtocolError)

struct HttpResponse {
  static constexpr std::string_view kAborted = "Request aborted", kTimedOut = "Request timeout",
                                    kUnreachable = "Cannot connect to destination host";

  int status = 0;  // 0 for a connection error.
  std::string body;
  HttpHeaders headers;
  std::string error;  // Empty exactly on success.
  double delay = 0;   // A handler sets this to have its answer take so many real seconds.
  double drip = 0;    // Over a real connection the body then goes a byte at a time, so many real seconds apart.

  HttpResult Result() const {
    return status == 0 ? HttpResult::ConnectionError : status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
  }
  bool Succeeded() const { return Result() == HttpResult::Success; }
};

struct HttpTransfer;
class CurlTransport;

// A request under way. Copies share it, and it runs on when they are all gone.
class HttpCall {
 public:
  explicit HttpCall(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

  Task<HttpResponse> Response() const;
  bool IsDone() const { return Response().IsDone(); }
  // From 0 to 1; it stays 0 until the end when the server does not say how much is coming.
  float Progress() const;
  std::size_t DownloadedBytes() const;
  // Ends it as a connection error before this returns, unless it is done.
  void Abort() const;

 private:
  std::shared_ptr<HttpTransfer> transfer_;
};

class Http : public StaticState<Http> {
 public:
  // An exception that leaves a handler is reported as a fault and answered with status 500.
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  Http();
  ~Http() override;

  HttpCall Send(HttpRequest request);
  // Requests for this host, on any port, go to the handler instead of the network. An empty handler ends that.
  void Route(std::string_view host, Handler handler);

  // Every request fails as a connection error, even to a routed host.
  bool offline = false;
  // When false only routed hosts answer, and nothing leaves the process.
  bool useNetwork = true;
  // How long a frame may wait for a real server, in seconds. For a virtual clock, which would otherwise outrun it.
  double waitPerFrame = 0;
  // The real seconds that frames have spent so waiting, in all: time in which a frame did no work.
  double waited = 0;
  // A request fails as a connection error when fewer than `lowSpeedLimit` bytes a second move, on average, over
  // `lowSpeedTime` real seconds: a server that drips its answer is as good as one that sends none.
  double lowSpeedTime = 30;
  std::size_t lowSpeedLimit = 256;

 private:
  void Poll();
  void Start(const std::shared_ptr<HttpTransfer>& transfer);
  bool IsTooSlow(HttpTransfer& transfer, double now) const;

  std::map<std::string, Handler> routes_;
  std::vector<std::shared_ptr<HttpTransfer>> transfers_;
  std::unique_ptr<CurlTransport> network_;  // Made on first use.
};

}  // namespace Engine
