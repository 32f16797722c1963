/*
 * Plays the effect of a cleared line and outlines the lines that a dragged shape would clear. For
 * a clear, the first and last cells become two points in the container's space, and TriggerEffect
 * announces them, takes a pooled item and animates it. For the preview, each update hides the
 * outlines in use and then takes one from the pool for each filled row and column of the grid. The
 * outlines share one particle mesh, built at start for a row and turned for a column.
 */
#include "gameplay/presentation/line_effects.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/presentation/sound_cues.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/board_clear_state.h"

namespace Kestrel {
namespace {

// The size of a row; ShowCol swaps the two sides.
constexpr Vec2 kRowSize{LineClearPreviewOutlineViewCtrl::BlockSize * kBoardSize,
                        LineClearPreviewOutlineViewCtrl::BlockSize};

GridCtrl* Grid() { return UiManager::Instance() ? UiManager::Instance()->GridCtrl.Get() : nullptr; }

// Falls back to the origin when there is no grid or no tile at that place.
Vec2 TilePosition(int row, int col) {
  const GridTileUiCtrl* tile = Grid() ? Grid()->GetGridTileUiCtrlForPosition(row, col) : nullptr;
  return tile ? tile->GetUiRect().WorldPosition() : Vec2();
}

void WarnOfPreview(std::string_view step, std::string_view text) {
  Log::Warning("[JQ][LineClearPreviewEffectCtrl][{}]: {}", step, text);
}

}  // namespace

void LineClearEffectCtrl::OnEnable() {
  Listen(this, GameEvents::Get().RowCleared, &LineClearEffectCtrl::OnLineCleared);
  Listen(this, GameEvents::Get().ColumnCleared, &LineClearEffectCtrl::OnLineCleared);
}

// The cells must not be empty and must be in order along the line, since only the first and last
// are used.
void LineClearEffectCtrl::OnLineCleared(const GameEvents::Tiles& cells, ShapeColor shapeColor) {
  TriggerEffect(UiHelpers::GetRelativeCellPosition(*cells.front(), *lineClearContainer),
                UiHelpers::GetRelativeCellPosition(*cells.back(), *lineClearContainer), shapeColor,
                IGameplayCompatibility::Instance()->GetStreakInfo().StreakCount);
}

void LineClearEffectCtrl::TriggerEffect(Vec2 minPosition, Vec2 maxPosition, ShapeColor shapeColor, int streakCount) {
  // Raised before the pool is asked, so listeners hear of the clear even if no item is left to
  // play it.
  LineCleared.Raise(minPosition, maxPosition, shapeColor);
  if (auto* item = lineClearPool->GetPoolItem<PooledLineClearEffectItemData>())
    Play(item, minPosition, maxPosition, colorLut ? colorLut->GetTintColor(shapeColor) : kWhite);
  if (streakCount == 0) WithAudio(&AudioManager::PlayStreakSfx00);
}

// The item is passed as a handle because it can be destroyed while the routine waits for the next
// frame.
Routine LineClearEffectCtrl::Play(Handle<PooledLineClearEffectItemData> item, Vec2 start, Vec2 end, Color tint) {
  const Vec2 center = (start + end) / 2.f;
  // Points from the end towards the start. When both points coincide there is nothing to
  // normalize, so it stays zero and the trails do not move.
  const Vec2 direction = glm::distance(start, end) > 1e-5f ? glm::normalize(start - end) : Vec2();
  // A column with its first cell on top gives (0, 1) and is turned by -90; a row from left to
  // right gives (-1, 0) and is not turned.
  const float rotation = glm::distance(direction, Vec2(0, 1)) < 1e-5f ? -90 : 0;
  const auto put = [rotation](Node& node, Vec2 position) {
    node.position = position;
    // Adds the difference to the wanted world rotation, which cancels the parents' rotation and
    // what a reused item had before. At 30 in the world and -90 wanted, it adds -120.
    node.rotation += rotation - node.WorldRotation();
  };
  // Each head starts on the far side of the centre and crosses it. For a row from x 0 to 900 with
  // the default distances, the left one flies from 540 to -90 and the right one from 360 to 990.
  put(*item->leftRectTransform, center - direction * trailPreTravelDistance);
  put(*item->rightRectTransform, center + direction * trailPreTravelDistance);
  SetStartColors(item->particleSystemsToTint, tint);
  // A reused item may still hold particles of its last line, so they are removed before it plays
  // again.
  item->uiParticle->Clear();
  put(item->glowImage->GetNode(), center);
  // The glow starts with no length and transparent, and the sequence below brings in both.
  item->glowImage->GetNode().scale = {0, 1};
  item->glowImage->color = tint.WithAlpha(0);

  co_await NextFrame();
  // The handle is checked again, as the item may have gone during the wait.
  if (!item) co_return;
  item->uiParticle->Play();
  const Vec2 beyond = direction * trailExtraTravelDistance;
  Tweens::Move(*item->leftRectTransform, start + beyond, trailDuration).SetEase(trailEase).SetUnscaled();
  Tweens::Move(*item->rightRectTransform, end - beyond, trailDuration).SetEase(trailEase).SetUnscaled();
  Image& glow = *item->glowImage;
  // The growth and the fade-in run together, and the fade-out follows the longer of them. With the
  // default times this takes 0.5 s and then another 0.5 s.
  Tweens::Sequence(glow)
      .Append(Tweens::Scale(glow.GetNode(), 1, glowScaleDuration).SetEase(glowScaleEase).SetDelay(glowScaleDelay))
      .Join(Tweens::Fade(glow, 1, glowAdditiveFadeDuration).SetEase(glowAdditiveFadeEase).SetDelay(glowFadeDelay))
      .Append(Tweens::Tint(glow, kClear, glowFadeDuration).SetEase(glowFadeEase))
      .SetUnscaled();
}

std::shared_ptr<const Mesh> RectParticleMeshProvider::GetParticleMesh() const {
  const Rect rect = Rect::Around({}, Vec2(width * cols, height * rows));
  const Vec2 corners[] = {rect.At(Anchor::TopLeft), rect.max, rect.At(Anchor::BottomRight), rect.min};
  auto mesh = std::make_shared<Mesh>();
  // A spacing of zero or less gives an empty mesh, which also keeps the division below from
  // dividing by zero.
  for (int edge = 0; edge < 4 && subdivisions > 0; ++edge) {
    const Vec2 from = corners[edge], to = corners[(edge + 1) % 4];
    // An edge of 128 with a spacing of 32 gets 4 points, at 0, 32, 64 and 96. Its far corner is
    // left to the next edge, so no corner is doubled. An edge shorter than the spacing gets none.
    const int points = FloorToInt(glm::distance(from, to) / subdivisions);
    for (int point = 0; point < points; ++point)
      mesh->vertices.push_back(Lerp(from, to, static_cast<float>(point) / points));
  }
  return mesh;
}

void LineClearPreviewOutlineViewCtrl::ShowRow(int row, Color color, const Node* gameGrid,
                                              std::shared_ptr<const Mesh> mesh) {
  // Show also sets a position, from the corners given here just for their size, so the world
  // position must be set after it.
  Show({}, kRowSize, color, std::move(mesh), false);
  GetUiRect().SetWorldPosition({gameGrid ? gameGrid->WorldPosition().x : 0, TilePosition(row, 0).y});
}

// As ShowRow with the axes swapped: x comes from the column's tile and y from the grid.
void LineClearPreviewOutlineViewCtrl::ShowCol(int col, Color color, const Node* gameGrid,
                                              std::shared_ptr<const Mesh> mesh) {
  Show({}, {kRowSize.y, kRowSize.x}, color, std::move(mesh), true);
  GetUiRect().SetWorldPosition({TilePosition(0, col).x, gameGrid ? gameGrid->WorldPosition().y : 0});
}

// The corners are in the parent's space and may come in either order: (100, 300) and (20, 40) give
// the centre (60, 170) and the size (80, 260).
void LineClearPreviewOutlineViewCtrl::Show(Vec2 minPosition, Vec2 maxPosition, Color color,
                                           std::shared_ptr<const Mesh> mesh, bool vertical) {
  if (meshParticleSystem) {
    ParticleSettings& settings = meshParticleSystem->settings;
    settings.shape.mesh = std::move(mesh);
    // Set for rows too, since a pooled outline may have shown a column before.
    settings.shape.rotation = vertical ? 90 : 0;
    settings.startColor = color;
  }
  if (image) image->color = color;
  GetUiRect().position = (minPosition + maxPosition) / 2.f;
  GetUiRect().size = glm::abs(maxPosition - minPosition);
}

void LineClearPreviewEffectCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnShapePlaced, &LineClearPreviewEffectCtrl::ClearOutlines);
  Listen(this, BoardClearEvents::Get().LineClearPreviewUpdated, [this](ShapeColor shapeColor, bool previewIsActive) {
    // Every update starts from nothing, so outlines of lines that would no longer clear do not
    // stay behind.
    ClearOutlines();
    if (previewIsActive) SetOutlines(shapeColor);
  });
}

