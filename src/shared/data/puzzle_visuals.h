// How each rarity of chest and of puzzle looks and sounds.
#pragma once

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "prelude.h"

namespace Kestrel {

struct VisualDataModel {
  virtual ~VisualDataModel() = default;

  std::string VisualID;  // What a configuration names in "visualDataID".
};

struct IQPuzzleGachaRarityVisualDataModel : VisualDataModel {
  Color highlightColor, baseColor, shadowColor;
  float chestEdgeOffsetFromBase = 0;
};

struct IQPuzzleRarityVisualDataModel : VisualDataModel {
  Color baseColor, highlightColor, shadowColor;
  Sprite raritySprite;
  AudioClip puzzlePieceLandedSfx;
};

}  // namespace Kestrel
