// What the system tells the app as it starts it and while it runs. A phone's debugging tools can set the arguments
// and the log level, and a link can open it; a desktop does none of that.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct Launch : StaticState<Launch> {
  std::map<std::string, std::string, std::less<>> arguments;
  // From 0 for errors only to 3 for everything. It overrides the kit's own level unless it is negative.
  int nativeLogLevel = -1;
  // The link that opened the app; a desktop is never opened by one.
  std::string absoluteUrl;
  // A link that reaches the running app.
  Event<std::string> DeepLinkActivated;
};

}  // namespace Engine::Platform
