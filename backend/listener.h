// Serves a request handler over real HTTP, on loopback only, from other threads. The handler is called by one of them
// at a time.
#pragma once

#include "engine/net/http.h"

namespace Backend {

// A response's `delay` is slept, and its body dripped when it asks for that. With a "Content-Length" above its body's
// size, the connection is cut after the body.
class Listener {
 public:
  // SelfSigned speaks https with a certificate that nobody vouches for, which a client must refuse.
  enum class Security { Plain, SelfSigned };

  // Port 0 takes a free one. Throws when the port cannot be had.
  Listener(int port, Engine::Http::Handler handler, Security security = Security::Plain);
  ~Listener();

  // "http://127.0.0.1:8080", or https.
  std::string Url() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Backend
