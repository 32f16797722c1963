/*
 * Runs the reveal as a chain of timed routines that share three counters. BlockReveal walks the
 * cells and starts a RowSweep after a row's last one; the sweep that ends the page starts
 * PageReveal, which finishes in CompletePage. A stage raises its counter before its first wait and
 * calls EndTest after lowering it. Pages can be recycled during the waits, so the steps carry the
 * page's record along and compare it before touching cells.
 */
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"

#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/lobby/pages/grid_cell_image_animations.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "shared/palefern/math_utils.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {
namespace {

LobbyJourneyPageVisualCtrl* VisualOf(const LobbyPageHandle& page) { return page ? page->PageVisualCtrl() : nullptr; }

// Null once the page has been recycled for another record: its cells are then another page's.
LobbyJourneyPageVisualCtrl* VisualShowing(const LobbyPageHandle& page, const LobbyPagePtr& record) {
  LobbyJourneyPageVisualCtrl* visual = VisualOf(page);
  return visual && visual->PageData() == record ? visual : nullptr;
}

// The callback is moved out before it is called, so a call from inside it finds nothing to repeat,
// and a new callback stored meanwhile is kept.
void CallOnce(std::function<void()>& callback) {
  if (const auto once = std::exchange(callback, {})) once();
}

}  // namespace

void LobbyPageRevealCtrl::OnCreate() {
  _gridCtrl = GetNode().Get<BoardClearGridCtrl>();
  _configRunner = GetNode().Get<BoardClearConfigRunnerCtrl>();
  if (_gridCtrl) _gridCtrl->InitialiseGrid();
  if (!canvas) return;
  // The search includes inactive nodes because the blocker is switched off just below and may
  // already be off.
  if (auto* blocker = canvas->Find<Palefern::Touchable>(Search::IncludeInactive)) _clickBlocker = blocker->GetNode();
  if (_clickBlocker) _clickBlocker->SetActive(false);
}

void LobbyPageRevealCtrl::PlayPageRevealAnimation(std::function<void()> onEnterComplete,
                                                  std::function<void()> onComplete) {
  if (!_gridCtrl || !_configRunner) return;
  // The runner drops the run under way for the new one: the page that it was revealing is finished now.
  CallOnce(_onEnterComplete);
  CallOnce(_onComplete);
  _onEnterComplete = std::move(onEnterComplete);
  _onComplete = std::move(onComplete);
  // The runner takes the completion before the enter callback, the reverse of this method's
  // parameters. Both lambdas read the members when called, not copies made now.
  _configRunner->RunConfig(
      *_gridCtrl, _clickBlocker, [this] { CallOnce(_onComplete); }, [this] { CallOnce(_onEnterComplete); });
}

Vec2 LobbyJourneyPageGridRevealCtrl::GetCellPosition(const EndlessScrollGridItemCellCtrl* cell, const Node* container) {
  if (!cell || !container) return {};
  return Palefern::VectorUtils::GetRelativePosition(&cell->GetUiRect(), container);
}

// OnDisable stops the block stage before it can lower its counter, so counting starts afresh here.
void LobbyJourneyPageGridRevealCtrl::OnEnable() { revealingCells = revealingRows = revealingPages = 0; }

void LobbyJourneyPageGridRevealCtrl::ProcessJourneyCellReveal(std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells,
                                                              LobbyPageHandle page) {
  // The routine is kept so that OnDisable can stop it.
  blockReveal_ = BlockReveal(std::move(cells), std::move(page));
}