void LineClearPreviewEffectCtrl::OnStart() {
  constexpr int kCell = LineClearPreviewOutlineViewCtrl::BlockSize;
  // One row of kBoardSize cells. Outlines shown before this has run get no mesh.
  outlineMesh_ = RectParticleMeshProvider{kCell, kCell, 1, kBoardSize, static_cast<float>(particleMeshSubdivisions)}
                     .GetParticleMesh();
}

void LineClearPreviewEffectCtrl::SetOutlines(ShapeColor shapeColor) {
  const GridCtrl* grid = Grid();
  if (!grid) return WarnOfPreview("SetOutlines", "GridCtrl reference is null");
  const Color color = GetColor(shapeColor);
  // Takes the lines and the method that shows one of them. A line for which the pool has no
  // outline is reported and skipped, and the rest are still tried.
  const auto show = [&](const std::vector<int>& lines, auto showLine) {
    for (const int line : lines) {
      if (auto* outline = GetPooledOutline())
        (outline->*showLine)(line, color, gameGrid.Get(), outlineMesh_);
      else
        WarnOfPreview("SetOutlines", "Failed to get outline from pool");
    }
  };
  show(grid->FilledRows, &LineClearPreviewOutlineViewCtrl::ShowRow);
  show(grid->FilledCols, &LineClearPreviewOutlineViewCtrl::ShowCol);
}

