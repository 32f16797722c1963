/*
 * Keeps crates in step with the cells and plays bursts, along two routes. On the classic board
 * BoxCollected starts Break, which waits, raises the tile's MechanicCleared so that the crate
 * redraws or goes, and then plays the burst. The layered engine's event brings a place and the
 * layers left, and its burst starts at once. When grid data is set or modified, the spawner has
 * its crates resync with their tiles.
 */
#include "gameplay/mechanics/boxes/box_views.h"

#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_events.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/level_goals.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

int BoxValueOf(const GridTileUiCtrl& tile) { return tile.GetCellOrMechanicCellValue(Box); }

// Doubles as the index into the three effect templates, so it must stay within 0 to 2; 2005 gives
// 1.
int LookOf(int value) { return value >= BlockTypes::Box3Hp ? 2 : value >= BlockTypes::Box2Hp ? 1 : 0; }

}  // namespace

const BoxLutEntry& BoxLutDataModel::ForValue(int value) const {
  const int look = LookOf(value);
  return look == 2 ? boxState3 : look == 1 ? boxState2 : boxState1;
}

void BoxViewCtrl::Init(GridTileUiCtrl& tile, std::shared_ptr<const BoxLutDataModel> lut) {
  tile_ = tile;
  lut_ = std::move(lut);
  if (!config) config = std::make_shared<BoxConfigDataModel>();
  // The resting place that shakes start from, so the node must already stand on its tile when Init
  // is called.
  anchoredPosition_ = GetNode().position;
  ShowValue(BoxValueOf(tile));
  // Dropping an earlier subscription first keeps a second Init on the same tile from handling each
  // hit twice.
  tile.MechanicCleared.Unsubscribe(*this);
  tile.MechanicCleared.Subscribe(*this, [this](MechanicBlockTypes mechanic) {
    if (mechanic == Box) OnBoxHit();
  });
}

void BoxViewCtrl::OnDisable() {
  if (tile_) tile_->MechanicCleared.Unsubscribe(*this);
}

void BoxViewCtrl::OnBoxHit() {
  // Runs after the board's value has changed. A crate on 2003 hit once reads 1003, takes the first
  // look and shakes; hit again it reads 3 and is removed.
  const int value = BoxValueOf(*tile_);
  if (value < BlockTypes::BoxIdxMin) return GetNode().Destroy();
  ShowValue(value);
  Node& node = GetNode();
  // A shake still running would leave the node off its place, and the next one would take that as
  // its centre.
  Tweens::Kill(node);
  node.position = anchoredPosition_;
  Tweens::Shake(node, node.position, config->shakeStrength, config->shakeDuration,
                {.vibrato = config->shakeVibrato, .randomness = 45});
}

void BoxViewCtrl::ShowValue(int value) {
  if (image && lut_) image->sprite = lut_->ForValue(value).sprite;
}

void BoxViewCtrl::Resync() {
  // Only corrects or removes a crate; a cell that newly holds a box gets its crate from Spawn.
  if (!tile_ || !tile_->IsBoxCell()) return GetNode().Destroy();
  Tweens::Kill(GetNode());
  GetNode().SetWorldPosition(tile_->GetNode().WorldPosition());
  anchoredPosition_ = GetNode().position;
  ShowValue(BoxValueOf(*tile_));
}

void BoxViewCtrl::SetBoxSpriteNew(int layers) { ShowValue(layers * BlockTypes::BoxIdxMin); }

void BoxSpawnCtrl::Spawn(GridTileUiCtrl& tile) {
  if (!tile.IsBoxCell() || tile.boxView || !boxViewTemplate || !boxesContainer) return;
  auto& view = Instantiate<BoxViewCtrl>(*boxesContainer, boxViewTemplate);
  // Must come before Init, which records the position as the crate's resting place.
  view.GetNode().SetWorldPosition(tile.GetNode().WorldPosition());
  view.Init(tile, lut);
  tile.boxView = view.GetNode();
  // Drops handles of crates already destroyed, so the list doesn't grow over a long game.
  std::erase_if(views_, [](const Handle<BoxViewCtrl>& each) { return !each; });
  views_.emplace_back(view);
}

