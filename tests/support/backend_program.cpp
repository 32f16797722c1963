/*
 * Spawns the server program as a child process, reads its address from the first line it prints,
 * and later stops it and keeps its exit status.
 */
#include "tests/support/backend_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Testing {

BackendProgram::BackendProgram(std::vector<std::string> arguments) {
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quendrix-backend").string();
  // Port 0 lets the system choose a free port, which is why the address has to be read back.
  arguments.insert(arguments.begin(), {program, "--port", "0"});
  std::vector<char*> argv;
  // The pointers lead into the strings, so they are taken only after the insertion, which may move
  // them.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int output[2];
  if (pipe(output) != 0) throw std::system_error(errno, std::generic_category());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  const int failed = posix_spawn(&process_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this end stayed open, a child that died without printing would leave the read below
  // waiting forever.
  close(output[1]);
  if (failed != 0) throw std::system_error(failed, std::generic_category(), program);
  for (char c; read(output[0], &c, 1) == 1 && c != '\n';) url += c;
  close(output[0]);
}

int BackendProgram::Stop() {
  if (process_ > 0) {
    kill(process_, SIGTERM);
    // Clearing the process number makes a second call, such as the destructor's, return the stored
    // status without signalling again.
    waitpid(std::exchange(process_, 0), &status_, 0);
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace Testing
