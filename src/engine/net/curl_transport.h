// The part of Http that reaches the real network: the curl module, which alone speaks to libcurl and which Http opens
// the first time a request leaves the process. The module has none of the engine's code, so it uses only the inline
// parts of HttpTransfer. Nothing outside engine/net includes it.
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
  std::vector<std::string> headerLines;  // Of the last answer over the network, which Http reads into `response`.
  CompletionSource<HttpResponse> done;
  double sentAt = 0, measuredAt = 0;  // When the span began over which its speed is measured.
  std::size_t uploaded = 0, downloaded = 0, expected = 0, measuredBytes = 0;
  bool started = false, answered = false;
};

// The bytes of answers' bodies that one poll takes in, in all: a few milliseconds' work.
inline constexpr std::size_t kBodyTakenPerPoll = 512 << 10;

class CurlTransport {
 public:
  virtual ~CurlTransport() = default;

  struct LowSpeed {
    std::size_t bytesPerSecond;
    double seconds;
  };

  // To `url`, which is `uri` written out. Also holds it to the request's timeout and to that speed by the wall clock,
  // which in tests may run apart from the game's real time.
  virtual void Start(std::shared_ptr<HttpTransfer> transfer, const Uri& uri, const std::string& url,
                     LowSpeed lowSpeed) = 0;
  // Moves what can be moved, after waiting up to that many seconds for something to happen. Returns the seconds that
  // it waited.
  virtual double Poll(double wait) = 0;
};

// The module's entry point.
using OpenCurlTransport = CurlTransport*();
inline constexpr const char* kOpenCurlTransport = "QuendrixOpenCurlTransport";

}  // namespace Engine
