/*
 * Builds a card for every configured puzzle, passes puzzle events on to the cards, and stages the
 * reveal that follows a finished grand prize. The two card lists and the active slot index are the
 * shared state: RefreshActiveGrandPrize works the index out from saved progress, and the
 * scrolling, the landing pieces and the reveal read it. The reveal is a chain through an event and
 * a delayed scroll, from OnNewlyCompletedPuzzleClosed through ContinueGrandPrizeReveal to
 * EndGrandPrizeReveal, and holds the input blocker from the first link to the last. Two smaller
 * controllers serve the debug button and the lobby's notification dot.
 */
#include "meta/puzzles/ui/collection_screen.h"

#include "engine/ui/layout.h"
#include "meta/lobby/menu/snapping_scroll.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/content/game_server_state.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

constexpr std::string_view kLogPrefix = "[IQPuzzleCollectionScreenCtrl]-[CreatePuzzle] ";

// A card made from the template, or none when the template's node lacks the card (logged, and the copy destroyed).
template <class Card>
Card* CreateCard(const Template& cardTemplate, Node& container, std::string_view templateName,
                 std::string_view component) {
  // An unset template yields null without a log entry; the error below is for a template that
  // lacks its card.
  if (!cardTemplate) return nullptr;
  Node& node = Instantiate(container, cardTemplate);
  Card* card = node.Find<Card>(Search::IncludeInactive);
  if (!card) {
    ZentrioLogger::LogError(fmt::format("{}{} does not have a {} component.", kLogPrefix, templateName, component));
    node.Destroy();
  }
  return card;
}

// The same blocker key switches on and off, so a reveal that has begun must reach
// EndGrandPrizeReveal on every path, or input stays blocked.
void SetRevealBlocker(bool active) {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_PuzzleGame_GrandPrizeCollectionReveal,
                                               active);
}

}  // namespace

void IQPuzzleCollectionScreenCtrl::OnStart() {
  // With the feature off no card is built and nothing is subscribed; started_ stays false, which
  // tells OnDestroy that there is nothing to undo.
  if (!IQPuzzleConfigState::IsEnabled()) return;
  started_ = true;
  CreateCards();
  IQPuzzleEvents& events = IQPuzzleEvents::Get();
  events.PuzzleProgressionUpdated.Subscribe(*this, [this](const std::string& id) { OnPuzzleProgressionUpdated(id); });
  events.GrandPrizePieceIndicatorLanded.Subscribe(*this, [this] { OnGrandPrizePieceLanded(); });
  events.FinalGrandPrizePieceIndicatorLanded.Subscribe(*this, [] {});
  events.NewlyCompletedPuzzleClosed.Subscribe(*this,
                                              [this](const std::string& id) { OnNewlyCompletedPuzzleClosed(id); });
}

void IQPuzzleCollectionScreenCtrl::CreateCards() {
  activeGrandPrizeSlotIndex_ = -1;
  grandPrizeInstances_.clear();
  puzzleInstances_.clear();
  // The configuration decides on the grand prize row alone; the grid below is built either way.
  if (GetIQPuzzlePuzzleConfigQry::Execute()) {
    if (grandPrizeCollectionContainer)
      for (const PuzzlePtr& puzzle : GetAllGrandPrizePuzzlesQry::Execute(true))
        if (auto* card = CreateCard<GrandPrizePuzzleCollectionInstanceCtrl>(
                grandPrizeCardTemplate, *grandPrizeCollectionContainer, "grandPrizeCardTemplate",
                "GrandPrizePuzzleCollectionInstanceCtrl")) {
          card->Configure(puzzle);
          // A card's place in this list is its slot number in the snapping row, so the order here
          // must match the order in the container.
          grandPrizeInstances_.emplace_back(*card);
        }
    RefreshActiveGrandPrize();
  }
  if (!puzzleCollectionContainer) return;
  for (const PuzzlePtr& puzzle : GetAllPuzzlesQry::Execute(true))
    if (auto* card = CreateCard<PuzzleCollectionInstanceCtrl>(puzzleCardTemplate, *puzzleCollectionContainer,
                                                              "puzzleCardTemplate", "PuzzleCollectionInstanceCtrl")) {
      card->Configure(puzzle);
      puzzleInstances_.emplace_back(*card);
    }
}

