// The next journey's reveal on its teaser page: a gradient over the page fades in, and a board-clear pattern walks
// across it, bursting a coloured effect on each cell of a step and clearing those cells from the gradient's mask, until
// the page below shows; a little later the list is told that the reveal is over.
#pragma once

#include "gameplay/scoring/grid_animations.h"
#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"

namespace Kestrel {

struct LobbyJourneyRevealItemCtrl;

class LobbyJourneyRevealAnimationCtrl : public Component {
 public:
  static constexpr std::string_view AlphaMap = "_AlphaMap", TopLeft = "_TopLeft", TopRight = "_TopRight",
                                    BottomLeft = "_BottomLeft", BottomRight = "_BottomRight";

  int gridSize = 10;
  std::shared_ptr<const BaseGridAnimation> animationPattern;
  float delayPerStep = 0.1f;
  std::shared_ptr<const Material> revealGradientMaterial;  // Reads the five names above.
  float gradientRevealOpacity = 0.75f, gradientRevealOpacityDuration = 1;
  float initialDelay = 0, completionEventDelay = 1;

  void PlayJourneyRevealAnimation(const LobbyPageHandle& page);
  // For a scene to wire to its controls or view events; no scene of this game does.
  void SetAlphaTextureFullyOpaque() { SetAllAlphaTexturePixels(1); }
  // Row 0 is the bottom one; the colours run from the bottom corners at row 0 to the top ones at the last row.
  Color GetGradientColorAtRowCol(int row, int column) const;
  std::pair<int, int> GetRowCol(int index) const { return {index / gridSize, index % gridSize}; }
  const std::shared_ptr<Material>& MaterialInstance() const { return _materialInstance; }

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { StopRoutines(); }
  Routine RunAnimationPattern(Handle<LobbyJourneyRevealItemCtrl> item);
  void SetAlphaTexturePixel(int index, float value);
  void SetAllAlphaTexturePixels(float value);

  std::shared_ptr<Texture> _alphaTexture;
  std::shared_ptr<Material> _materialInstance;
  std::array<Color, 4> _gradientColors{};  // Top left, top right, bottom left, bottom right.
};

}  // namespace Kestrel
