/*
 * Plays the end of a puzzle and gets its costly resources ready beforehand. RevealPuzzleImage
 * blocks input, lines the effect nodes up with the board, resets the gradient's alpha map and
 * starts the Reveal routine, which lights cells by writing to that map and ends in
 * ShowRevealedImage. PuzzleRevealImgCtrl holds the open puzzle's art and, from its Draw, prepares
 * the picture and a gradient over a map from the same AlphaMapFor, so both have the same size.
 * PuzzleWindowAnimationCtrl fades the window on two puzzle events. Grids are taken as square, with
 * cells numbered row by row.
 */
#include "meta/puzzles/images/puzzle_reveal.h"

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/particles.h"
#include "gameplay/presentation/pool.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

// Whether the next drop can finish the open puzzle's board: every piece is held and all but one lie on their own cells.
bool OneDropFromFinished() {
  const auto puzzle = PuzzleGameState::GetConfig();
  // Draw relies on this null check: once this function returns true, it reads the config again
  // without testing it.
  if (!puzzle || !GetLockedPiecesForPuzzleQry::Execute(puzzle).empty()) return false;
  const auto* record = PuzzlePiecesPersistentDataState::GetCurrentPuzzlePlacementProgressDto();
  const auto placed =
      record ? std::ranges::count_if(record->pieces,
                                     [](const auto& piece) {
                                       return piece && piece->puzzlePiecePlacementState ==
                                                           PuzzlePiecePlacementStates::OnBoardAndCorrectSpot;
                                     })
             : 0;
  // Of 9 pieces, 8 in place leave 1 and the answer is true; it stays true at 0, after the
  // finishing drop. The signed size keeps the subtraction from wrapping round.
  return std::ssize(puzzle->pieces) - placed <= 1;
}

void SetAlpha(const Handle<Group>& group, float alpha) {
  if (group) group->alpha = alpha;
}

// The destination takes the source's size and place, in its own parent's space.
void Align(const Handle<Node>& destination, const Handle<Node>& source) {
  if (!destination || !source) return;
  const Rect world = source->WorldRect();
  const Node* parent = destination->Parent();
  const auto local = [&](Vec2 point) { return parent ? parent->WorldToLocal(point) : point; };
  // Both corners go through the parent's mapping before they are subtracted, so the parent's
  // offset cancels out and its scale is accounted for.
  destination->size = local(world.max) - local(world.min);
  destination->SetLocalPosition(local(source->WorldPosition()));
}

}  // namespace

// A side of 0 or less still gives a map of one pixel, and callers compare sizes with the same max.
// Point filtering keeps a cell's alpha from blending into its neighbours.
std::shared_ptr<Texture> PuzzleRevealAnimationCtrl::AlphaMapFor(int gridSize) {
  return std::make_shared<Texture>(Bitmap(Vec2i(std::max(gridSize, 1)), PixelFormat::Alpha), TextureFilter::Point);
}

// Reveal gives input back in its last steps, so a component disabled midway has to do it here.
// After a finished reveal the blocker is already released and SetBlocked sends nothing.
void PuzzleRevealAnimationCtrl::OnDisable() {
  SetBlocked(false);
  SetLifted(false);
}

void PuzzleRevealAnimationCtrl::SetLifted(bool on) {
  if (lifted) lifted->SetEnabled(on);
}

// Forwards changes alone: a second reveal begun while the first still blocks sends no second
// request, and one release is enough.
void PuzzleRevealAnimationCtrl::SetBlocked(bool blocked) {
  if (std::exchange(blocked_, blocked) != blocked)
    SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_PuzzleGame_CompletionReveal, blocked);
}