// Shows completed prizes and the first open one, and hides the later ones. With a complete, an
// open and another open card, the first two show, the active index becomes 1, and the row gets two
// slots with slot 1 as the second argument.
void IQPuzzleCollectionScreenCtrl::RefreshActiveGrandPrize() {
  if (grandPrizeInstances_.empty()) return;
  activeGrandPrizeSlotIndex_ = -1;
  bool allComplete = true;
  for (int index = 0; index < std::ssize(grandPrizeInstances_); ++index) {
    GrandPrizePuzzleCollectionInstanceCtrl* card = grandPrizeInstances_[index].Get();
    if (!card) continue;
    const PuzzleProgressionDataModel* progression = card->PuzzleProgression();
    // The row keeps the slots it had.
    if (!progression) return;
    card->SetProgress(static_cast<int>(progression->PiecesUnlocked.size()));
    if (progression->Complete) {
      card->GetNode().SetActive(true);
      continue;
    }
    allComplete = false;
    // This must come before the assignment below: the first open card still sees -1 and shows,
    // while later open cards see its index and hide.
    card->GetNode().SetActive(activeGrandPrizeSlotIndex_ == -1);
    if (activeGrandPrizeSlotIndex_ == -1) activeGrandPrizeSlotIndex_ = index;
  }
  // With nothing left open the last card counts as active, so three completed cards give index 2
  // and three slots.
  if (allComplete) activeGrandPrizeSlotIndex_ = static_cast<int>(grandPrizeInstances_.size()) - 1;
  // Showing and hiding cards changes the row, so the layout is brought up to date before the slots
  // are configured.
  Layout::UpdateAll();
  if (!grandPrizeSnappingScrollCtrl) return;
  const int slots =
      activeGrandPrizeSlotIndex_ == -1 ? static_cast<int>(grandPrizeInstances_.size()) : activeGrandPrizeSlotIndex_ + 1;
  grandPrizeSnappingScrollCtrl->ConfigureSlots(slots, slots - 1);
}

void IQPuzzleCollectionScreenCtrl::OnShowComplete() {
  IQPuzzleEvents::Get().PuzzleCollectionOpened.Raise();
  for (const auto& card : puzzleInstances_)
    if (card) card->RefreshNotification();
  for (const auto& card : grandPrizeInstances_)
    if (card) card->RefreshNotification();
  show_ = ScrollToActiveGrandPrize();
}

// The margins are set a frame after the screen shows, and the scroll waits one frame more, because
// the margins move the cards that it aims at.
Routine IQPuzzleCollectionScreenCtrl::ScrollToActiveGrandPrize() {
  co_await NextFrame();
  CentreGrandPrizes();
  co_await NextFrame();
  if (grandPrizeSnappingScrollCtrl && activeGrandPrizeSlotIndex_ >= 0)
    grandPrizeSnappingScrollCtrl->ScrollToSlotIndex(activeGrandPrizeSlotIndex_, {}, true);
}

// One card in the middle of the view, its neighbours' edges showing.
void IQPuzzleCollectionScreenCtrl::CentreGrandPrizes() {
  if (!grandPrizeLayoutGroup || !grandPrizeLayoutView) return;
  // For a view 1000 wide and a card 600 wide the margin is 200 and the spacing 180, so 20 units of
  // a neighbour show on either side. The padding is cut to a whole number.
  const float margin = (grandPrizeLayoutView->size.x - grandPrizeCardWidth) * 0.5f;
  grandPrizeLayoutGroup->spacing = margin * 0.9f;
  grandPrizeLayoutGroup->padding.left = grandPrizeLayoutGroup->padding.right = std::trunc(margin);
  Layout::UpdateAll();
}

void IQPuzzleCollectionScreenCtrl::OnHideComplete() {
  // The breadcrumbs go first: the lobby's dot refreshes on the event below and would otherwise
  // still count the news that closing clears.
  ClearBreadcrumbs();
  IQPuzzleEvents::Get().PuzzleCollectionClosed.Raise();
}

