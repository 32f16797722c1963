/*
 * Turns the valid chest of a level into a stored container, a progress span and a tier to draw.
 * The searches for a neighbouring chest ask the configuration level by level, within a fixed
 * range. SagaChestAwarder compares the last win in the storage with the journey's progress: a
 * finished game records its own win, and CatchUp deals with whatever lies between the two. Running
 * CatchUp again is harmless, because it does nothing once both agree.
 */
#include "meta/journey/chests/saga_chests.h"

#include "gameplay/core/game_events.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/config_load_job.h"

namespace Kestrel {

SagaChestDataProvider::SagaChestDataProvider(Container& container)
    : SagaChestDataProvider(container.Resolve<ISagaChestConfigDataProvider>(),
                            container.Resolve<IItemContainersFactory>()) {}

std::shared_ptr<ItemsContainer> SagaChestDataProvider::TryGetChestForLevel(int levelNumber) {
  const auto chest = config_->TryGetAndValidateChestDataForLevel(levelNumber);
  // The local chest shares the configuration, which keeps the raw reward pointer good for the
  // length of the call.
  return chest ? containers_->Create(chest->reward.get(), ItemSourceType::Saga) : nullptr;
}

std::optional<int> SagaChestDataProvider::TryGetPreviousChestLevel(int levelNumber) {
  // For level 40 the floor is 9, and levels 39 down to 9 are tried before the search gives up. For
  // level 31 the floor is 0, so the search may end at the start with 0; for level 32 it is 1, and
  // reaching 0 gives none.
  const int floor = std::max(levelNumber - 31, 0);
  for (int candidate = levelNumber - 1;; --candidate) {
    // The start of the saga counts only while it lies within the search.
    if (candidate <= 0 || candidate < floor) return candidate >= floor ? std::optional(0) : std::nullopt;
    if (HasChest(candidate)) return candidate;
  }
}

std::optional<int> SagaChestDataProvider::TryGetNextChestLevel(int levelNumber) {
  // The level itself counts: from level 10 the search covers 10 to 39.
  for (int candidate = levelNumber; candidate < levelNumber + MaxChestRangeCheckIterations; ++candidate)
    if (HasChest(candidate)) return candidate;
  return std::nullopt;
}

SagaChestAwarder::SagaChestAwarder(Container& container)
    : chests_(container.Resolve<ISagaChestDataProvider>()),
      config_(container.Resolve<ISagaChestConfigDataProvider>()),
      storage_(container.Resolve<IItemContainersStorage>()),
      journey_(container.Resolve<IJourneyDataProvider>()) {}

void SagaChestAwarder::AwardChestForLevel(int levelNumber) {
  // Recorded without its chest, the win would never get it.
  if (config_->ChestsPlaced()) storage_->RecordSagaWin(levelNumber, chests_->TryGetChestForLevel(levelNumber));
}

int SagaChestAwarder::LevelsWon() const {
  // The index of the current level equals the number of levels before it: index 12 means that
  // levels 1 to 12 are won, and completion adds the thirteenth.
  return journey_->GetGeneralSagaLevel() + (JourneyState::JourneyCompleted() ? 1 : 0);
}

void SagaChestAwarder::CatchUp() {
  const int levelsWon = LevelsWon();
  const std::optional<int> recorded = storage_->GetLastSagaWin();
  // With win 10 recorded and 12 levels won, levels 11 and 12 are awarded. With 45 won the gap of
  // 35 exceeds the limit, so 45 is recorded without a chest, as is the starting point when nothing
  // has been recorded. Progress at or behind the record changes nothing.
  if (recorded && levelsWon > *recorded && levelsWon - *recorded <= MostWinsToCatchUp)
    for (int level = *recorded + 1; level <= levelsWon; ++level) AwardChestForLevel(level);
  else if (!recorded || levelsWon > *recorded)
    storage_->RecordSagaWin(levelsWon, nullptr);
}

void SagaChestAwarder::Start() {
  CatchUp();
  // The saved progress of the journey is read when its levels load, which may come after this start.
  JourneyEvents::Get().OnJourneyLevelsLoaded.Subscribe(*this, [this] { CatchUp(); });
  // Wins that AwardChestForLevel passed over for want of a file are picked up here.
  JourneyEvents::Get().SagaChestsPlaced.Subscribe(*this, [this] { CatchUp(); });
  GameEvents::Get().GameFinished.Subscribe(*this, [this](GameModes mode, Corvane::GameEndReason reason) {
    if (mode == GameModes::Journey && reason == Corvane::GameEndReason::Win)
      AwardChestForLevel(journey_->GetGeneralSagaLevel() + 1);
  });
  // The levels before a level set by hand count as dealt with, so that the next start takes the move for no win.
  JourneyEvents::Get().CurrentLevelSetByHand.Subscribe(*this,
                                                       [this] { storage_->RecordSagaWin(LevelsWon(), nullptr); });
}

void SagaChestAwarder::Dispose() {
  // The callbacks hold a bare pointer to this object, so none may stay subscribed once it is gone.
  GameEvents::Get().GameFinished.Unsubscribe(*this);
  JourneyEvents::Get().OnJourneyLevelsLoaded.Unsubscribe(*this);
  JourneyEvents::Get().SagaChestsPlaced.Unsubscribe(*this);
  JourneyEvents::Get().CurrentLevelSetByHand.Unsubscribe(*this);
}

SagaChestProgressionProvider::SagaChestProgressionProvider(Container& container)
    : SagaChestProgressionProvider(container.Resolve<ISagaChestDataProvider>(),
                                   container.Resolve<IJourneyDataProvider>()) {}

std::optional<Progression<int>> SagaChestProgressionProvider::GetSagaChestProgression(GameModes mode) {
  if (mode != GameModes::Journey) return std::nullopt;
  const int level = journey_->GetGeneralSagaLevel() + 1;
  const auto previous = chests_->TryGetPreviousChestLevel(level);
  if (!previous) return std::nullopt;
  const auto next = chests_->TryGetNextChestLevel(level);
  if (!next) return std::nullopt;
  // At level 12, with chests at 10 and 15, this gives 2 and 5. The next chest lies at or after the
  // level and the previous one before it, so the second number is at least 1.
  return Progression<int>{level - *previous, *next - *previous};
}

SagaChestViewDataProvider::SagaChestViewDataProvider(Container& container)
    : SagaChestViewDataProvider(container.Resolve<ISagaChestConfigDataProvider>()) {}

std::optional<SagaChestViewData> SagaChestViewDataProvider::TryGetChestViewDataForLevel(int levelNumber) {
  const auto chest = config_->TryGetAndValidateChestDataForLevel(levelNumber);
  if (!chest) return std::nullopt;
  return SagaChestViewData{chest->tier, levelNumber};
}

void SagaChestViewDataProvider::FillWithChestViewDataForLevelsInRange(int startLevelNumber, int endLevelNumber,
                                                                      std::vector<SagaChestViewData>* buffer) {
  if (!buffer) return;
  // The bounds may come in either order: 9 and 5 walk from 5 to 9.
  for (int level = std::min(startLevelNumber, endLevelNumber); level <= std::max(startLevelNumber, endLevelNumber);
       ++level)
    if (auto chest = TryGetChestViewDataForLevel(level)) buffer->push_back(*chest);
}

void SagaChestInstaller::Install(Container& builder) {
  builder.RegisterFactory<IConfigLoadJob<SagaRewardsConfig>>([](Container& container) {
    return container.Resolve<IConfigLoadJobFactory>()->Create<SagaRewardsConfig>("saga_chest_rewards");
  });
  builder.Register<SagaChestConfigDataProvider>().As<ISagaChestConfigDataProvider, IGameServerInitCallHandler>();
  builder.Register<SagaChestDataProvider>().As<ISagaChestDataProvider>();
  builder.Register<SagaChestViewDataProvider>().As<ISagaChestViewDataProvider>();
  builder.Register<SagaChestAwarder>().As<ISagaChestAwarder>();
  builder.Register<SagaChestProgressionProvider>().As<ISagaChestProgressionProvider>();
}

}  // namespace Kestrel
