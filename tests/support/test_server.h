// The stand-in servers over real HTTP on a free loopback port, with whatever trouble a test asks for. Each kind of
// trouble applies to the next `times` requests whose address contains `part`.
//
//   TestServer server;
//   server.Fail("init", 500, 2);
//   options.server = server.Url();   // in a FlowTest; an AppTest calls server.Connect()
#pragma once

#include <condition_variable>
#include <mutex>

#include "backend/listener.h"
#include "backend/server.h"

namespace Testing {

using namespace Engine;

// The game server's start-up calls, install_init and init, but not the live-operations server's init.
inline constexpr std::string_view kStartUpCalls = "/api/v4/in";

class TestServer {
 public:
  static constexpr int kAlways = std::numeric_limits<int>::max();

  ~TestServer() { Let(); }

  std::string Url() const { return listener_.Url(); }
  // Points the running app's kit at this server.
  void Connect() const;

  void Tamper(std::string part, std::function<void(HttpResponse&)> change, int times = kAlways);
  // In seconds of the wall clock.
  void Delay(std::string part, double seconds, int times = kAlways);
  void Fail(std::string part, int status, int times = kAlways, std::string body = "");
  // As Fail, but in the server's place: the server never sees the request, so a call changes nothing there.
  void Refuse(std::string part, int status, int times = kAlways, std::string body = "");
  // The connection ends half-way through the body.
  void Cut(std::string part, int times = kAlways);
  // The body comes a byte at a time, so many seconds of the wall clock apart.
  void Drip(std::string part, double seconds, int times = kAlways);
  // Each answer to an address containing `part` waits, once made, until `Let` (or the server's end): a download held
  // for as long as a test needs, however slow the machine.
  void Hold(std::string part);
  void Let();
  void ExpireTokens();
  // Ends every trouble asked for so far.
  void Mend();
  // For its settings, the start-up response's sections and the rewards.
  void Edit(const std::function<void(Backend::Server&)>& change);

  std::vector<HttpRequest> Requests(std::string_view part = "");

 private:
  struct Trouble {
    std::string part;
    std::function<void(HttpResponse&)> change;
    int times;
    bool unseen = false;  // The server does not answer at all.
  };

  HttpResponse Answer(const HttpRequest& request);

  std::mutex mutex_;
  std::condition_variable let_;
  std::vector<std::string> held_;
  Backend::Server server_;
  std::vector<Trouble> troubles_;
  std::vector<HttpRequest> requests_;
  Backend::Listener listener_{0, [this](const HttpRequest& request) { return Answer(request); }};
};

}  // namespace Testing
