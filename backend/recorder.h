// What the stand-in servers took, for a tester to read: each request that they accepted, as one line of JSON with its
// path, the time and its body byte for byte, flushed at once so that a killed server loses none.
#pragma once

#include "engine/net/http.h"
#include "prelude.h"

namespace Backend {

class Recorder {
 public:
  // Appends to the file. Throws when it cannot be opened.
  explicit Recorder(const std::filesystem::path& file);
  ~Recorder();
  Recorder(const Recorder&) = delete;

  // Of one listener thread at a time.
  void Add(const Engine::HttpRequest& request);

 private:
  std::FILE* file_;
};

}  // namespace Backend
