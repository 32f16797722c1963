/*
 * Splits a score into small tiles that fly to the league counter, which grows by a tile's share
 * only when that tile lands. On start the widget hands itself to the presenter, if one is
 * registered. Initialize has to come before the scores, since it stores the colour the tiles take
 * and fills their pool. AddScore then starts one coroutine per tile; these share the pool and the
 * counter, and check their handles again after a wait, because the tile or the widget may be gone
 * by then.
 */
#include "meta/leagues/views/league_counter.h"

#include "gameplay/presentation/goal_movers.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel::LeaderboardsModule {

// A score of 32 gives 15 tiles: 32 / 15 is 2 and 32 % 15 is 2, so the first two carry 3 and the
// other thirteen 2, which makes 6 + 26. They set off at 100, 160 and so on up to 940 ms.
std::vector<TileFlight> SplitIntoTiles(int score) {
  if (score < 1) return {};
  // Below fifteen points there are as many tiles as points, so no tile carries zero.
  const int count = std::min(score, GameplayLiveOpsWidgetView::MaxScoringParticles);
  std::vector<TileFlight> tiles;
  for (int i = 0; i < count; ++i)
    tiles.push_back({score / count + (i < score % count ? 1 : 0),
                     GameplayLiveOpsWidgetView::FirstTileDelayMs + GameplayLiveOpsWidgetView::DelayBetweenTiles * i});
  return tiles;
}

std::string CounterText(int amount) { return amount < 1000 ? std::to_string(amount) : "999+"; }

void TintableBlockGoalView::OnCreate() {
  if (vozazozodeSequencesWrapper) vozazozodeSequencesWrapper->Initialize();
}

void TintableBlockGoalView::Update() {
  if (vozazozodeSequencesWrapper) vozazozodeSequencesWrapper->Tick(Time::Get().delta);
}

void TintableBlockGoalView::Init(std::string_view color, int amount) {
  SetAmount(amount);
  if (gradientMappingController) gradientMappingController->SetColor(color);
}

// The full number is kept even when the text is capped, so Add goes on from the true amount: 990
// plus 20 is stored as 1010 and shown as "999+".
void TintableBlockGoalView::SetAmount(int amount) {
  currentAmount_ = amount;
  if (amountText) amountText->text = CounterText(amount);
}

void TintableBlockGoalView::Collect() {
  if (vozazozodeSequencesWrapper) vozazozodeSequencesWrapper->PlayInstantly("Collect");
}

void TintableBlockFlyingParticleView::MoveTo(Vec2 from, Vec2 to) {
  const Node& parent = *GetNode().Parent();
  // The event comes before the tile goes inactive. Inactive is what TakeParticle reads as free, so
  // the tile can't be handed out again while its listeners are still being told.
  const auto land = [this] {
    OnMoveComplete.Raise();
    GetNode().SetActive(false);
  };
  if (!arcMoveCtrl) return land();
  arcMoveCtrl->Execute(parent.WorldToLocal(from), parent.WorldToLocal(to), land);
}

void GameplayLiveOpsWidgetView::Inject(Container& container) {
  presenter_ = container.TryResolve<IGameplayLiveOpsPresenter>();
}

void GameplayLiveOpsWidgetView::OnStart() {
  if (presenter_) presenter_->SetWidgetView(*this);
}

void GameplayLiveOpsWidgetView::Initialize(const GameplayLiveOpsWidgetViewInitializationArgs& args) {
  args_ = args;
  leaderboardGoalView->Init(args.Color, args.CurrentScore);
  // The tiles of the largest flight are made now, with the game, rather than in the frame of the clear that first
  // flies them.
  if (particle && particleContainer)
    while (std::ssize(pool_) < MaxScoringParticles)
      pool_.emplace_back(particle(*particleContainer))->GetNode().SetActive(false);
}

void GameplayLiveOpsWidgetView::Hide() {
  if (fadeGroup) fadeGroup->alpha = 0;
  leaderboardGoalView->GetNode().SetActive(false);
  if (developerButtons) developerButtons->SetActive(false);
}

void GameplayLiveOpsWidgetView::AddScore(int score, std::optional<Vec2> position) {
  const Vec2 start = position.value_or(kScreenSize / 2.f);  // With no placement to fly from: the screen's middle.
  for (const TileFlight& flight : SplitIntoTiles(score)) {
    TintableBlockFlyingParticleView& tile = TakeParticle();
    tile.Init(args_.Color, flight.amount);
    // The whole batch is taken and placed at once; a tile waits at the start point until its delay
    // is over.
    tile.GetNode().SetWorldPosition(start);
    FlyParticle(tile, start, flight.delayMs, flight.amount);
  }
}

// Reuses the first inactive tile and builds another only when all are in use, so overlapping
// batches can grow the pool past fifteen. Tiles destroyed meanwhile are dropped first, as the loop
// reads through every handle.
TintableBlockFlyingParticleView& GameplayLiveOpsWidgetView::TakeParticle() {
  std::erase_if(pool_, [](const Handle<TintableBlockFlyingParticleView>& tile) { return !tile; });
  for (const Handle<TintableBlockFlyingParticleView>& tile : pool_)
    if (!tile->GetNode().IsActiveSelf()) {
      tile->GetNode().SetActive(true);
      return *tile;
    }
  return *pool_.emplace_back(particle(*particleContainer));
}

Task<> GameplayLiveOpsWidgetView::FlyParticle(Handle<TintableBlockFlyingParticleView> tile, Vec2 start, int delayMs,
                                              int amount) {
  const Handle<GameplayLiveOpsWidgetView> self(*this);
  co_await Seconds(delayMs / 1000.0);
  if (!tile || !self) co_return;
  if (!co_await Land(tile, start) || !self) co_return;
  if (onTileLanded) onTileLanded();
  leaderboardGoalView->Collect();
  leaderboardGoalView->Add(amount);
}

Task<bool> GameplayLiveOpsWidgetView::Land(Handle<TintableBlockFlyingParticleView> tile, Vec2 start) {
  const Handle<GameplayLiveOpsWidgetView> self(*this);
  bool landed = false;
  // Subscribed before MoveTo, which raises the event during the call when the tile has no arc
  // controller.
  const SubscriptionId landing = tile->OnMoveComplete.Subscribe(*this, [&landed] { landed = true; });
  tile->MoveTo(start, targetRect->WorldPosition());
  // A destroyed tile raises no event, so its loss must end the wait too.
  co_await Until([&landed, tile] { return landed || !tile; });
  // The listener writes to a local of this coroutine and the tile will fly again, so it must not
  // stay subscribed.
  if (tile) tile->OnMoveComplete.Unsubscribe(landing);
  co_return landed&& self;
}

void GameplayLiveOpsWidgetView::Show() {
  leaderboardGoalView->GetNode().SetActive(true);
  if (fadeGroup) fadeGroup->alpha = 1;
  if (developerButtons) developerButtons->SetActive(true);
}

Task<> GameplayLiveOpsWidgetView::DebugSpawn() {
  if (!startRect) co_return;
  const Handle<GameplayLiveOpsWidgetView> self(*this);
  TintableBlockFlyingParticleView& tile = TakeParticle();
  tile.Init(args_.Color, 1);
  const Vec2 start = startRect->WorldPosition();
  tile.GetNode().SetWorldPosition(start);
  if (co_await Land(tile, start) && self) leaderboardGoalView->Collect();
}

}  // namespace Kestrel::LeaderboardsModule
