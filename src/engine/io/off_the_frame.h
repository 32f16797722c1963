// Work that takes longer than a frame and touches nothing that the main thread uses, such as decoding bytes already
// read: it runs on a thread of the lowest priority, one of those that stay for the run, and its result is taken at the
// start of a frame after the one that asked. Where the frames wait for the file worker
// (Files::WaitForResultsEachFrame), that frame waits for the work too, so that a run on a virtual clock repeats
// exactly.
#pragma once

#include "engine/core/task.h"

namespace Engine {

Task<std::optional<std::string>> OffTheFrame(std::function<std::optional<std::string>()> work);

// The real seconds that frames have spent waiting for such work, in all.
double WaitedOffTheFrame();

}  // namespace Engine
