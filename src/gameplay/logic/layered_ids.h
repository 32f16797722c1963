// The layered engine names its tiles by id, and its visual layer names the tracks that its clips play on.
// TODO(layered-engine): the engine and its visual layer, which give these their meaning.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct TileId {
  int value = -1;  // -1 for no tile.

  bool operator==(const TileId&) const = default;
};

struct TrackIdRef {
  int value = -1;

  bool operator==(const TrackIdRef&) const = default;
};

}  // namespace Kestrel
