// A new empty folder that is deleted, with all that is in it, when this goes out of scope.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace Testing {

struct TempFolder {
  TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "quendrix-test-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("Cannot create " + name);
    path = name;
  }
  TempFolder(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }

  std::filesystem::path path;
};

}  // namespace Testing
