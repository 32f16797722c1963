#include "engine/io/files.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

#include "engine/io/write_stop.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Files::Path;
using Content = std::optional<std::string>;

[[noreturn]] void Fail(std::string_view action, const Path& path,
                       std::error_code error = {errno, std::generic_category()}) {
  throw FileError(fmt::format("Cannot {} {}: {}", action, path.string(), error.message()));
}

Content ReadNow(const Path& file, std::size_t sizeLimit) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error == std::errc::no_such_file_or_directory) return {};
  if (!error && size > sizeLimit) error = make_error_code(std::errc::file_too_large);
  if (error) Fail("read", file, error);

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rbe"), std::fclose);
  if (!stream) Fail("read", file);
  std::string bytes(size, '\0');
  bytes.resize(std::fread(bytes.data(), 1, size, stream.get()));
  if (std::ferror(stream.get())) Fail("read", file);
  return bytes;
}

// There is no fsync: the game saves after every move, and waiting for the disk would cost frames.
void WriteNow(const Path& file, std::string_view bytes, std::size_t sizeLimit) {
  if (bytes.size() > sizeLimit)
    throw FileError(
        fmt::format("Refused to write {}: {} bytes are more than its reader takes ({}); it keeps what it held",
                    file.string(), bytes.size(), sizeLimit));
  std::string aside = (file.parent_path() / ".writing-XXXXXX").string();
  const int descriptor = mkstemp(aside.data());
  if (descriptor < 0) Fail("write", file);
  int error = 0;
  while (!bytes.empty() && !error) {
    if (const ssize_t count = write(descriptor, bytes.data(), bytes.size()); count >= 0)
      bytes.remove_prefix(count);
    else if (errno != EINTR)
      error = errno;
  }
  if (close(descriptor) != 0 && !error) error = errno;
  if (!error && std::rename(aside.c_str(), file.c_str()) != 0) error = errno;
  if (!error) return;
  unlink(aside.c_str());
  Fail("write", file, {error, std::generic_category()});
}

Content AsUtf8(Content bytes) {
  if (!bytes) return {};
  if (bytes->starts_with("\xEF\xBB\xBF")) return bytes->substr(3);
  const bool bigEndian = bytes->starts_with("\xFE\xFF");
  if (!bigEndian && !bytes->starts_with("\xFF\xFE")) return bytes;
  std::u16string units;
  for (std::size_t i = 2; i + 1 < bytes->size(); i += 2)
    units += std::uint8_t((*bytes)[i + !bigEndian]) << 8 | std::uint8_t((*bytes)[i + bigEndian]);
  try {
    return Path(units).string();  // The one conversion from UTF-16 that the standard library has not deprecated.
  } catch (const fs::filesystem_error&) {
    throw FileError("The file is not valid UTF-16");
  }
}

