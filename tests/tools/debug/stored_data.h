// A little of everything that an install keeps, for the tests of the developer menu's wipes.
#pragma once

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"

namespace Testing {

inline void StoreSomeOfEverything() {
  using namespace Engine;
  Files::CreateFolder(DataDirectory::Persistent() / "saves");
  Files::Write(DataDirectory::Persistent() / "saves" / "game.json", "{}");
  Files::Write(DataDirectory::Persistent() / "top.json", "{}");
  Files::CreateFolder(DataDirectory::Cache() / "AssetBundles");
  Files::Write(DataDirectory::Cache() / "AssetBundles" / "bundle", "zip");
  Preferences::SetInt("CRV_Application_AppStartCount", 7);
  Preferences::Save();
}

// The files left in the data folder and the cache.
inline std::vector<Engine::Files::Path> KeptFiles() {
  using namespace Engine;
  std::vector<Files::Path> kept = Files::List(DataDirectory::Persistent(), Files::Depth::Recursive);
  for (const Files::Path& file : Files::List(DataDirectory::Cache(), Files::Depth::Recursive)) kept.push_back(file);
  return kept;
}

}  // namespace Testing
