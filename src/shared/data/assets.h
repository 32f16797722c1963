// The bases of the game's data assets, and the few assets that belong to no feature.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BaseAssetObject {
  std::string name;  // Of the asset as a file; `Name` is part of its data.
  std::string Id, Name, Description;
};

struct BaseConfigAsset {
  std::string guid;          // How configurations, goals and saved games refer to it: "gem-0".
  std::string guidReadable;  // "gem-star"
};

struct GenericStringContainerAsset {
  std::vector<std::string> values;

  bool Contains(std::string_view text) const { return std::find(values.begin(), values.end(), text) != values.end(); }
};

struct GameData {
  std::string gameData;
  int brc = 0, round = 0;
};

struct TestAsset {
  std::string version;
};

}  // namespace Kestrel