void PuzzleRevealAnimationCtrl::RevealPuzzleImage(const std::string& puzzleId) {
  SetBlocked(true);
  SetLifted(true);
  // The row count stands for both sides. An unknown id keeps the side of the last reveal, or 10 at
  // first.
  if (const auto puzzle = GetPuzzleQry::Execute(puzzleId)) _gridSize = puzzle->gridSize.rows;
  Align(puzzleGridGradientRoot, puzzleGameGrid);
  Align(glowRoot, puzzleGameGrid);
  Align(imageRevealVfxPoolContainer, puzzleGameGridCellContainer);
  // Must follow the glow's alignment. The picture takes the glow's place but keeps its own size,
  // from which Reveal works out how far the glow has to grow.
  if (imageRoot && glowRoot) imageRoot->position = glowRoot->position;

  // A puzzle of another size gets a map of its own.
  if (!_alphaTexture || _alphaTexture->Size() != Vec2i(std::max(_gridSize, 1))) _alphaTexture = AlphaMapFor(_gridSize);
  // The material is copied once and reused by later reveals, so that setting the map does not
  // alter the shared one.
  if (!_materialInstance)
    _materialInstance =
        std::make_shared<Material>(revealGradientMaterial ? *revealGradientMaterial : *FourCornerGradientMaterial());
  _materialInstance->Set(AlphaMap, _alphaTexture);
  if (puzzleGridGradientImage) puzzleGridGradientImage->material = _materialInstance;
  // Read back from the material so that bursts and particles match the gradient.
  // GetGradientColorAtRowCol unpacks them in this same order.
  _gradientColors = {_materialInstance->Get<Color>(TopLeft), _materialInstance->Get<Color>(TopRight),
                     _materialInstance->Get<Color>(BottomLeft), _materialInstance->Get<Color>(BottomRight)};
  // Cleared before the gradient is shown, since a reveal that was cut short may have left cells
  // lit.
  SetAllAlphaTexturePixels(0);
  if (puzzleGridGradientRoot) puzzleGridGradientRoot->SetActive(true);
  onPuzzleComplete.Raise();
  // The earlier routine is stopped first, or two would drive the same nodes and map.
  reveal_.Stop();
  reveal_ = Reveal();
}

Routine PuzzleRevealAnimationCtrl::Reveal() {
  // Without a pattern there are no steps, and the whole grid lights at once below.
  const BaseGridAnimation::Steps steps =
      animationPattern ? animationPattern->ApplyPattern(_gridSize) : BaseGridAnimation::Steps();
  for (const std::vector<int>& step : steps) {
    if (step.empty()) continue;
    // With a side of 10, index 23 is row 2, column 3.
    for (const int index : step) PlayCellEffect(index / _gridSize, index % _gridSize);
    SetAlphaTexturePixels(step, 1);
    co_await Seconds(delayPerStep);
  }
  // Also lights the cells that the pattern left out.
  SetAllAlphaTexturePixels(1);
  if (glowGroup) co_await Tweens::Fade(*glowGroup, 1, glowRevealDuration).SetEase(glowRevealEase);

  if (blockExplodeVfx) blockExplodeVfx->Play();
  EmitGridParticles();
  // Nothing is awaited since the particles were emitted, so the lit cells give way to them in the
  // same frame.
  SetAllAlphaTexturePixels(0);
  // A glow 800 wide under a picture 1000 wide grows to 1.25; without a usable width it keeps its
  // size.
  const float scale = imageRoot && glowRoot && glowRoot->size.x > 0 ? imageRoot->size.x / glowRoot->size.x : 1.f;
  // The joined tweens run side by side. With the default times the picture's fade ends last, at
  // 0.2 + 0.5 = 0.7 seconds, against 0.6 for the glow.
  Tween sequence = Tweens::Sequence(*this);
  if (glowRoot) sequence.Join(Tweens::Scale(*glowRoot, scale, glowScaleDuration).SetEase(glowScaleEase));
  if (glowGroup) sequence.Join(Tweens::Fade(*glowGroup, 0, glowOutDuration).SetEase(glowOutEase));
  if (backgroundGroup) sequence.Join(Tweens::Fade(*backgroundGroup, 1, 0.1f).SetEase(Ease::Linear));
  if (imageGroup)
    sequence.Join(Tweens::Fade(*imageGroup, 1, imageInDuration).SetEase(imageInEase).SetDelay(imageInDelay));
  co_await sequence;

  // Undoes the growth, so that the next reveal starts from the plain size; the glow has faded out
  // by now.
  if (glowRoot) glowRoot->scale = Vec2(1);
  SetAlpha(glowGroup, 0);
  // Comes before input is given back, so that the prompt to continue is already there when touches
  // count again.
  ShowRevealedImage();
  SetBlocked(false);
  SetLifted(false);
}

