// Inventory items are what a chest holds: a reward type's text and a count. Every item is a power-up grant; the
// mappers here are the one place that ties a reward type to a power-up.
#pragma once

#include "kit/core/inventory.h"
#include "prelude.h"
#include "shared/data/reward_types.h"
#include "shared/palefern/persistence.h"

namespace Corvane {
struct Reward;
}

namespace Kestrel {

struct RewardTypesToPowerUpIdsMapper {
  // Empty unless the reward type names a power-up.
  static std::string GetPowerUpId(std::string_view rewardType);
  // Empty unless the id names a power-up.
};

struct RewardTypesGrouper {
  static bool IsPowerUp(RewardType type) {
    return type == RewardType::TornadoPowerUp || type == RewardType::ShufflePowerUp || type == RewardType::AnvilPowerUp;
  }
  static bool IsPowerUp(std::string_view rewardType) { return IsPowerUp(RewardTypesMapper::GetEnum(rewardType)); }
};

using InventoryItem = std::shared_ptr<Corvane::InventoryItemData>;

struct IInventoryItemsFactory {
  virtual ~IInventoryItemsFactory() = default;
  // Null without a reward. The count is the quantity's low 32 bits.
  virtual InventoryItem Create(const Corvane::Reward* reward) = 0;
  virtual InventoryItem Create(RewardType type, int quantity) = 0;
  virtual InventoryItem Create(std::string rewardType, int quantity) = 0;
};

struct InventoryItemsFactory : IInventoryItemsFactory {
  InventoryItem Create(const Corvane::Reward* reward) override;
  InventoryItem Create(RewardType type, int quantity) override {
    return Create(RewardTypesMapper::GetString(type), quantity);
  }
  InventoryItem Create(std::string rewardType, int quantity) override {
    return std::make_shared<Corvane::InventoryItemData>(std::move(rewardType), quantity);
  }
};

// Equal when both are missing, or both hold the same id (ordinal) and count.
struct InventoryItemsComparer {
  bool Equals(const InventoryItem& a, const InventoryItem& b) const {
    if (!a || !b) return !a && !b;
    return a->ItemId == b->ItemId && a->Count() == b->Count();
  }
};

// Each inventory in a file of its own, named by its id, in the folder "items".
class DataServiceInventoryStorage : public Corvane::IStorage {
 public:
  void Save(const std::string& inventoryId, const Corvane::InventoryData& inventoryData) override;
  std::optional<Corvane::InventoryData> Load(const std::string& inventoryId) override;
  void DestroyInventory(const std::string& inventoryId) override;

 private:
  Palefern::PersistentJsonService& FileOf(const std::string& inventoryId);

  std::map<std::string, std::unique_ptr<Palefern::PersistentJsonService>, std::less<>> files_;
};

}  // namespace Kestrel