void LineClearPreviewEffectCtrl::ClearOutlines() {
  // The list is emptied as it is walked, and outlines destroyed in the meantime are passed over.
  for (const auto& outline : std::exchange(outlines_, {}))
    if (outline) outline->Hide();
}

// Adds an outline without hiding earlier ones, so that several lines can show at once; the caller
// ends them with ClearOutlines.
void LineClearPreviewEffectCtrl::ShowOutline(Vec2 worldCorner, Vec2 otherWorldCorner, bool vertical,
                                             ShapeColor shapeColor) {
  LineClearPreviewOutlineViewCtrl* outline = GetPooledOutline();
  if (!outline) return WarnOfPreview("ShowOutline", "Failed to get outline from pool");
  const Node* parent = outline->GetNode().Parent();
  // Show works in the space of the outline's parent. Without a parent, world and local positions
  // are the same.
  const auto local = [parent](Vec2 world) { return parent ? parent->WorldToLocal(world) : world; };
  outline->Show(local(worldCorner), local(otherWorldCorner), GetColor(shapeColor), outlineMesh_, vertical);
}

Color LineClearPreviewEffectCtrl::GetColor(ShapeColor shapeColor) const {
  if (colorLut) return colorLut->GetTintColor(shapeColor);
  WarnOfPreview("GetColor", "ColorPaletteLut or iData reference is null");
  return kWhite;
}

LineClearPreviewOutlineViewCtrl* LineClearPreviewEffectCtrl::GetPooledOutline() {
  auto* outline = previewOutlinePool ? previewOutlinePool->GetPoolItem<LineClearPreviewOutlineViewCtrl>() : nullptr;
  // Each outline handed out is recorded here, as ClearOutlines hides only those in the list.
  if (outline)
    outlines_.emplace_back(outline);
  else
    WarnOfPreview("GetPooledOutline",
                  previewOutlinePool ? "Failed to get outline pool item" : "Preview outline pool is null");
  return outline;
}

}  // namespace Kestrel