void IQPuzzleCollectionScreenCtrl::ClearBreadcrumbs() {
  const auto config = GetBreadrcumbConfigQry::Execute();
  // When the configuration clears neither kind, the method leaves before it touches the save or
  // marks it dirty.
  if (!config ||
      (!config->newPieceBreadcrumbClearOnCollectionClosed && !config->newPuzzleBreadcrumbClearOnCollectionClosed))
    return;
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!record) return;
  for (PuzzleProgressionDataModel& progression : record->puzzleProgressions) {
    // A locked puzzle keeps its flags, so closing the collection does not use up its news before
    // the player can open it.
    if (IsPuzzleLockedQry::Execute(progression.PuzzleID, 0)) continue;
    if (config->newPieceBreadcrumbClearOnCollectionClosed) progression.NewPieces = false;
    if (config->newPuzzleBreadcrumbClearOnCollectionClosed) progression.SeenBefore = true;
  }
  IQPuzzleProgressionState::MarkSaveDirty();
}

void IQPuzzleCollectionScreenCtrl::OnPuzzleProgressionUpdated(const std::string& puzzleId) {
  for (const auto& card : grandPrizeInstances_)
    if (card) card->OnPuzzleProgressionUpdated(puzzleId);
  for (const auto& card : puzzleInstances_)
    if (card) card->OnPuzzleProgressionUpdated(puzzleId);
}

void IQPuzzleCollectionScreenCtrl::OnGrandPrizePieceLanded() {
  // The index is -1 while there is no grand prize row, and a piece that lands then is ignored.
  if (activeGrandPrizeSlotIndex_ < 0 || activeGrandPrizeSlotIndex_ >= std::ssize(grandPrizeInstances_)) return;
  if (const auto& card = grandPrizeInstances_[activeGrandPrizeSlotIndex_]) card->OnProgressAdded(1);
}

PuzzleCollectionInstanceCtrl* IQPuzzleCollectionScreenCtrl::GetPuzzleInstance(std::string_view puzzleId) const {
  for (const auto& card : puzzleInstances_)
    if (card && card->Puzzle() && card->Puzzle()->id == puzzleId) return card.Get();
  for (const auto& card : grandPrizeInstances_)
    if (card && card->Puzzle() && card->Puzzle()->id == puzzleId) return card.Get();
  return nullptr;
}

// An ordinary puzzle just plays its card's completion, with input left open. A grand prize blocks
// input and scrolling first, then plays its completion, and the rest waits for the event that ends
// it.
void IQPuzzleCollectionScreenCtrl::OnNewlyCompletedPuzzleClosed(const std::string& puzzleId) {
  SnappingScrollCtrl* row = grandPrizeSnappingScrollCtrl.Get();
  if (!IsPuzzleGrandPrizeQry::Execute(puzzleId)) {
    if (row && activeGrandPrizeSlotIndex_ >= 0) row->ScrollToSlotIndex(activeGrandPrizeSlotIndex_, {}, false);
    if (PuzzleCollectionInstanceCtrl* card = GetPuzzleInstance(puzzleId)) card->PlayPuzzleCompleteSequence();
    return;
  }
  SetRevealBlocker(true);
  if (row) row->SetScrollingEnabled(false);
  GrandPrizePuzzleCollectionInstanceCtrl* completed = nullptr;
  for (const auto& card : grandPrizeInstances_)
    if (card && card->Puzzle() && card->Puzzle()->id == puzzleId) {
      completed = card.Get();
      break;
    }
  // Kept before the refresh moves the index on. If prize 1 was just finished and prize 2 is open,
  // previous is 1 and the index becomes 2; the row goes back to 1 for the completion, and the next
  // step scrolls to 2.
  const int previous = activeGrandPrizeSlotIndex_;
  RefreshActiveGrandPrize();
  if (row && previous >= 0) row->ScrollToSlotIndex(previous, {}, false);
  // Without a card no completion event would come, so the chain goes straight on, which also lifts
  // the blocker in the end.
  if (!completed) return ContinueGrandPrizeReveal();
  // Subscribed before the sequence starts, so that one which ends at once is still heard. The
  // separate owner revealWait_ lets this wait be dropped without touching the screen's other
  // subscriptions.
  IQPuzzleEvents::Get().GrandPrizeCollectionCompletionRevealCompleted.Subscribe(
      revealWait_, [this](const std::string&) { ContinueGrandPrizeReveal(); });
  completed->PlayPuzzleCompleteSequence();
}

