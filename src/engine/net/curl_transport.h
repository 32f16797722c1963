// The part of Http that reaches the real network, through libcurl. Nothing outside engine/net includes it.
#pragma once

#include "engine/net/http.h"
#include "engine/net/uri.h"

namespace Engine {

// One request on its way. A transport only fills in the answer; Http decides when it is delivered.
struct HttpTransfer {
  void Fail(std::string_view reason) {
    response = {.error = std::string(reason)};
    answered = true;
  }

  HttpRequest request;
  HttpResponse response;
  CompletionSource<HttpResponse> done;
  double sentAt = 0, measuredAt = 0;  // When the span began over which its speed is measured.
  std::size_t uploaded = 0, downloaded = 0, expected = 0, measuredBytes = 0;
  bool started = false, answered = false;
};

class CurlTransport {
 public:
  CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  ~CurlTransport();

  struct LowSpeed {
    std::size_t bytesPerSecond;
    double seconds;
  };

  // Also holds it to the request's timeout and to that speed by the wall clock, which in tests may run apart from
  // the game's real time.
  void Start(std::shared_ptr<HttpTransfer> transfer, const Uri& uri, LowSpeed lowSpeed);
  // Moves what can be moved, after waiting up to that many seconds for something to happen.
  void Poll(double wait);

 private:
  struct Connection;

  void* multi_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace Engine
