// What the system tells the app as it starts it. A phone's debugging tools can set these; a desktop sets neither.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct Launch : StaticState<Launch> {
  std::map<std::string, std::string, std::less<>> arguments;
  // From 0 for errors only to 3 for everything. It overrides the kit's own level unless it is negative.
  int nativeLogLevel = -1;
};

}  // namespace Engine::Platform