Routine LobbyJourneyPageGridRevealCtrl::BlockReveal(std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells,
                                                    LobbyPageHandle page) {
  // The sweeps and page reveals of an earlier run may still be in flight, and its blocks still popping in: all count
  // on, so that the lobby hears the end once, when the last stage of every run is over.
  ++revealingCells;
  if (!cells.empty()) LobbyJourneyEvents::Get().LobbyRevealAnimationActive.Raise(true);
  // The run is planned while the page shows its record, so that a page recycled on the way still ends it on time;
  // from then on each step leaves the cells alone unless the page still shows that record.
  const LobbyJourneyPageVisualCtrl* visual = VisualOf(page);
  const LobbyPagePtr record = visual ? visual->PageData() : nullptr;
  struct Step {
    Handle<EndlessScrollGridItemCellCtrl> cell;
    bool lastInRow, lastOnPage;
  };
  std::vector<Step> steps;
  // Cells that are gone or are not journey levels are dropped here and take up no time in the run.
  for (const Handle<EndlessScrollGridItemCellCtrl>& cell : cells)
    if (cell && cell->IsJourneyLevel())
      steps.push_back(
          {cell, visual && visual->IsLastJourneyCellInRow(*cell), visual && visual->IsLastJourneyCellOnPage(*cell)});
  // Captures copies, because a sweep calls this after BlockReveal may have ended.
  const auto pageReveal = [this, page, record] { PageReveal(page, record); };
  for (const Step& step : steps) {
    if (step.cell && VisualShowing(page, record)) {
      RevealBlock(*step.cell);
      WithAudio(&AudioManager::PlayLobby01BlockReveal);
    }
    // The wait also passes for a skipped cell, which keeps the run's length the same: 10 steps at
    // 0.05 s take 0.5 s.
    co_await Seconds(secondsBetweenBlockReveals);
    // Not awaited, so the next row's blocks appear while this row is swept. With the default times
    // a sweep lasts 0.05 + 0.75 = 0.8 s, longer than ten blocks.
    if (step.lastInRow) RowSweep(step.cell, page, record, step.lastOnPage ? pageReveal : std::function<void()>());
  }
  // Without cells there is no last step to pass the page reveal on, so it starts here.
  if (cells.empty()) PageReveal(page, record);
  --revealingCells;
  EndTest();
}

// The cell itself changes first, so it still turns into a block when the pool has no item or the
// item has no animator.
void LobbyJourneyPageGridRevealCtrl::RevealBlock(EndlessScrollGridItemCellCtrl& cell) {
  cell.AnimateBlockReveal();
  Node* item = blockRevealPoolCtrl ? blockRevealPoolCtrl->GetPoolItem() : nullptr;
  auto* animator = item ? item->Find<GridCellImageAnimatorCtrl>(Search::IncludeInactive) : nullptr;
  if (!animator) return;
  item->SetAsLastSibling();
  item->position = GetCellPosition(&cell, blockRevealContainer.Get());
  animator->AnimateBlockReveal(cell.GetCellSprite());
}

Routine LobbyJourneyPageGridRevealCtrl::RowSweep(Handle<EndlessScrollGridItemCellCtrl> lastCellInRow,
                                                 LobbyPageHandle page, LobbyPagePtr record,
                                                 std::function<void()> pageReveal) {
  ++revealingRows;
  co_await Seconds(secondsBeforeRowReveal);
  // Looked up after the wait, as the page may have been recycled meanwhile. The row is then empty
  // and nothing is shown, but the sweep still takes its full time before the next stage.
  const LobbyJourneyPageVisualCtrl* visual = VisualShowing(page, record);
  const std::vector<Handle<EndlessScrollGridItemCellCtrl>> row =
      visual && lastCellInRow ? visual->GetCellsForRowIndex(lastCellInRow->rowIdx)
                              : std::vector<Handle<EndlessScrollGridItemCellCtrl>>{};
  // Without a pooled effect the row is still uncovered, on the same clock.
  Handle<Node> effect = poolCtrl && !row.empty() ? poolCtrl->GetPoolItem() : nullptr;
  Vec2 start, end;
  if (!row.empty()) {
    // The sweep starts and ends one cellSize outside the row: with cell centres from x = -405 to
    // 405 and a size of 90 it runs from -495 to 495.
    start = GetCellPosition(row.front().Get(), gridContainer.Get()) - Vec2(static_cast<float>(cellSize), 0);
    end = GetCellPosition(row.back().Get(), gridContainer.Get()) + Vec2(static_cast<float>(cellSize), 0);
  }
  ParticleSystem* emitter = effect ? effect->Find<ParticleSystem>(Search::IncludeInactive) : nullptr;
  if (effect) {
    if (auto* particle = effect->Find<UiParticle>(Search::IncludeInactive)) particle->Play();
    // Emission is off for a frame while the pooled effect moves to the start, so no particles
    // appear where it was before.
    if (emitter) emitter->emissionEnabled = false;
    effect->position = start;
  }
  WithAudio(&AudioManager::PlayLobby01LineClear, 0);
  co_await NextFrame();
  // The emitter is searched for again because the effect may have gone during the wait, which
  // would leave the plain pointer dangling.
  if (effect && (emitter = effect->Find<ParticleSystem>(Search::IncludeInactive))) emitter->emissionEnabled = true;

  const double t0 = Time::Get().now, endTime = t0 + rowRevealDuration;
  const int endIndex = static_cast<int>(row.size()) - 1;
  int lastUncovered = -1;
  // Uncovers the cells after the last one done, up to the index, so a slow frame that jumps
  // several columns leaves none out. Cells that are not journey levels are passed over.
  const auto uncoverTo = [&](int index) {
    if (!VisualShowing(page, record)) return;
    for (; lastUncovered < index; ++lastUncovered) {
      const Handle<EndlessScrollGridItemCellCtrl>& cell = row[lastUncovered + 1];
      if (cell && cell->IsJourneyLevel()) cell->AnimateCellReveal();
    }
  };
  while (Time::Get().now < endTime) {
    const float p = std::clamp(static_cast<float>((Time::Get().now - t0) / rowRevealDuration), 0.f, 1.f);
    if (effect) effect->position.x = start.x + (end.x - start.x) * p;
    // For ten cells endIndex is 9, so at p = 0.5 the floor of 4.5 uncovers cells 0 to 4.
    uncoverTo(static_cast<int>(std::floor(p * static_cast<float>(endIndex))));
    co_await NextFrame();
  }
  // The loop ends once the time is up, generally before p has reached 1, so the last cell is left
  // for this call.
  uncoverTo(endIndex);

  --revealingRows;
  // PageReveal raises its own counter before EndTest looks, so the end is not announced between
  // the two stages. A sweep that finishes the page starts that reveal instead of raising the row
  // event.
  if (pageReveal)
    pageReveal();
  else
    JourneyEvents::Get().LobbyRowRevealComplete.Raise();
  EndTest();
}

