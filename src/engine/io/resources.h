// What is shipped with the game: the read-only `assets` folder beside the executable, wherever that is run from.
#pragma once

#include "engine/core/std.h"

namespace Engine::Resources {

// Where a shipped file is, such as "sound/drop.ogg". It need not exist.
std::filesystem::path Path(std::string_view relative = "");

// A text resource by name: "OfflineData/Classic" is `data/OfflineData/Classic.json`, or else `.txt`. Nothing when
// there is none, or when the name tries to leave the folder.
std::optional<std::string> Text(std::string_view name);

// For tests: until the App ends the resource has this text, or is missing.
void Override(std::string name, std::optional<std::string> text);

}  // namespace Engine::Resources
