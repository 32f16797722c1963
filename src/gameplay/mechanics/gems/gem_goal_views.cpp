/*
 * Runs the gem's side of the goal display: the HUD item's pictures, the gem that flies to its row,
 * and lists of gem targets. Spawn asks GemGoalHudCtrl where the row lies and how wide it is, then
 * hands over to the Fly coroutine, which raises the target's OnCollected on landing. List items
 * subscribe to that event and read their count from the shared GemTargetDataModel. Completion
 * takes another path, from GemEvents straight to onGoalReached, and does not wait for a landing.
 */
#include "gameplay/mechanics/gems/gem_goal_views.h"

#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {

Sprite GemPicture(const GemDataModel& gem, bool useIcon) {
  const Sprite& loaded = useIcon ? gem.icon : gem.tile;
  // A loaded sprite wins. Only without one is a name built from the prefix and the gem's own image
  // name, and a name that does not exist gives an empty sprite.
  if (loaded) return loaded;
  const std::string name = "gems/" + (useIcon ? gem.iconImgName : gem.tileImgName);
  return Sprite::Exists(name) ? Sprite::Find(name) : Sprite();
}

void GemGoalHudCtrl::OnCreate() {
  // The component is the key of the subscription, which is how OnDestroy can drop it. The lambda
  // captures this, so it must not outlive the component.
  GemEvents::Get().AllGemsCollected.Subscribe(*this, [this] { onGoalReached.Raise(); });
}

void GemGoalHudCtrl::OnDestroy() { GemEvents::Get().AllGemsCollected.Unsubscribe(*this); }

Vec2 GemGoalHudCtrl::GetRelativeGemPosition(const std::string& gemId, const Node& targetArea) const {
  const UiManager* ui = UiManager::Instance();
  const Node* row = ui ? ui->GetHudTargetRectTransform(gemId) : nullptr;
  // The row may sit under another parent, so its position goes through world space into the area's
  // own coordinates.
  return row ? targetArea.WorldToLocal(row->WorldPosition()) : Vec2();
}

Vec2 GemGoalHudCtrl::GetGemSizeDelta(const std::string& gemId) const {
  const UiManager* ui = UiManager::Instance();
  const Node* row = ui ? ui->GetHudTargetRectTransform(gemId) : nullptr;
  return row ? row->RectSize() : Vec2();
}

void GemHudItemViewCtrl::SetTargetDataModel() {
  // Cleared first, so that each early return leaves the item without a target rather than with the
  // one of an earlier goal.
  target_ = nullptr;
  if (!goalTargetData) return Log::Error("[JQ][GemHudItemViewCtrl][SetTargetDataModel] -> goalTargetData is null");
  if (goalTargetData->targetType.empty())
    return Log::Error("[JQ][GemHudItemViewCtrl][SetTargetDataModel] -> goalTargetData.targetType IsNullOrEmpty");
  target_ = GetGemTargetDataFromIdQry::Execute(goalTargetData->targetType);
  if (!target_)
    return Log::Error("[JQ][GemHudItemViewCtrl][SetTargetDataModel] -> Cant find gemTargetDataModel for: {}",
                      goalTargetData->targetType);
  // A target without a gem is still kept; only the pictures stay as they were.
  if (!target_->gem) return;
  if (image) image->sprite = GemPicture(*target_->gem, useIconForImage);
  // The mask takes the icon whatever useIconForImage says.
  if (imageMask) imageMask->sprite = GemPicture(*target_->gem, true);
}

void GemProgressIndicatorCtrl::Show(bool shown) {
  for (const Handle<Image>& picture : {image, glow})
    if (picture) picture->SetEnabled(shown);
  if (!trailEffect) return;
  if (shown)
    trailEffect->Play();
  else
    trailEffect->Stop();
}

// Looked up once, so a HUD made after this indicator is not noticed. One that is merely inactive
// is found.
void GemProgressIndicatorCtrl::OnCreate() { hud_ = Scenes::Get().Find<GemGoalHudCtrl>(Search::IncludeInactive); }

void GemProgressIndicatorCtrl::Spawn(Vec2 from, std::shared_ptr<GemTargetDataModel> target, const Node& container) {
  const std::string id = target && target->gem ? target->gem->guidReadable : std::string();
  // Without a goal display the gem lands where it is.
  const Vec2 to = hud_ ? hud_->GetRelativeGemPosition(id, container) : from;
  // An indicator without a width, or a gem without a row, keeps its size.
  const float width = GetNode().RectSize().x, rowWidth = hud_ ? hud_->GetGemSizeDelta(id).x : 0;
  // Only the widths are compared: an indicator 112 wide bound for a row 56 wide ends at 56 / 112,
  // half its present scale.
  const Vec2 scale = GetNode().scale * (rowWidth > 0 && width > 0 ? rowWidth / width : 1.f);
  if (image && target && target->gem) image->sprite = GemPicture(*target->gem, useIconForImage);
  GetNode().position = from;
  onSpawned.Raise();
  // The flight is not awaited, so the caller goes on while the gem is in the air.
  Fly(from, to, scale, std::move(target));
}

