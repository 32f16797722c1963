#include "engine/io/json_in_background.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

using Text = std::shared_ptr<const std::string>;

// What the frames and the parse thread share. It outlives the thread, for the trees that are let go of after it.
struct Line {
  // A large tree takes milliseconds to free, which the thread does too while it runs.
  void Free(const Json* tree) {
    {
      const std::scoped_lock lock(mutex);
      if (!ended) {
        freed.push_back(tree);
        wake.notify_one();
        return;
      }
    }
    delete tree;
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::packaged_task<JsonParse()> next;
  std::vector<const Json*> freed;
  bool quitting = false, ended = false;
};

// The frames' line of texts, and the one thread that parses its front.
class ParseThread : public StaticState<ParseThread> {
 public:
  ParseThread() { AppEvents::Get().OnBeginFrame.Subscribe(*this, &ParseThread::Collect); }
  // A parse under way is finished first; what waits in the line is dropped with the app.
  ~ParseThread() {
    {
      const std::scoped_lock lock(shared_->mutex);
      shared_->quitting = true;
    }
    shared_->wake.notify_one();
    thread_.join();
  }

  Task<JsonParse> Parse(Text text) {
    line_.push_back({std::move(text)});
    Task<JsonParse> parsed = line_.back().done.GetTask();
    StartNext();
    return parsed;
  }

  double waited = 0;

 private:
  struct Job {
    Text text;
    CompletionSource<JsonParse> done;
  };

  void StartNext() {
    if (parsing_.valid() || handing_ || line_.empty()) return;
    std::packaged_task<JsonParse()> parse([text = std::move(line_.front().text), shared = shared_]() mutable {
      JsonParse parsed;
      try {
        parsed.tree = std::shared_ptr<const Json>(new Json(Json::Parse(*text)),
                                                  [shared](const Json* tree) { shared->Free(tree); });
      } catch (...) {
        parsed.error = std::current_exception();
      }
      text.reset();
      return parsed;
    });
    parsing_ = parse.get_future();
    startedIn_ = Time::Get().frame;
    {
      const std::scoped_lock lock(shared_->mutex);
      shared_->next = std::move(parse);
    }
    shared_->wake.notify_one();
  }

  // The parser yields the processor to any other thread that wants it, as the file worker does.
  static void Work(const std::shared_ptr<Line>& shared) {
    setpriority(PRIO_PROCESS, gettid(), kNice);
    std::unique_lock lock(shared->mutex);
    while (true) {
      shared->wake.wait(lock, [&] { return shared->quitting || shared->next.valid() || !shared->freed.empty(); });
      const std::vector<const Json*> freed = std::exchange(shared->freed, {});
      std::packaged_task<JsonParse()> parse = std::move(shared->next);
      if (freed.empty() && !parse.valid()) {
        shared->ended = true;
        return;
      }
      lock.unlock();
      for (const Json* tree : freed) delete tree;
      if (parse.valid()) parse();
      lock.lock();
    }
  }

  // A parse is never taken in the frame that called for it. Its readers have the tree before the next parse starts,
  // even one that a reader asks for.
  void Collect() {
    if (!parsing_.valid() || startedIn_ == Time::Get().frame) return;
    if (Files::WaitsForResultsEachFrame()) {
      const auto start = std::chrono::steady_clock::now();
      parsing_.wait();
      waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    {
      // Its last holder, once the readers are done: the tree is let go of before the next parse.
      const CompletionSource<JsonParse> done = std::move(line_.front().done);
      line_.pop_front();
      handing_ = true;
      done.SetResult(parsing_.get());
      handing_ = false;
    }
    StartNext();
  }

  static constexpr int kNice = 19;  // The lowest priority.

  std::deque<Job> line_;  // Its front is being parsed while `parsing_` is valid.
  std::future<JsonParse> parsing_;
  bool handing_ = false;
  std::int64_t startedIn_ = 0;  // The frame.
  const std::shared_ptr<Line> shared_ = std::make_shared<Line>();
  std::thread thread_{&ParseThread::Work, shared_};  // Last, so that it starts once the rest is built.
};

}  // namespace

Task<JsonParse> ParseOffTheFrame(Text text) {
  if (text->size() < kParsedInBackgroundFrom) return CompletedTask(JsonParse::Of(*text));
  return ParseThread::Get().Parse(std::move(text));
}

double WaitedForParses() {
  const ParseThread* self = Detail::staticInstance<ParseThread>;
  return self ? self->waited : 0;
}

}  // namespace Engine
