// The one folder that the game writes to. Only its owner can read it, since it holds the server's token, and only one
// running game can have it open.
#pragma once

#include "engine/core/static_state.h"

namespace Engine {

class DataDirectory : public StaticState<DataDirectory> {
 public:
  ~DataDirectory() override;

  // `$XDG_DATA_HOME/quendrix`, or `~/.local/share/quendrix`.
  static std::filesystem::path Default();
  // Creates the folder and locks it until the App ends. Throws FileError with one line that tells the user what to do.
  static void Open(const std::filesystem::path& root);

  // These throw before Open.
  static const std::filesystem::path& Root();
  // What is kept between sessions: saves, settings, downloaded configurations.
  static std::filesystem::path Persistent() { return Root() / "files"; }
  // What can be fetched again.
  static std::filesystem::path Cache() { return Root() / "cache"; }

 private:
  std::filesystem::path root_;
  int lock_ = -1;
};

}  // namespace Engine
