// JSON parsed away from the frames, for texts that take longer than a frame to parse: a server's large answer or a
// large downloaded file.
#pragma once

#include "engine/core/task.h"
#include "engine/json/parsed_ahead.h"

namespace Engine {

// Texts of at least this size are parsed on the parse thread.
inline constexpr std::size_t kParsedInBackgroundFrom = 64 << 10;

// The text's parse: done at once for a smaller text, and otherwise on a thread of its own at the lowest priority, one
// text at a time in call order, each finishing at the start of a frame after the one that called for it. The next text
// is started only once a frame has taken the one before, so that a burst of large answers holds a single tree beyond
// those its readers keep. The thread lets go of the text as soon as it is parsed, and frees the tree once its last
// holder lets go of it. Where the frames wait for the file worker (Files::WaitForResultsEachFrame), they wait for the
// parse too, so that a run on a virtual clock repeats exactly.
Task<JsonParse> ParseOffTheFrame(std::shared_ptr<const std::string> text);

// The real seconds that frames have spent waiting for a parse, in all.
double WaitedForParses();

}  // namespace Engine