Routine LobbyJourneyPageGridRevealCtrl::PageReveal(LobbyPageHandle page, LobbyPagePtr record) {
  ++revealingPages;
  co_await Seconds(secondsBeforePageCompleteReveal);
  auto& events = LobbyJourneyEvents::Get();
  // Without a pattern to play, the middle and the completion follow each other at once and no
  // start is announced.
  if (!lobbyPageRevealCtrl) {
    events.LobbyPageRevealAnimationMiddle.Raise(page);
    co_return CompletePage(page, record);
  }
  events.LobbyPageRevealAnimationStart.Raise(page);
  // The pattern can outlast this component, so its completion goes through a handle that is tested
  // first.
  const Handle<LobbyJourneyPageGridRevealCtrl> self = *this;
  lobbyPageRevealCtrl->PlayPageRevealAnimation(
      [page] { LobbyJourneyEvents::Get().LobbyPageRevealAnimationMiddle.Raise(page); },
      [self, page, record] {
        if (self) self->CompletePage(page, record);
      });
}

void LobbyJourneyPageGridRevealCtrl::CompletePage(const LobbyPageHandle& page, const LobbyPagePtr& record) {
  --revealingPages;
  if (AwardsState::AwardIsPending()) AwardsState::SetAwardRevealType(AwardRevealType::None);
  // Only the borders and the picture depend on the record. The sound, the event and the count go
  // ahead for a recycled page too, so listeners still hear the end.
  if (LobbyJourneyPageVisualCtrl* visual = VisualShowing(page, record)) {
    for (const Handle<EndlessScrollGridItemCellCtrl>& cell : visual->cells)
      if (cell) cell->SetAllBorders(false);
    if (visual->gridAlphaMapCtrl) visual->gridAlphaMapCtrl->SetFullImageAlpha(1);
  }
  WithAudio(&AudioManager::PlayLobby01ImageReveal);
  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise(page);
  EndTest();
}

// Called after a stage lowers its counter; the end is announced only when all three are at zero.
void LobbyJourneyPageGridRevealCtrl::EndTest() {
  if (revealingCells == 0 && revealingRows == 0 && revealingPages == 0)
    LobbyJourneyEvents::Get().LobbyRevealAnimationActive.Raise(false);
}

}  // namespace Kestrel