Routine GemProgressIndicatorCtrl::Fly(Vec2 from, Vec2 to, Vec2 scale, std::shared_ptr<GemTargetDataModel> target) {
  co_await Seconds(gemMoveDelay);
  // The lambda holds its own shared pointer, so the target stays alive until the landing even if
  // the level's list of targets is replaced meanwhile.
  const auto land = [this, target] {
    // The row counts the gem only now. One that never lands is counted by the rules alone, until the next one lands.
    if (target) target->OnCollected.Raise();
    WithAudio(&AudioManager::PlayGemLands);
    onMoveCompleted.Raise();
  };
  // Neither the scaling nor the move is awaited, so the two run side by side.
  if (scaleMover) scaleMover->Execute(scale);
  WithAudio(&AudioManager::PlayGemFlyUp, 0);
  onMoveStarted.Raise();
  if (arcMover)
    arcMover->Execute(from, to, land);
  else
    land();
}

BaseIndicatorCtrl* GemIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<GemProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  // The callback parameter is not used: the landing reports through the target's OnCollected
  // instead.
  indicator->Spawn(GetCellAnchoredPosition(container), gemTarget, container);
  return indicator;
}

void LevelGemListViewItemCtrl::SetTarget(std::shared_ptr<GemTargetDataModel> target) {
  // Has to come before target_ changes, or the old target would keep calling this item.
  UnsubscribeFrom(target_);
  target_ = std::move(target);
  if (target_ && target_->gem && image) image->sprite = GemPicture(*target_->gem, useIconForImage);
  Refresh();
  // An item that is already active had its OnEnable before this target was set, so the
  // subscription is made by hand. An inactive one subscribes when it is enabled.
  if (target_ && IsActiveAndEnabled()) OnEnable();
}

// Shows the goal as the end panels give it, without following a target.
void LevelGemListViewItemCtrl::SetData(const JourneyGoalTargetDataModel& goal, int collected) {
  const auto gem = GemDataService::GetDataModelFromId(goal.targetType);
  ShowPicture(gem ? GemPicture(*gem, useIconForImage) : Sprite(), goal.targetType);
  // More collected than asked for shows 0: a goal of 10 with 12 collected does not read -2.
  ShowCount(std::max(goal.targetValue - collected, 0));
  Log::Info("[JQ][SetData] -> GemCollected");
}

void LevelGemListViewItemCtrl::Refresh() {
  // Five without a target, as the list's placeholder reads.
  ShowCount(target_ ? std::max(target_->targetCount - target_->CollectedCount, 0) : 5);
}

void LevelGemListViewItemCtrl::OnEnable() {
  if (!target_) return;
  // The landing only triggers the refresh; the number is the target's CollectedCount at that
  // moment, which can already include gems still in flight.
  target_->OnCollected.Subscribe(*this, [this] {
    Refresh();
    OnLanded();
  });
}

void LevelGemListViewItemCtrl::OnDisable() { UnsubscribeFrom(target_); }

void LevelGemListViewItemCtrl::UnsubscribeFrom(const std::shared_ptr<GemTargetDataModel>& target) {
  if (target) target->OnCollected.Unsubscribe(*this);
}

void GemGeneratorCtrl::OnStart() {
  // Read once, so the level's targets must be set before this component starts.
  const auto& targets = GemsState::GetGemTargetsArr();
  if (targets.empty()) return;
  if (!rowTemplate || !rowContainer) return Log::Error("[JQ][GemGeneratorCtrl] {} has no row template", GetNode().name);
  const int perRow = std::max(gemsPerRow, 1);
  std::vector<Handle<Node>> rows;
  // Rounds up: 9 targets at 4 a row give (9 + 3) / 4 = 3 rows. The lower bound of 1 on perRow
  // keeps the division valid.
  for (int i = 0; i < (std::ssize(targets) + perRow - 1) / perRow; ++i)
    rows.emplace_back(&Instantiate(*rowContainer, rowTemplate));
  for (int i = 0; i < std::ssize(targets); ++i) {
    auto* item = itemTemplate ? Instantiate(*rows[i / perRow], itemTemplate).Get<LevelGemListViewItemCtrl>() : nullptr;
    if (!item) continue;
    item->useIconForImage = useIconForImage;
    // Staggers the items: at 0.08 seconds the third one, with i = 2, gets 0.16. Items shown
    // immediately have this set back to 0 below.
    item->spawnDelay = gemSpawnDelay * i;
    item->SetTarget(targets[i]);
    if (spawnImmediately) {
      item->spawnDelay = 0;
      item->Appear();
    } else {
      // Made transparent but left in place; Draw later makes the waiting items opaque.
      if (Group* group = item->GetNode().Get<Group>()) group->alpha = 0;
      waiting_.emplace_back(item);
    }
  }
}

Routine GemGeneratorCtrl::Draw(bool endGame) {
  if (waiting_.empty()) co_return;
  if (drawGemsDelay > 0) co_await Seconds(drawGemsDelay);
  // The timer covers the whole list and is set before the loop empties it: 5 items at 0.08 raise
  // onDrawCompleted after 0.4 seconds.
  After(*this, gemSpawnDelay * std::ssize(waiting_), [this] { onDrawCompleted.Raise(); });
  // The list is emptied as the loop begins, so a later call finds nothing waiting and returns
  // without raising onDrawCompleted.
  for (const auto& item : std::exchange(waiting_, {})) {
    if (!item) continue;
    if (Group* group = item->GetNode().Get<Group>()) group->alpha = 1;
    if (endGame) item->ShowGameOverInfo();
    item->Appear();
  }
}

}  // namespace Kestrel