void IQPuzzleCollectionScreenCtrl::ContinueGrandPrizeReveal() {
  // The wait is for one completion; left subscribed, a later event would start the scroll again.
  IQPuzzleEvents::Get().GrandPrizeCollectionCompletionRevealCompleted.Unsubscribe(revealWait_);
  SnappingScrollCtrl* row = grandPrizeSnappingScrollCtrl.Get();
  const int next = activeGrandPrizeSlotIndex_;
  // With no row or no valid slot there is nowhere to scroll, but the reveal must still end to give
  // input back.
  if (!row || next < 0 || next >= std::ssize(grandPrizeInstances_)) return EndGrandPrizeReveal();
  // The slot is captured by value, so the unlock plays on the card scrolled to even if the active
  // index changes during the delay. Input returns as the unlock sequence starts, without waiting
  // for its end.
  reveal_ = row->ScrollToSlotAfterDelay(next, [this, next] {
    if (const auto& card = grandPrizeInstances_[next]) card->PlayPuzzleUnlockedSequence();
    EndGrandPrizeReveal();
  });
}

void IQPuzzleCollectionScreenCtrl::EndGrandPrizeReveal() {
  if (grandPrizeSnappingScrollCtrl) grandPrizeSnappingScrollCtrl->SetScrollingEnabled(true);
  SetRevealBlocker(false);
}

void IQPuzzleCollectionScreenCtrl::OnDisable() {
  for (const auto& card : grandPrizeInstances_)
    if (card) card->DeConfigure();
  for (const auto& card : puzzleInstances_)
    if (card) card->DeConfigure();
}

void IQPuzzleCollectionScreenCtrl::OnDestroy() {
  if (!started_) return;
  IQPuzzleEvents& events = IQPuzzleEvents::Get();
  events.PuzzleProgressionUpdated.Unsubscribe(*this);
  events.GrandPrizePieceIndicatorLanded.Unsubscribe(*this);
  events.FinalGrandPrizePieceIndicatorLanded.Unsubscribe(*this);
  events.NewlyCompletedPuzzleClosed.Unsubscribe(*this);
  // This wait has its own owner, so the calls above do not cover it when the screen goes in the
  // middle of a reveal.
  events.GrandPrizeCollectionCompletionRevealCompleted.Unsubscribe(revealWait_);
}

void PuzzleCollectionScreenDebugCtrl::OnCreate() {
  const bool debug = GameServerState::Get().GameServerConfig.IsDebugModeEnabled();
  SetEnabled(debug);
  if (!btnUnlockAllPuzzles) return;
  btnUnlockAllPuzzles->GetNode().SetActive(debug);
  // The handler is attached even when debug mode is off; the IsEnabled check in UnlockAllPuzzles
  // then refuses the click.
  btnUnlockAllPuzzles->OnClick(*this, &PuzzleCollectionScreenDebugCtrl::UnlockAllPuzzles);
}

void PuzzleCollectionScreenDebugCtrl::UnlockAllPuzzles() {
  if (!IsEnabled()) return;
  // The unlock value goes to the largest int before the command runs, so no threshold held in an
  // int lies above it.
  IQPuzzleProgressionState::SetPuzzleUnlockValue(std::numeric_limits<int>::max());
  UnlockAllPuzzlesCmd::Execute();
}

bool IQPuzzleCollectionNotificationCtrl::GetShouldNotificationBeActive() const {
  // One puzzle with news is enough, and the search stops at the first it finds.
  return std::ranges::any_of(GetAllPuzzlesQry::Execute(false), [](const PuzzlePtr& puzzle) {
    return GetPuzzleNotificationActiveQry::Execute(puzzle.get());
  });
}

void IQPuzzleCollectionNotificationCtrl::Refresh() {
  if (notificationObject) notificationObject->SetActive(GetShouldNotificationBeActive());
}

void IQPuzzleCollectionNotificationCtrl::OnStart() {
  IQPuzzleProgressionState::SetReturnToLobbyNotificationActive(false);
  Refresh();
}

// Closing the collection may clear breadcrumbs, and a changed configuration may change the
// puzzles, so both call for a fresh look at the dot.
void IQPuzzleCollectionNotificationCtrl::OnEnable() {
  Listen(this, IQPuzzleConfigState::Get().ConfigChanged, [this] { Refresh(); });
  Listen(this, IQPuzzleEvents::Get().PuzzleCollectionClosed, [this] { Refresh(); });
}

}  // namespace Kestrel
