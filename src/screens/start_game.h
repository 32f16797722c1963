// The one way into the game, for the window, the driver and the tests alike.
#pragma once

#include "engine/core/date_time.h"
#include "prelude.h"

namespace Kestrel {

struct GameOptions {
  std::filesystem::path dataDirectory;  // Empty for the user's own.
  std::string server;                   // Empty for the embedded one.
  bool offline = false;
  std::filesystem::path remoteConfig;  // A JSON merge patch on the embedded server's remote configuration.

  // For runs that repeat. With a clock, time passes only as frames do, and the local zone is UTC.
  std::optional<std::uint64_t> seed;
  std::optional<DateTime> clock;
};

// Prepares a new App, whose first frame then shows the splash. When the options or the surroundings will not do it
// throws, with one line that says what to do.
void StartGame(const GameOptions& options);

// The merge patch in the file that `--remote-config` names, an empty one for no file. Throws when the file holds no
// JSON object, with one line that says what to mend.
Json ReadRemoteConfigPatch(const std::filesystem::path& file);

// Points the kit's settings, in every environment, at a real server. Call it before the kit starts.
void UseServer(const std::string& url);

}  // namespace Kestrel
