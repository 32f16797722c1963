// Keeps the file worker busy with a job of its own, for tests of work that must not wait for the worker, and takes
// frames off waiting for it, as the game on the real clock runs them. A call that waits for the worker ends the hold
// after a few seconds and is found out.
#pragma once

#include <atomic>
#include <future>

#include "engine/io/files.h"

namespace Testing {

class HeldWorker {
 public:
  HeldWorker() {
    Engine::Files::WaitForResultsEachFrame(false);
    Engine::Files::InBackground([held = release_.get_future().share(), waited = waited_] {
      if (held.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) *waited = true;
      return std::optional<std::string>();
    });
  }
  HeldWorker(const HeldWorker&) = delete;
  HeldWorker& operator=(const HeldWorker&) = delete;

  // Lets the worker go on and finish what was handed to it; whether anything waited for it before.
  bool Release() {
    release_.set_value();
    Engine::Files::Exists(".");
    return *waited_;
  }

 private:
  std::promise<void> release_;
  std::shared_ptr<std::atomic<bool>> waited_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Testing
