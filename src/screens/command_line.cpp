#include "screens/command_line.h"

#include <malloc.h>

#include <CLI/CLI.hpp>

#include "engine/net/uri.h"

namespace Kestrel {
namespace {

std::string CheckServer(const std::string& address) {
  const auto uri = Uri::Parse(address);
  return uri && uri->IsHttp() ? "" : "give an address such as http://127.0.0.1:8080";
}

void AddSharedOptions(CLI::App& cli, GameOptions& options) {
  cli.set_version_flag("--version", "Quendrix " QUENDRIX_VERSION);
  cli.add_option("--data-dir", options.dataDirectory,
                 "Keep saves, caches and the log here, not in $XDG_DATA_HOME/quendrix")
      ->option_text("DIR");
  auto* server = cli.add_option("--server", options.server, "Talk to this server in place of the embedded one")
                     ->check(CheckServer)
                     ->option_text("URL");
  cli.add_flag("--offline", options.offline, "Fail every request as a network error");
  cli.add_option("--remote-config", options.remoteConfig,
                 "Apply this JSON merge patch to the embedded server's remote configuration")
      ->check(CLI::ExistingFile)
      ->excludes(server)
      ->option_text("FILE");
}

void AddDriverOptions(CLI::App& cli, GameOptions& options) {
  cli.add_option("--seed", options.seed, "Seed all randomness")->option_text("N");
  const auto setClock = [&options](const std::string& text) {
    options.clock = DateTime::Parse(text);
    if (!options.clock) throw CLI::ValidationError("--clock", "give a time such as 2026-03-04T12:00:00");
  };
  cli.add_option_function<std::string>("--clock", setClock, "Start the virtual clock here, not at the present")
      ->option_text("2026-03-04T12:00:00");
}

// Pictures of megabytes are decoded and let go all the time. By default the allocator raises the size from which a
// block gets a mapping of its own to that of the largest block freed, and then keeps later ones of that size in its
// heap, which it cannot hand back while anything lies above them; at a fixed size every large block is returned.
constexpr int kOwnMappingFrom = 256 << 10;

}  // namespace

int RunProgram(Program program, int argc, const char* const* argv, const std::function<void(const GameOptions&)>& run) {
  const bool isDriver = program == Program::Driver;
  CLI::App cli(isDriver ? "Quendrix without a window. Reads a command on each line and answers in JSON; try \"help\"."
                        : "Quendrix, a block-placement puzzle.",
               isDriver ? "quendrix-drive" : "quendrix");
  GameOptions options;
  AddSharedOptions(cli, options);
  if (isDriver) AddDriverOptions(cli, options);

  try {
    cli.parse(argc, argv);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    run(options);
    return 0;
  } catch (const CLI::Success& helpOrVersion) {
    return cli.exit(helpOrVersion);
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "{0}: {1}. See {0} --help.\n", cli.get_name(), error.what());
    return 2;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", cli.get_name(), error.what());
    return 1;
  }
}

}  // namespace Kestrel
