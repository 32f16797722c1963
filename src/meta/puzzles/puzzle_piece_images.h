// The pictures that the game cuts from a puzzle and keeps in that puzzle's folder.
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"

namespace Kestrel {

struct GetFileNameForPuzzlePieceQry {
  static std::string GetMasked(std::string_view pieceId) { return ToLower(pieceId) + "-masked.png"; }
  static std::string GetProgression() { return "puzzle-progress.png"; }
};

struct GetSpriteForPuzzlePieceQry {
  // TODO(puzzles): no puzzle has been cut yet, so there is no such file.
  static Sprite Execute(std::string_view /*puzzleId*/, std::string_view /*fileName*/) { return {}; }
};

}  // namespace Kestrel
