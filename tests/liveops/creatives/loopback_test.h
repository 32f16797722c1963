// Creatives' downloads over real HTTP on loopback, from the test server.
#pragma once

#include "tests/support/app_test.h"
#include "tests/support/test_server.h"

namespace Corvane::LiveOps {

struct LoopbackTest : Testing::AppTest {
  LoopbackTest() {
    Http::Get().useNetwork = true;
    Http::Get().waitPerFrame = 1.0 / 60;
  }

  // Answers with these bytes the addresses that contain `part`.
  void Serve(const std::string& part, std::string body, int times = Testing::TestServer::kAlways) {
    server.Tamper(
        part,
        [body = std::move(body)](HttpResponse& response) {
          response.status = 200;
          response.body = body;
          response.headers.erase("Content-Length");
        },
        times);
  }

  Testing::TestServer server;
};

}  // namespace Corvane::LiveOps
