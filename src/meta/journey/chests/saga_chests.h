// What rests on the chest of a level: the container that a won level stores, the progress towards the next chest, and
// the tiers that the journey pages draw. A level number here is the 1-based saga level, the general saga level index
// plus 1.
#pragma once

#include "gameplay/core/saga_chest_progression.h"
#include "meta/journey/chests/saga_chest_config.h"
#include "meta/journey/inventory/item_containers.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct IJourneyDataProvider;

struct SagaChestViewData {
  int Tier = -1;
  int OriginLevelNumber = 0;

  bool operator==(const SagaChestViewData&) const = default;
};

struct ISagaChestDataProvider {
  virtual ~ISagaChestDataProvider() = default;
  // A Saga container, or null when the level has no valid chest.
  virtual std::shared_ptr<ItemsContainer> TryGetChestForLevel(int levelNumber) = 0;
  // The nearest chest level among the 31 before, or 0 when the start of the saga comes first. None when those 31
  // levels hold no chest and the start lies further back.
  virtual std::optional<int> TryGetPreviousChestLevel(int levelNumber) = 0;
  // The first chest level among this one and the 29 after it.
  virtual std::optional<int> TryGetNextChestLevel(int levelNumber) = 0;
};

class SagaChestDataProvider : public ISagaChestDataProvider {
 public:
  static constexpr int MaxChestRangeCheckIterations = 30;

  explicit SagaChestDataProvider(Container& container);
  SagaChestDataProvider(std::shared_ptr<ISagaChestConfigDataProvider> config,
                        std::shared_ptr<IItemContainersFactory> containers)
      : config_(std::move(config)), containers_(std::move(containers)) {}

  std::shared_ptr<ItemsContainer> TryGetChestForLevel(int levelNumber) override;
  std::optional<int> TryGetPreviousChestLevel(int levelNumber) override;
  std::optional<int> TryGetNextChestLevel(int levelNumber) override;

 private:
  bool HasChest(int levelNumber) { return config_->TryGetAndValidateChestDataForLevel(levelNumber).has_value(); }

  std::shared_ptr<ISagaChestConfigDataProvider> config_;
  std::shared_ptr<IItemContainersFactory> containers_;
};

struct ISagaChestAwarder {
  virtual ~ISagaChestAwarder() = default;
  virtual void AwardChestForLevel(int levelNumber) = 0;
};

// Awards the chest of every won journey level, for the whole run. The win is recorded with its chest, so a win that
// was saved just before a kill gets its chest at the next start: the journey saves a win before the game announces it.
// Nor is a win recorded while no file has placed the chests yet: it is awarded once one has been read.
class SagaChestAwarder : public Object, public ISagaChestAwarder, public IStartable, public IDisposable {
 public:
  // The most wins after the last recorded one that a catch-up awards: those of levels played while no file placed the
  // chests. A longer run comes from damaged progress, which earns no chests.
  static constexpr int MostWinsToCatchUp = 30;

  explicit SagaChestAwarder(Container& container);

  void AwardChestForLevel(int levelNumber) override;
  void Start() override;
  void Dispose() override;

 private:
  // Awards the levels after the last recorded win, up to a few, when the journey shows them won, and records progress
  // made otherwise.
  void CatchUp();
  // The saga levels won so far. The journey's last level stays current once won, so its win shows only as the
  // journey's completion.
  int LevelsWon() const;

  std::shared_ptr<ISagaChestDataProvider> chests_;
  std::shared_ptr<ISagaChestConfigDataProvider> config_;
  std::shared_ptr<IItemContainersStorage> storage_;
  std::shared_ptr<IJourneyDataProvider> journey_;
};

class SagaChestProgressionProvider : public ISagaChestProgressionProvider {
 public:
  explicit SagaChestProgressionProvider(Container& container);
  SagaChestProgressionProvider(std::shared_ptr<ISagaChestDataProvider> chests,
                               std::shared_ptr<IJourneyDataProvider> journey)
      : chests_(std::move(chests)), journey_(std::move(journey)) {}

  std::optional<Progression<int>> GetSagaChestProgression(GameModes mode) override;

 private:
  std::shared_ptr<ISagaChestDataProvider> chests_;
  std::shared_ptr<IJourneyDataProvider> journey_;
};

struct ISagaChestViewDataProvider {
  virtual ~ISagaChestViewDataProvider() = default;
  virtual std::optional<SagaChestViewData> TryGetChestViewDataForLevel(int levelNumber) = 0;
  // Appends, in ascending order, the view data of each level with a chest between the two bounds, both included.
  virtual void FillWithChestViewDataForLevelsInRange(int startLevelNumber, int endLevelNumber,
                                                     std::vector<SagaChestViewData>* buffer) = 0;
};

class SagaChestViewDataProvider : public ISagaChestViewDataProvider {
 public:
  explicit SagaChestViewDataProvider(Container& container);
  explicit SagaChestViewDataProvider(std::shared_ptr<ISagaChestConfigDataProvider> config)
      : config_(std::move(config)) {}

  std::optional<SagaChestViewData> TryGetChestViewDataForLevel(int levelNumber) override;
  void FillWithChestViewDataForLevelsInRange(int startLevelNumber, int endLevelNumber,
                                             std::vector<SagaChestViewData>* buffer) override;

 private:
  std::shared_ptr<ISagaChestConfigDataProvider> config_;
};

struct SagaChestInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
