// The arguments that the system launched the app with.
#pragma once

#include "platform/launch.h"
#include "prelude.h"

namespace Corvane {

struct CommandLine {
  // Empty when there is no such argument.
  static std::string Get(std::string_view argumentName) {
    const auto& arguments = Platform::Launch::Get().arguments;
    const auto found = arguments.find(argumentName);
    return found != arguments.end() ? found->second : "";
  }
};

}  // namespace Corvane