// Sets the end state outright, whatever the fades had reached, so it also serves without the
// animation.
void PuzzleRevealAnimationCtrl::ShowRevealedImage() {
  SetAlpha(backgroundGroup, 1);
  SetAlpha(imageGroup, 1);
  SetAlpha(glowGroup, 0);
  if (puzzleGridGradientRoot) puzzleGridGradientRoot->SetActive(false);
  if (tapToContinue) tapToContinue->SetActive(true);
}

void PuzzleRevealAnimationCtrl::HideRevealedImage() {
  SetAlpha(backgroundGroup, 0);
  SetAlpha(imageGroup, 0);
  SetAlpha(glowGroup, 0);
  if (tapToContinue) tapToContinue->SetActive(false);
}

Color PuzzleRevealAnimationCtrl::GetGradientColorAtRowCol(int row, int column) const {
  // At least 1, so that a single cell does not divide by zero. With a side of 5, row 2 and column
  // 1 give v = 0.5 and u = 0.25: halfway up, a quarter across.
  const float span = static_cast<float>(std::max(_gridSize - 1, 1));
  const float u = std::clamp(column / span, 0.f, 1.f), v = std::clamp(row / span, 0.f, 1.f);
  const auto [topLeft, topRight, bottomLeft, bottomRight] = _gradientColors;
  const Color bottom = bottomLeft + (bottomRight - bottomLeft) * u, top = topLeft + (topRight - topLeft) * u;
  return bottom + (top - bottom) * v;
}

void PuzzleRevealAnimationCtrl::PlayCellEffect(int row, int column) {
  if (!journeyRevealVfxPoolCtrl || !imageRevealVfxPoolContainer) return;
  auto* item = journeyRevealVfxPoolCtrl->GetPoolItem<LobbyJourneyRevealPoolItemVfxCtrl>();
  // Without a pool item the cell loses its burst but is still lit by Reveal.
  if (!item) return;
  const Vec2 area = imageRevealVfxPoolContainer->size;
  const float side = area.x / static_cast<float>(_gridSize);
  // The cell's centre, measured from the container's centre: with an area 1000 wide and 10
  // columns, column 0 lies at 50 - 500 = -450 and column 9 at 450.
  item->GetNode().position = Vec2((column + 0.5f) * side, (row + 0.5f) * side) - area * 0.5f;
  item->Play(GetGradientColorAtRowCol(row, column), 1);
}

void PuzzleRevealAnimationCtrl::EmitGridParticles() {
  if (!gridEmissionVfx || !imageRevealVfxPoolContainer || _gridSize < 1) return;
  const Vec2 centre = imageRevealVfxPoolContainer->position;
  const float side = imageRevealVfxPoolContainer->size.x / static_cast<float>(_gridSize);
  const float half = side * (_gridSize - 1) * 0.5f;
  const auto& settings = gridEmissionVfx->settings;
  Random& random = Random::Shared();
  for (int row = 0; row < _gridSize; ++row)
    for (int column = 0; column < _gridSize; ++column) {
      Particle* particle = gridEmissionVfx->Emit();
      if (!particle) return;
      const Vec2 place(side * column - half, side * row - half);
      const Vec2 away = place - centre;
      // A particle right at the centre has no direction and stays at rest, as normalizing a zero
      // vector would give no valid numbers.
      const Vec2 direction = glm::length(away) > 0.00001f ? glm::normalize(away) : Vec2(0);
      particle->position = place;
      particle->velocity = direction * random.Range(settings.speed.min, settings.speed.max);
      // The size follows the cell's side: cells of 64 halve the range from the settings.
      particle->startSize = Vec2(side / 128 * random.Range(settings.size.min, settings.size.max));
      particle->startColor = GetGradientColorAtRowCol(row, column);
    }
}

void PuzzleRevealAnimationCtrl::SetAlphaTexturePixels(std::span<const int> cells, float value) {
  if (!_alphaTexture) return ZentrioLogger::LogError(" -> _alphaTexture is null", LogContext::SetAlphaTexturePixels);
  Bitmap& pixels = _alphaTexture->Edit();
  // Splits an index as Reveal does, with the column as x, so _gridSize must match the side of the
  // map.
  for (const int index : cells) pixels.Set({index % _gridSize, index / _gridSize}, kBlack.WithAlpha(value));
}

