// The end of a puzzle: a four-corner gradient lights the picture's cells in the steps of a grid pattern, with a small
// burst on each; a glow fades in, the blocks burst into particles, and the glow grows to the picture's size and fades
// as the finished picture fades in. Touches are blocked from the start to the last fade. Also the picture itself, and
// the fades of the puzzle window while its board is built.
#pragma once

#include "engine/ui/stage.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/scoring/grid_animations.h"
#include "prelude.h"

namespace Kestrel {

class PuzzleRevealAnimationCtrl : public Component {
 public:
  static constexpr std::string_view AlphaMap = "_AlphaMap", TopLeft = "_TopLeft", TopRight = "_TopRight",
                                    BottomLeft = "_BottomLeft", BottomRight = "_BottomRight";

  Handle<Group> backgroundGroup, imageGroup, glowGroup;
  // Enabled while the reveal plays, so that the still board under it is drawn once rather than in every frame.
  Handle<Lifted> lifted;
  Handle<Node> tapToContinue;
  Handle<Node> puzzleGameGrid, puzzleGridGradientRoot;
  Handle<Image> puzzleGridGradientImage;
  Handle<Node> imageRoot, glowRoot;
  Handle<Node> puzzleGameGridCellContainer, imageRevealVfxPoolContainer;
  std::shared_ptr<const BaseGridAnimation> animationPattern;
  std::shared_ptr<const Material> revealGradientMaterial;  // Reads the five names above; the built-in one if none.
  Handle<PoolCtrl> journeyRevealVfxPoolCtrl;               // Of LobbyJourneyRevealPoolItemVfxCtrl.
  float delayPerStep = 0.1f;
  float glowRevealDuration = 0.4f, glowScaleDuration = 0.6f, glowOutDuration = 0.6f;
  Ease glowRevealEase = Ease::OutQuad, glowScaleEase = Ease::OutBack, glowOutEase = Ease::InQuad;
  float imageInDelay = 0.2f, imageInDuration = 0.5f;
  Ease imageInEase = Ease::OutQuad;
  Handle<ParticleSystem> blockExplodeVfx, gridEmissionVfx;
  Event<> onPuzzleComplete;  // When the reveal starts.

  void RevealPuzzleImage(const std::string& puzzleId);
  void ShowRevealedImage();
  void HideRevealedImage();

  int GridSize() const { return _gridSize; }
  // Row 0 is the bottom one.
  Color GetGradientColorAtRowCol(int row, int column) const;
  const std::shared_ptr<Texture>& AlphaTexture() const { return _alphaTexture; }
  // The map of a puzzle of that many cells a side: one pixel a cell.
  static std::shared_ptr<Texture> AlphaMapFor(int gridSize);
  bool IsRevealing() const { return reveal_.IsRunning(); }

 private:
  void OnDisable() override;
  Routine Reveal();
  void PlayCellEffect(int row, int column);
  void EmitGridParticles();
  void SetAlphaTexturePixels(std::span<const int> cells, float value);
  void SetAllAlphaTexturePixels(float value);
  void SetBlocked(bool blocked);
  void SetLifted(bool on);

  int _gridSize = 10;
  std::shared_ptr<Texture> _alphaTexture;  // A pixel a cell, remade when the side changes.
  std::shared_ptr<Material> _materialInstance;
  std::array<Color, 4> _gradientColors{};  // Top left, top right, bottom left, bottom right.
  Routine reveal_;
  bool blocked_ = false;
};

// Gives the finished picture that of the open puzzle, from its opening. On a node that is drawn while the board is
// played, it has the picture uploaded meanwhile, once one drop is left to finish the board, and the reveal's gradient
// made and drawn once, so that the reveal's first frames wait neither for the upload nor for the gradient's program.
// It holds the puzzle's art only while it is enabled: a screen that closes, or shows another puzzle, lets go of it.
class PuzzleRevealImgCtrl : public Graphic {
 public:
  Handle<Image> _imgReveal;
  std::shared_ptr<const Material> revealGradientMaterial;  // The reveal's gradient, whose program is made ahead.

  void ProcessData(const std::string& puzzleId);
  void Draw(DrawList& list, const Rect& rect) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void LetGo();

  std::string bundleId_;                        // Of the art it uses, or none.
  std::shared_ptr<Material> preparedGradient_;  // The gradient, over a map of cells as the reveal's.
};

// Hides the puzzle window while its board is built.
class PuzzleWindowAnimationCtrl : public Component {
 public:
  Handle<Group> window;

  void HidePuzzle();
  void ShowPuzzle();

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kestrel
