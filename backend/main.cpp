#include <CLI/CLI.hpp>
#include <csignal>

#include "backend/listener.h"
#include "backend/recorder.h"
#include "backend/server.h"

int main(int argc, char** argv) try {
  CLI::App cli("Quendrix's stand-in servers, on loopback. Start the game with --server and the address printed.",
               "quendrix-backend");
  int port = 8080;
  cli.add_option("--port", port, "Listen here, not on 8080; 0 takes a free port")
      ->check(CLI::Range(0, 65535))
      ->option_text("N");
  std::string record;
  cli.add_option("--record", record, "Append each request that is accepted to this file, as a line of JSON")
      ->option_text("FILE");
  CLI11_PARSE(cli, argc, argv);

  // Blocked before the threads start, so that only the wait below receives them.
  sigset_t endings;
  sigemptyset(&endings);
  for (const int ending : {SIGINT, SIGTERM}) sigaddset(&endings, ending);
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);

  // Declared before the listener, whose handler refers to both this and the recorder, so that they
  // are destroyed after it.
  Backend::Server server;
  std::optional<Backend::Recorder> recorder;
  if (!record.empty()) recorder.emplace(record);
  const Backend::Listener listener(port, [&](const Engine::HttpRequest& request) {
    Engine::HttpResponse response = server.Answer(request);
    if (recorder && response.status < 400) recorder->Add(request);
    return response;
  });
  fmt::print("{}\n", listener.Url());
  // Into a pipe, stdout is buffered in full, and a reader would wait for the address until exit.
  std::fflush(stdout);
  int received = 0;
  // Zero once a signal is taken, so a stop by Ctrl+C exits as a success.
  return sigwait(&endings, &received);
} catch (const std::exception& error) {
  fmt::print(stderr, "quendrix-backend: {}\n", error.what());
  return 1;
}