// Background operations run on one long-lived thread, the file worker, one after the other in call order. A frame
// takes the front of the line that has finished, once it has waited for the whole line when the run is to repeat
// exactly.
class Background : public StaticState<Background> {
 public:
  Background() { AppEvents::Get().OnBeginFrame.Subscribe(*this, &Background::Collect); }
  // Quitting loses no write: the worker finishes the line before it ends.
  ~Background() {
    {
      const std::scoped_lock lock(mutex_);
      quitting_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }

  Task<Content> Run(std::function<Content()> work) {
    // The task's state outlives the run until a frame takes the result, so the work lets go of what it holds as it
    // runs.
    std::packaged_task<Content()> task([work = std::move(work)]() mutable { return std::exchange(work, nullptr)(); });
    jobs_.push_back({task.get_future().share()});
    {
      const std::scoped_lock lock(mutex_);
      line_.push_back(std::move(task));
    }
    wake_.notify_one();
    return jobs_.back().done.GetTask();
  }

  // Whether the write being called for is to be made, and if not, what runs in its place.
  static Files::WriteAdmission AdmitWrite() {
    Background* self = Detail::staticInstance<Background>;
    if (!self || self->stopAt_ <= 0) return {};
    if (++self->writes_ < self->stopAt_) return {};
    return {false, self->writes_ == self->stopAt_ ? self->stop_ : nullptr};
  }
  // Past the stop, nothing on disk changes any more, as after a kill.
  static bool Stopped() {
    const Background* self = Detail::staticInstance<Background>;
    return self && self->stopAt_ > 0 && self->writes_ >= self->stopAt_;
  }
  bool waitEachFrame = true;
  double waited = 0;  // In seconds, by frames in that wait.

  void StopAt(int n, std::function<void()> stop) {
    stopAt_ = n;
    writes_ = 0;
    stop_ = std::move(stop);
  }
  // As a stop that was passed before this call.
  void StopNow() {
    stopAt_ = 1;
    writes_ = 1;
    stop_ = nullptr;
  }

  // Comes before every direct operation. Files may also be used without an App, and then nothing is pending.
  static void Settle() {
    if (const Background* self = Detail::staticInstance<Background>; self && !self->jobs_.empty())
      self->jobs_.back().result.wait();
  }

 private:
  struct Job {
    std::shared_future<Content> result;
    CompletionSource<Content> done;
  };

  // The worker yields the processor to any other thread that wants it: on one core a frame is drawn first and the
  // disk's work fills the time it leaves, and where the frame waits for the worker, the worker has the core alone.
  void Work() {
    setpriority(PRIO_PROCESS, gettid(), kWorkerNice);
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return quitting_ || !line_.empty(); });
      if (line_.empty()) return;
      std::packaged_task<Content()> task = std::move(line_.front());
      line_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  // A result may start more work, which waits for a later frame.
  void Collect() {
    if (waitEachFrame) {
      const auto start = std::chrono::steady_clock::now();
      Settle();
      waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto finished = std::ranges::find_if(jobs_, [](const Job& job) {
      return job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
    std::vector<Job> done(std::make_move_iterator(jobs_.begin()), std::make_move_iterator(finished));
    jobs_.erase(jobs_.begin(), finished);
    for (const Job& job : done) {
      try {
        job.done.SetResult(job.result.get());
      } catch (...) {
        job.done.SetException(std::current_exception());
      }
    }
  }

  static constexpr int kWorkerNice = 19;  // The lowest priority.

  std::deque<Job> jobs_;  // The main thread's side of the line.
  int stopAt_ = 0, writes_ = 0;
  std::function<void()> stop_;
  std::mutex mutex_;  // Guards the worker's side of the line and `quitting_`.
  std::condition_variable wake_;
  std::deque<std::packaged_task<Content()>> line_;
  bool quitting_ = false;
  std::thread worker_{&Background::Work, this};  // Last, so that it starts once the rest is built.
};

template <class Iterator>
std::vector<Path> Entries(const Path& folder, fs::file_type type) {
  if (!Files::Exists(folder)) return {};
  std::vector<Path> paths;
  std::error_code error, ignored;
  for (Iterator entry(folder, error); !error && entry != Iterator(); entry.increment(error))
    if (entry->status(ignored).type() == type) paths.push_back(entry->path());
  if (error) Fail("list", folder, error);
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

bool IsPlainSegment(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         std::ranges::none_of(name, [](unsigned char c) { return c == '/' || c == '\\' || c < ' '; });
}

Path Files::Child(const Path& folder, std::string_view name) {
  if (!IsPlainSegment(name)) throw FileError(fmt::format("\"{}\" is not a plain file name", name));
  return folder / name;
}

bool Files::Exists(const Path& path) {
  Background::Settle();
  std::error_code ignored;
  return fs::exists(path, ignored);
}

bool Files::IsDamaged(const Path& file) {
  Background::Settle();
  std::error_code error;
  if (fs::is_directory(file, error)) return true;
  const std::uintmax_t size = fs::file_size(file, error);
  return !error && size > kSizeLimit;
}

Content Files::Read(const Path& file, std::size_t sizeLimit) {
  Background::Settle();
  return ReadNow(file, sizeLimit);
}

Content Files::ReadText(const Path& file, std::size_t sizeLimit) { return AsUtf8(Read(file, sizeLimit)); }

void Files::Write(const Path& file, std::string_view bytes, std::size_t sizeLimit) {
  const Files::WriteAdmission admission = Background::AdmitWrite();
  Background::Settle();
  if (admission.made) return WriteNow(file, bytes, sizeLimit);
  if (admission.stop) admission.stop();
}

void Files::StopAtWrite(int n, std::function<void()> stop) { Background::Get().StopAt(n, std::move(stop)); }
void Files::StopWrites() { Background::Get().StopNow(); }
void Files::WaitForResultsEachFrame(bool wait) { Background::Get().waitEachFrame = wait; }
bool Files::WaitsForResultsEachFrame() { return Background::Get().waitEachFrame; }
double Files::WaitedForResults() { return Background::Get().waited; }
Files::WriteAdmission Files::AdmitWrite() { return Background::AdmitWrite(); }
bool Files::WritesStopped() { return Background::Stopped(); }

Task<Content> Files::ReadAsync(Path file, std::size_t sizeLimit) {
  return InBackground([file, sizeLimit] { return ReadNow(file, sizeLimit); });
}

Task<Content> Files::ReadTextAsync(Path file) {
  return InBackground([file] { return AsUtf8(ReadNow(file, kSizeLimit)); });
}

Task<Content> Files::InBackground(std::function<Content()> work) { return Background::Get().Run(std::move(work)); }

Task<> Files::WriteAsync(Path file, std::string bytes, std::size_t sizeLimit) {
  // Made once, so the bytes move out rather than being copied on the worker.
  return WriteAsync(std::move(file), [bytes = std::move(bytes)]() mutable { return std::move(bytes); }, sizeLimit);
}

Task<> Files::WriteAsync(Path file, std::function<std::string()> produce, std::size_t sizeLimit) {
  co_await InBackground([file, produce = std::move(produce), sizeLimit, admission = Background::AdmitWrite()] {
    if (admission.made)
      WriteNow(file, produce(), sizeLimit);
    else if (admission.stop)
      admission.stop();
    return Content();
  });
}

// The folder is made only with the write: past a stop neither is.
Task<> Files::WriteIntoFolderAsync(Path file, std::string bytes) {
  Path folder = file.parent_path();
  return WriteAsync(std::move(file), [folder = std::move(folder), bytes = std::move(bytes)]() mutable {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Fail("create", folder, error);
    return std::move(bytes);
  });
}

Path Files::CreateFolder(const Path& folder) {
  Background::Settle();
  if (Background::Stopped()) return folder;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail("create", folder, error);
  return folder;
}

bool Files::Delete(const Path& path) {
  Background::Settle();
  if (Background::Stopped()) return false;
  std::error_code error;
  const bool deleted = fs::remove_all(path, error) > 0;
  if (error) Fail("delete", path, error);
  return deleted;
}

void Files::Move(const Path& from, const Path& to) {
  Background::Settle();
  if (Background::Stopped()) return;
  if (std::rename(from.c_str(), to.c_str()) != 0) Fail("move", from);
}

void Files::Link(const Path& from, const Path& to) {
  Background::Settle();
  if (Background::Stopped()) return;
  std::error_code error;
  fs::remove(to, error);
  if (!error) fs::create_hard_link(from, to, error);
  if (error) Fail("link", to, error);
}

void Files::SetAside(const Path& file) {
  if (!Exists(file)) return;
  try {
    Move(file, file.string() + ".corrupt");
    Log::Warning("{0} is damaged and was set aside as {0}.corrupt", file.filename().string());
  } catch (const FileError& error) {
    Log::Error("{}", error.what());
  }
}

std::vector<Path> Files::List(const Path& folder, Depth depth) {
  return depth == Depth::Recursive ? Entries<fs::recursive_directory_iterator>(folder, fs::file_type::regular)
                                   : Entries<fs::directory_iterator>(folder, fs::file_type::regular);
}

std::vector<Path> Files::ListFolders(const Path& folder) {
  return Entries<fs::directory_iterator>(folder, fs::file_type::directory);
}

}  // namespace Engine
