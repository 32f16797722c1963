#include "engine/io/off_the_frame.h"

#include <SDL_thread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <future>

#include "engine/core/wait.h"
#include "engine/io/files.h"

namespace Engine {
namespace {

double waited = 0;

bool IsReady(const std::future<std::optional<std::string>>& result) {
  return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

Task<std::optional<std::string>> OffTheFrame(std::function<std::optional<std::string>()> work) {
  std::future<std::optional<std::string>> result = std::async(std::launch::async, [work = std::move(work)] {
    setpriority(PRIO_PROCESS, gettid(), 19);  // The lowest priority, as the file worker's.
    // What SDL keeps for the thread, such as the message of a picture that did not decode, goes with it: SDL frees
    // that itself only on the threads that it starts.
    struct ThreadsOwn {
      ~ThreadsOwn() { SDL_TLSCleanup(); }
    } own;
    return work();
  });
  do co_await NextFrame();
  while (!Files::WaitsForResultsEachFrame() && !IsReady(result));
  if (!IsReady(result)) {
    const auto start = std::chrono::steady_clock::now();
    result.wait();
    waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  co_return result.get();
}

double WaitedOffTheFrame() { return waited; }

}  // namespace Engine
