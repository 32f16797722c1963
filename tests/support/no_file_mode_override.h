// Runs a step as a user to whom file modes apply. Root reads and writes whatever a file's mode says, by the
// capabilities that override it: the step runs on a thread of its own that has dropped them for good (capabilities
// belong to a thread), while the rest of the test keeps them. For another user it changes nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace Testing {

template <class Step>
void WithoutFileModeOverride(Step step) {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
      __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
      if (syscall(SYS_capget, &header, sets) != 0) throw std::runtime_error("cannot read the capabilities");
      constexpr __u32 kOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
      for (__u32* set : {&sets[0].effective, &sets[0].permitted, &sets[0].inheritable}) *set &= ~kOverride;
      if (syscall(SYS_capset, &header, sets) != 0) throw std::runtime_error("cannot drop the capabilities");
      step();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Testing
