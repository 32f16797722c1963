// What the fuzz targets share: one app for the whole run, on a data directory of its own, since a target is called over
// and over and an app takes far longer to start than one call takes.
#pragma once

#include "engine/io/data_directory.h"
#include "engine/scene/app.h"
#include "tests/support/temp_folder.h"

namespace Fuzzing {

struct Session {
  Session() { Engine::DataDirectory::Open(temp.path); }

  Testing::TempFolder temp;
  Engine::App app;
};

// Builds the session on the first call.
inline Engine::App& StartApp() {
  static Session session;
  return session.app;
}

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A finding that no sanitizer would report: libFuzzer keeps the input that led to it.
inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace Fuzzing
