// Who the app is, as the system and the servers know it.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

inline constexpr std::string_view kAppIdentifier = "com.kestrel.quendrix";

}  // namespace Engine::Platform