void PuzzleRevealAnimationCtrl::SetAllAlphaTexturePixels(float value) {
  std::vector<int> all(std::size_t(_gridSize) * _gridSize);
  std::iota(all.begin(), all.end(), 0);
  SetAlphaTexturePixels(all, value);
}

void PuzzleRevealImgCtrl::OnEnable() {
  const auto show = [this] {
    if (const auto puzzle = PuzzleGameState::GetConfig()) ProcessData(puzzle->id);
  };
  PuzzleEvents::Get().PuzzleConfigChanged.Subscribe(*this, show);
  // Run once by hand, because the open puzzle may have been set before this was enabled.
  show();
}

void PuzzleRevealImgCtrl::OnDisable() {
  PuzzleEvents::Get().PuzzleConfigChanged.Unsubscribe(*this);
  LetGo();
}

void PuzzleRevealImgCtrl::LetGo() {
  // The id is emptied as it is handed over, so a second call does not deregister the same use
  // twice.
  if (!bundleId_.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, std::exchange(bundleId_, {}));
  if (_imgReveal) _imgReveal->sprite = {};
}

void PuzzleRevealImgCtrl::ProcessData(const std::string& puzzleId) {
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  if (!puzzle) return;
  // Another puzzle's art is no longer needed here.
  if (bundleId_ != puzzle->assetBundleId) LetGo();
  // Stored before the request, so that LetGo can end the use even if the art has not arrived yet.
  bundleId_ = puzzle->assetBundleId;
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      *this, puzzle->assetBundleId, [this](std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets) {
        if (assets && _imgReveal) _imgReveal->sprite = assets->RevealImage;
      });
}

// Draws nothing itself; it has the list prepare what the reveal will need.
void PuzzleRevealImgCtrl::Draw(DrawList& list, const Rect&) {
  // The reveal follows the drop that finishes the board, so the picture is needed only once that drop is the next; the
  // last piece's drag gives its upload the frames that it takes.
  if (!OneDropFromFinished()) return;
  if (_imgReveal) list.Prepare(_imgReveal->sprite.texture);
  if (!revealGradientMaterial) return;
  // The driver tells apart a map whose sides are powers of two from one whose sides are not, so the map is of the
  // puzzle's own size.
  const int gridSize = PuzzleGameState::GetConfig()->gridSize.rows;
  // The map's size is read from the prepared material itself, so a new one is made when the side
  // changes and not in each frame.
  if (!preparedGradient_ ||
      preparedGradient_->Get<std::shared_ptr<Texture>>(PuzzleRevealAnimationCtrl::AlphaMap)->Size() !=
          Vec2i(std::max(gridSize, 1))) {
    preparedGradient_ = std::make_shared<Material>(*revealGradientMaterial);
    preparedGradient_->Set(PuzzleRevealAnimationCtrl::AlphaMap, PuzzleRevealAnimationCtrl::AlphaMapFor(gridSize));
  }
  list.Prepare(preparedGradient_, {});
}

void PuzzleWindowAnimationCtrl::OnEnable() {
  // The event that shows a puzzle hides the window, and the end of its displaying brings it back.
  PuzzleEvents::Get().ShowPuzzle.Subscribe(*this, &PuzzleWindowAnimationCtrl::HidePuzzle);
  PuzzleEvents::Get().PuzzleFinishedDisplaying.Subscribe(*this, &PuzzleWindowAnimationCtrl::ShowPuzzle);
}

void PuzzleWindowAnimationCtrl::OnDisable() {
  PuzzleEvents::Get().ShowPuzzle.Unsubscribe(*this);
  PuzzleEvents::Get().PuzzleFinishedDisplaying.Unsubscribe(*this);
}

// The alpha alone changes; the window's node stays active.
void PuzzleWindowAnimationCtrl::HidePuzzle() { SetAlpha(window, 0); }

void PuzzleWindowAnimationCtrl::ShowPuzzle() { SetAlpha(window, 1); }

}  // namespace Kestrel
