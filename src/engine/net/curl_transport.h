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
  double sentAt = 0, movedAt = 0;
  std::size_t uploaded = 0, downloaded = 0, expected = 0;
  bool started = false, answered = false;
};

class CurlTransport {
 public:
  CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  ~CurlTransport();

  void Start(std::shared_ptr<HttpTransfer> transfer, const Uri& uri);
  // Moves what can be moved, after waiting up to that many seconds for something to happen.
  void Poll(double wait);

 private:
  struct Connection;

  void* multi_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace Engine
