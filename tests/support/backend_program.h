// The stand-in servers as their own program, started on a free port for one test.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Testing {

// It prints its address and ends cleanly on SIGTERM.
class BackendProgram {
 public:
  BackendProgram() {
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quendrix-backend").string();
    int output[2];
    if (pipe(output) != 0) throw std::system_error(errno, std::generic_category());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::array<const char*, 4> arguments{program.c_str(), "--port", "0", nullptr};
    const int failed =
        posix_spawn(&process_, program.c_str(), &actions, nullptr, const_cast<char* const*>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failed != 0) throw std::system_error(failed, std::generic_category(), program);
    for (char c; read(output[0], &c, 1) == 1 && c != '\n';) url += c;
    close(output[0]);
  }
  BackendProgram(const BackendProgram&) = delete;
  ~BackendProgram() { Stop(); }

  // Ends it with SIGTERM. Its exit status, or -1 when the signal killed it.
  int Stop() {
    if (process_ > 0) {
      kill(process_, SIGTERM);
      waitpid(std::exchange(process_, 0), &status_, 0);
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  std::string url;

 private:
  pid_t process_ = 0;
  int status_ = 0;
};

}  // namespace Testing
