/*
 * Picks, prepares and locks the folder that holds the game's files. Open makes the folders, takes
 * an exclusive lock on a file in the root and only then records the path that Root gives out. The
 * lock lasts as long as its descriptor stays open.
 */
#include "engine/io/data_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/io/files.h"

namespace Engine {

namespace fs = std::filesystem;

DataDirectory::~DataDirectory() {
  if (lock_ >= 0) close(lock_);
}

fs::path DataDirectory::Default() {
  // A relative or empty value is passed over: "data" leads to the folder under HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "quendrix";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local/share/quendrix";
}

void DataDirectory::Open(const fs::path& root) {
  const auto unusable = [&](std::string_view reason) {
    return FileError(fmt::format("Cannot write to the data directory {} ({}). Choose another with --data-dir.",
                                 root.string(), reason));
  };
  DataDirectory& self = Get();
  // A second descriptor would conflict with the first even within this process, so reopening the
  // same folder needs the old lock gone.
  if (self.lock_ >= 0) close(std::exchange(self.lock_, -1));

  for (const fs::path& folder : {root, root / "files", root / "cache"}) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw unusable(error.message());
    // Creating a folder that exists already succeeds whatever its mode, so access is tested
    // separately.
    if (access(folder.c_str(), W_OK | X_OK) != 0 || chmod(folder.c_str(), S_IRWXU) != 0)
      throw unusable(std::strerror(errno));
  }
  // The system drops the lock with the process, so a crash leaves nothing to clean up.
  self.lock_ = open((root / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (self.lock_ < 0) throw unusable(std::strerror(errno));
  // Fails at once rather than waiting for the other holder.
  if (flock(self.lock_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) throw unusable(std::strerror(errno));
    throw FileError(fmt::format("Another Quendrix is using {}. Close it, or choose another folder with --data-dir.",
                                root.string()));
  }
  // Absolute, so a later change of working directory does not move it.
  self.root_ = fs::absolute(root);
}

const fs::path& DataDirectory::Root() {
  if (Get().root_.empty()) throw std::logic_error("The data directory has not been opened");
  return Get().root_;
}

}  // namespace Engine
