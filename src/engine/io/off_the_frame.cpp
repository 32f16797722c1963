#include "engine/io/off_the_frame.h"

#include <SDL_thread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/static_state.h"
#include "engine/core/wait.h"
#include "engine/io/files.h"

namespace Engine {
namespace {

double waited = 0;

using Job = std::packaged_task<std::optional<std::string>()>;

// Threads of the lowest priority that stay for the run, each taking the next work once it is done with its own, and
// one more started whenever all are busy. A thread that ended with each work would be joined by the frame that took its
// result, and on a shared core that frame would wait behind the other work of that priority until the thread's end got
// a turn.
class Workers : public StaticState<Workers> {
 public:
  ~Workers() {
    {
      const std::scoped_lock lock(mutex_);
      quitting_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Run(Job job) {
    {
      const std::scoped_lock lock(mutex_);
      line_.push_back(std::move(job));
      if (idle_ < static_cast<int>(line_.size())) threads_.emplace_back(&Workers::Serve, this);
    }
    wake_.notify_one();
  }

 private:
  void Serve() {
    setpriority(PRIO_PROCESS, gettid(), 19);  // The lowest priority, as the file worker's.
    // What SDL keeps for the thread, such as the message of a picture that did not decode, goes with it: SDL frees
    // that itself only on the threads that it starts.
    struct ThreadsOwn {
      ~ThreadsOwn() { SDL_TLSCleanup(); }
    } own;
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return quitting_ || !line_.empty(); });
      --idle_;
      if (line_.empty()) return;
      Job job = std::move(line_.front());
      line_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;  // Guards all below.
  std::condition_variable wake_;
  std::deque<Job> line_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool quitting_ = false;
};

bool IsReady(const std::future<std::optional<std::string>>& result) {
  return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

Task<std::optional<std::string>> OffTheFrame(std::function<std::optional<std::string>()> work) {
  Job task(std::move(work));
  std::future<std::optional<std::string>> result = task.get_future();
  Workers::Get().Run(std::move(task));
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
