// The stand-in servers as their own program, on a free loopback port. It prints its address and ends cleanly on
// SIGTERM.
//
//   BackendProgram backend({"--record", file});
//   options.server = backend.url;
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Testing {

class BackendProgram {
 public:
  explicit BackendProgram(std::vector<std::string> arguments = {});
  BackendProgram(const BackendProgram&) = delete;
  ~BackendProgram() { Stop(); }

  // Ends it with SIGTERM. Its exit status, or -1 when the signal killed it.
  int Stop();

  std::string url;

 private:
  pid_t process_ = 0;
  int status_ = 0;
};

}  // namespace Testing
