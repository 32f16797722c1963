// Serves a request handler over real HTTP, on loopback only, from other threads. The handler is called by one of them
// at a time.
#pragma once

#include "engine/net/http.h"

namespace Backend {

// A response's `delay` is slept, and its body dripped when it asks for that. With a "Content-Length" above its body's
// size, the connection is cut after the body.
class Listener {
 public:
  // Port 0 takes a free one. Throws when the port cannot be had.
  Listener(int port, Engine::Http::Handler handler);
  ~Listener();

  // "http://127.0.0.1:8080"
  std::string Url() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Backend
