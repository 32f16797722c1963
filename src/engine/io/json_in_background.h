// JSON parsed away from the frames, for texts that take longer than a frame to parse: a server's large answer or a
// large downloaded file.
#pragma once

#include "engine/core/task.h"
#include "engine/json/parsed_ahead.h"

namespace Engine {

// Texts of at least this size are parsed on the file worker.
inline constexpr std::size_t kParsedInBackgroundFrom = 64 << 10;

// The text's parse: done at once for a smaller text, and otherwise on the file worker, after every file operation
// called before it.
Task<JsonParsedAhead::Outcome> ParseOffTheFrame(std::shared_ptr<const std::string> text);

}  // namespace Engine
