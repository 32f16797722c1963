/*
 * Plays the registered items' animations when the pop-up state machine enters a registry's own
 * state, with the leagues' input blocker on meanwhile. The template holds the common run; its two
 * subclasses say what an item plays and what is saved once all have played.
 */
#include "meta/leagues/views/nag_animations.h"

#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel::LeaderboardsModule {

void LeaderboardNagData::Members(JsonMembers& m) { m("was_nag_unlocking_shown", WasNagUnlockingShown); }

template <class Item>
NagAnimationRegistry<Item>::NagAnimationRegistry(std::shared_ptr<IAppStateMachine> popups, std::string_view popupState)
    : popups_(std::move(popups)), popupState_(popupState) {}

template <class Item>
void NagAnimationRegistry<Item>::Initialize() {
  popups_->AppStateChanged.Subscribe(*this, [this](const std::string& state) {
    if (state == popupState_) Run();
  });
}

template <class Item>
void NagAnimationRegistry<Item>::Dispose() {
  popups_->AppStateChanged.Unsubscribe(*this);
}

template <class Item>
Task<> NagAnimationRegistry<Item>::Run() {
  const auto alive = GetLiveness();
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, true);
  // Not inside the state change that gave the turn: the sequence must see its state before it sees "empty".
  co_await NextFrame();
  // The registry may have been destroyed during the frame's wait. Then nothing is played, but the
  // blocker set above still has to be lifted.
  bool animated = static_cast<bool>(alive);
  if (alive) try {
      // The loop walks a copy, so a button that registers or leaves during an animation doesn't
      // disturb it, and the shared pointers keep the items alive until their turn.
      for (const std::shared_ptr<Item> item : std::vector(this->Registry)) co_await Animate(*item);
    } catch (...) {
      // Finish is skipped after a failure, so the saved flag or count stays as it was.
      animated = false;
      ZentrioLogger::LogException();
    }
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, false);
  if (!alive) co_return;
  if (animated) Finish();
  popups_->ChangeState(PopupSequenceCtrl::EmptyStateName);
}

// The template's bodies are in a source file, so an item type without an instantiation here would
// fail to link.
template class NagAnimationRegistry<ILeaderboardsNagFtueAnimatable>;
template class NagAnimationRegistry<ILeaderboardsNagAccumulationAnimatable>;

LeaderboardsNagFtueAnimationRegistry::LeaderboardsNagFtueAnimationRegistry(Container& container)
    : NagAnimationRegistry(container.Resolve<IAppStateMachine>(), PopupState),
      nagData_(container.Resolve<ISavedValue<LeaderboardNagData>>()) {}

void LeaderboardsNagFtueAnimationRegistry::Finish() {
  if (!nagData_->Value()) nagData_->Value().emplace();
  nagData_->Value()->WasNagUnlockingShown = true;
  nagData_->Save();
}

LeaderboardsNagAccumulationAnimationRegistry::LeaderboardsNagAccumulationAnimationRegistry(Container& container)
    : NagAnimationRegistry(container.Resolve<IAppStateMachine>(), PopupState),
      accumulation_(container.Resolve<ISavedValue<LeaguesAccumulationData>>()) {}

Task<> LeaderboardsNagAccumulationAnimationRegistry::Animate(ILeaderboardsNagAccumulationAnimatable& item) {
  return item.Animate(accumulation_->Value() ? accumulation_->Value()->TilesAccumulatedSinceLastAnimation : 0);
}

// The count is cleared here and not in Animate, so that with 12 tiles banked a second button still
// gets 12 after the first has played.
void LeaderboardsNagAccumulationAnimationRegistry::Finish() {
  if (!accumulation_->Value()) accumulation_->Value().emplace();
  accumulation_->Value()->TilesAccumulatedSinceLastAnimation = 0;
  accumulation_->Save();
}

}  // namespace Kestrel::LeaderboardsModule
