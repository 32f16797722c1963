// Item containers are chests that the player has earned and not yet opened. The store keeps them in one file that
// always mirrors its list. Opening grants first and removes second, and the grant is recorded beside the power-ups'
// stock, so that a container is granted exactly once whatever moment the app is killed at.
#pragma once

#include "meta/journey/inventory/inventory_items.h"
#include "prelude.h"
#include "shared/shell/data_services.h"

namespace Corvane {
class RemoteConfig;
}

namespace Kestrel {

struct IPowerupsConfigState;

// The chest tier of a reward's attributes: "tier" as a number or a text. None when it is missing or does not parse.
std::optional<int> ParseChestTier(const Json& attributes);

enum class ItemSourceType { Unknown, Saga, Leaderboard };
ENUM_NAMES(ItemSourceType, Unknown, Saga, Leaderboard)

struct ItemsContainer {
  int Id = 0;
  int Tier = -1;  // 1 to 5 as configured, -1 when the reward had none that parses.
  ItemSourceType Source = ItemSourceType::Unknown;
  std::vector<InventoryItem> Content;

  void Members(JsonMembers& m);
};
using IItemsContainer = ItemsContainer;

// Oldest first.
struct ItemContainersStorageData {
  std::vector<std::shared_ptr<ItemsContainer>> Content;
  // The saga level number of the last journey win that the saga chests have dealt with, so that a win saved just
  // before a kill still gets its chest at the next start. Null until the first start that knows of it.
  std::optional<int> LastSagaWin;
  // The event of the last league whose end gave its chest, saved in the same write as the chest, so that a league
  // ended just before a kill gives it once.
  std::optional<int> LastLeagueReward;

  void Members(JsonMembers& m);
};

struct IItemContainersFactory {
  virtual ~IItemContainersFactory() = default;
  // Null without a reward. Every nested reward is an item, but for a null entry.
  virtual std::shared_ptr<ItemsContainer> Create(const Corvane::Reward* reward, ItemSourceType source) = 0;
  virtual std::shared_ptr<ItemsContainer> Create(int id, int tier, ItemSourceType source,
                                                 std::optional<std::vector<InventoryItem>> content) = 0;
};

class ItemContainersFactory : public IItemContainersFactory {
 public:
  explicit ItemContainersFactory(Container& container);
  explicit ItemContainersFactory(std::shared_ptr<IInventoryItemsFactory> items) : items_(std::move(items)) {}

  std::shared_ptr<ItemsContainer> Create(const Corvane::Reward* reward, ItemSourceType source) override;
  std::shared_ptr<ItemsContainer> Create(int id, int tier, ItemSourceType source,
                                         std::optional<std::vector<InventoryItem>> content) override;

 private:
  std::shared_ptr<IInventoryItemsFactory> items_;
};

struct IItemContainersStorage {
  virtual ~IItemContainersStorage() = default;
  // Appends and saves at once.
  virtual void AddContainer(std::shared_ptr<ItemsContainer> container) = 0;
  // From the last stored container to the first.
  virtual void OpenContainersFromSources(const std::vector<ItemSourceType>& sources) = 0;
  // Grants the given container's items when a stored container has the same content, item by item, and removes
  // that one. False when none has, and while a power-up that it holds is not enabled, since that grant would be lost.
  virtual bool TryOpenContainer(const IItemsContainer& container) = 0;
  // Whether opening it now would grant it whole: every power-up that it holds is enabled.
  virtual bool CanOpenContainer(const IItemsContainer& container) = 0;
  // The oldest, or null.
  virtual std::shared_ptr<ItemsContainer> GetFirstOrDefaultContainer() = 0;
  virtual int GetNumberOfContainers() = 0;
  // Oldest first.
  virtual std::vector<std::shared_ptr<ItemsContainer>> GetContainers() = 0;

  virtual std::optional<int> GetLastSagaWin() = 0;
  // Adds the container, if any, and records the win, in one write.
  virtual void RecordSagaWin(int levelNumber, std::shared_ptr<ItemsContainer> container) = 0;
  virtual std::optional<int> GetLastLeagueReward() = 0;
  // Adds the league's chest and records that event's reward, in one write.
  virtual void RecordLeagueReward(int eventId, std::shared_ptr<ItemsContainer> container) = 0;
};

// Opens the Leaderboard containers of earlier runs without a screen, once the remote configuration has applied: at
// start when a cached one is in force, and otherwise at its first update.
class ItemContainersStorage : public Object,
                              public IItemContainersStorage,
                              public IStartable,
                              public ITickable,
                              public IDisposable {
 public:
  static constexpr std::string_view FolderName = "items", FileName = "items-containers-items";

  explicit ItemContainersStorage(Container& container);
  ItemContainersStorage(std::shared_ptr<IDataServiceWrapper<ItemContainersStorageData>> data,
                        std::shared_ptr<IPowerupsConfigState> powerups);

  void AddContainer(std::shared_ptr<ItemsContainer> container) override;
  void OpenContainersFromSources(const std::vector<ItemSourceType>& sources) override;
  bool TryOpenContainer(const IItemsContainer& container) override;
  bool CanOpenContainer(const IItemsContainer& container) override;
  std::shared_ptr<ItemsContainer> GetFirstOrDefaultContainer() override;
  int GetNumberOfContainers() override { return static_cast<int>(data_->Value().Content.size()); }
  std::vector<std::shared_ptr<ItemsContainer>> GetContainers() override { return data_->Value().Content; }
  std::optional<int> GetLastSagaWin() override { return data_->Value().LastSagaWin; }
  void RecordSagaWin(int levelNumber, std::shared_ptr<ItemsContainer> container) override;
  std::optional<int> GetLastLeagueReward() override { return data_->Value().LastLeagueReward; }
  void RecordLeagueReward(int eventId, std::shared_ptr<ItemsContainer> container) override;

  void Start() override;
  void Tick() override;
  void Dispose() override;

 private:
  static inline const std::vector<ItemSourceType> kAutoOpenSources = {ItemSourceType::Leaderboard};

  void Grant(const IItemsContainer& container);
  // Removes what an open of the last run granted without removing.
  void FinishInterruptedOpens();

  std::shared_ptr<IDataServiceWrapper<ItemContainersStorageData>> data_;
  std::shared_ptr<IPowerupsConfigState> powerups_;
  std::shared_ptr<Corvane::RemoteConfig> remoteConfig_;
  InventoryItemsComparer comparer_;
  double nextRetry_ = 0;  // Real seconds.
  bool autoOpenDue_ = false;
};

struct InventoryInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
