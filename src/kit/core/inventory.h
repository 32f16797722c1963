// Counts of items by id. An inventory loads once, when it is made, and saves itself after every change, once the
// item's observers have heard of it.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

class InventoryItemData {
 public:
  InventoryItemData(std::string itemId = "", int count = 0) : ItemId(std::move(itemId)), count_(count) {}

  int Count() const { return count_; }
  void SetCount(int count) { CountChanged.Raise(count, std::exchange(count_, count)); }
  void Members(JsonMembers& m);

  std::string ItemId;
  Event<int, int> CountChanged;  // The current value, then the previous one.

 private:
  int count_;
};

struct InventoryData {
  // Merely asking for an item creates its record.
  InventoryItemData& GetItem(const std::string& itemId);
  void Members(JsonMembers& m);

  // By pointer, since an observer may ask for a new item while its own is being changed.
  OrderedMap<std::string, std::shared_ptr<InventoryItemData>> items;
};

struct IFallbackInventoryLoader {
  virtual ~IFallbackInventoryLoader() = default;
  virtual std::optional<InventoryData> Load(const std::string& inventoryId) = 0;
  virtual void DestroyInventory(const std::string& inventoryId) = 0;
};

struct IStorage : IFallbackInventoryLoader {
  virtual void Save(const std::string& inventoryId, const InventoryData& inventoryData) = 0;
};

// One JSON text under the inventory's id.
struct PreferencesInventoryStorage : IStorage {
  void Save(const std::string& inventoryId, const InventoryData& inventoryData) override;
  std::optional<InventoryData> Load(const std::string& inventoryId) override;
  void DestroyInventory(const std::string& inventoryId) override;
};

// While the storage holds nothing, moves the inventory into it from the first loader that has one.
class StorageWithFallbackLoaders : public IStorage {
 public:
  using Loaders = std::vector<std::shared_ptr<IFallbackInventoryLoader>>;

  StorageWithFallbackLoaders(std::shared_ptr<IStorage> storage, Loaders loaders)
      : storage_(std::move(storage)), loaders_(std::move(loaders)) {}

  void Save(const std::string& inventoryId, const InventoryData& data) override { storage_->Save(inventoryId, data); }
  std::optional<InventoryData> Load(const std::string& inventoryId) override;
  void DestroyInventory(const std::string& inventoryId) override { storage_->DestroyInventory(inventoryId); }

 private:
  std::shared_ptr<IStorage> storage_;
  Loaders loaders_;
};

struct IInventory {
  using Observer = std::function<void(int currentValue, int previousValue)>;

  virtual ~IInventory() = default;
  // Both refuse, with an error in the log, a count below 1 and a change that the item's count cannot take.
  virtual bool Add(const std::string& itemId, int count) = 0;
  virtual bool Remove(const std::string& itemId, int count) = 0;
  virtual int GetItemCount(const std::string& itemId) = 0;
  virtual void SubscribeItemObserver(const std::string& itemId, const Object& owner, Observer handler) = 0;
  virtual void UnsubscribeItemObserver(const std::string& itemId, const Object& owner) = 0;
};

class Inventory : public IInventory {
 public:
  class Builder;

  Inventory(std::string id, std::shared_ptr<IStorage> storage);

  bool Add(const std::string& itemId, int count) override;
  bool Remove(const std::string& itemId, int count) override;
  int GetItemCount(const std::string& itemId) override { return data_.GetItem(itemId).Count(); }
  void SubscribeItemObserver(const std::string& itemId, const Object& owner, Observer handler) override;
  void UnsubscribeItemObserver(const std::string& itemId, const Object& owner) override;

  // Pairs of an id and its record, oldest first.
  auto begin() const { return data_.items.begin(); }
  auto end() const { return data_.items.end(); }

 private:
  bool Change(const std::string& itemId, int by);

  std::string id_;
  std::shared_ptr<IStorage> storage_;
  InventoryData data_;
};

// An empty id or a null argument throws std::invalid_argument.
class Inventory::Builder {
 public:
  static constexpr const char* MainInventoryId = "main_inventory";

  Builder& WithId(std::string inventoryId);
  Builder& WithStorage(std::shared_ptr<IStorage> storage);
  Builder& WithFallbackInventoryLoader(std::shared_ptr<IFallbackInventoryLoader> loader);
  std::shared_ptr<IInventory> Build() const;

 private:
  std::string inventoryId_ = MainInventoryId;
  std::shared_ptr<IStorage> storage_ = std::make_shared<PreferencesInventoryStorage>();
  StorageWithFallbackLoaders::Loaders fallbackLoaders_;
};

}  // namespace Corvane