void BoxSpawnCtrl::OnEnable() {
  const auto resync = [this] {
    for (const auto& view : views_)
      if (view) view->Resync();
  };
  Listen(this, GameEvents::Get().OnGridDataInitialised, resync);
  Listen(this, GameEvents::Get().OnGridDataModified, resync);
}

void BoxBankViewCtrl::Init(int value) {
  if (image && lut) image->sprite = lut->ForValue(value).sprite;
}

void BoxDamageStateCtrl::OnEnable() {
  Listen(this, BoxMechanicEvents::Get().BoxCollected, [this](const Cell& cell, int index) { Break(cell, index); });
  if (!respondToBoxBreakEffectAction) return;
  Listen(this, BoxMechanicEvents::Get().TriggerBoxBreakEffect, [this](Vec2 position, int layers) {
    if (BoxDamageEffectCtrl* effect = MakeEffect(layers * BlockTypes::BoxIdxMin, position))
      effect->Explode(position, config);
    // Raised even when no burst could be made, so the goal row still follows the count.
    BoxMechanicEvents::Get().RefreshBoxGoalHud.Raise();
  });
}

// The cell is taken by value because the coroutine outlives the event call that passed it.
Routine BoxDamageStateCtrl::Break(Cell cell, int index) {
  GridTileUiCtrl* found = GetGridTileUiFromCellQry::Execute(cell);
  if (!found) co_return;
  // A handle, since the tile may be gone after the wait; it is checked again before use.
  Handle<GridTileUiCtrl> tile = *found;
  // Read before the wait, so the burst matches the box as it was before the hit.
  const int value = BoxValueOf(*tile);
  // Staggers the boxes of one move: at 0.1 s the box with index 2 breaks after 0.2 s, and index 0
  // on the next frame.
  const float delay = (config ? config->baseSpawnDelay : BoxConfigDataModel().baseSpawnDelay) * index;
  // At least until the clear has knocked the layers off the board, which the crate then shows.
  if (delay > 0)
    co_await Seconds(delay);
  else
    co_await NextFrame();
  if (!tile) co_return;
  tile->MechanicCleared.Raise(Box);
  const Vec2 position = tile->GetNode().WorldPosition();
  if (BoxDamageEffectCtrl* effect = MakeEffect(value, position)) effect->Explode(position, config);
}

// Takes a box value in thousands, not a number of layers. Null when the template or the container
// is missing, and callers then skip the burst.
BoxDamageEffectCtrl* BoxDamageStateCtrl::MakeEffect(int value, Vec2 worldPosition) {
  const Template& effect = effectTemplates[LookOf(value)];
  if (!effect || !effectContainer) return nullptr;
  auto& made = Instantiate<BoxDamageEffectCtrl>(*effectContainer, effect);
  made.GetNode().SetWorldPosition(worldPosition);
  return &made;
}

int BoxHudItemViewCtrl::GetCurrentGoalProgress() {
  if (BoxMechanicState::AreAllBoxesCollected()) return CurrentGoalTarget();
  return JourneyGoalProgress();
}

// The first event comes from the classic count, the second from the layered route.
// UnsubscribeGoalEvents must drop the same two.
void BoxHudItemViewCtrl::SubscribeGoalEvents() {
  auto& events = BoxMechanicEvents::Get();
  events.BoxCollected.Subscribe(*this, [this](const Cell&, int) { RefreshProgress(); });
  events.RefreshBoxGoalHud.Subscribe(*this, [this] { RefreshProgress(); });
}

void BoxHudItemViewCtrl::UnsubscribeGoalEvents() {
  auto& events = BoxMechanicEvents::Get();
  events.BoxCollected.Unsubscribe(*this);
  events.RefreshBoxGoalHud.Unsubscribe(*this);
}

}  // namespace Kestrel
