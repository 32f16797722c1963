/*
 * Keeps item counts in memory and writes the whole set as one JSON text after a change. A change
 * runs from Add or Remove, which check the count, through Change, which sets it, lets the
 * observers hear of it and then saves. Loading happens in the constructor, through a storage that
 * may first import the data from a fallback loader. Looking an item up creates its record, so
 * reads and subscriptions work for ids not seen before.
 */
#include "kit/core/inventory.h"

#include "engine/io/preferences.h"

namespace Corvane {

// These names are the keys in saved inventories, so renaming one loses the stored value. Reading
// sets the count directly and raises no CountChanged.
void InventoryItemData::Members(JsonMembers& m) {
  m("itemId", ItemId);
  m("count", count_);
}

InventoryItemData& InventoryData::GetItem(const std::string& itemId) {
  auto& item = items[itemId];
  if (!item) item = std::make_shared<InventoryItemData>(itemId);
  return *item;
}

void InventoryData::Members(JsonMembers& m) {
  JSON_FIELDS(m, items);
  // A null record in the text is dropped, so that code iterating over the items meets only real
  // ones.
  if (m.Reading()) items.EraseIf([](const auto& entry) { return !entry.second; });
}

void PreferencesInventoryStorage::Save(const std::string& inventoryId, const InventoryData& inventoryData) {
  Preferences::SetString(inventoryId, ToJsonText(inventoryData));
  Preferences::Save();
}

std::optional<InventoryData> PreferencesInventoryStorage::Load(const std::string& inventoryId) {
  const std::string text = Preferences::GetString(inventoryId);
  if (text.empty()) return std::nullopt;
  return ParseJsonOr<std::optional<InventoryData>>(text, inventoryId);
}

void PreferencesInventoryStorage::DestroyInventory(const std::string& inventoryId) {
  Preferences::DeleteKey(inventoryId);
}

std::optional<InventoryData> StorageWithFallbackLoaders::Load(const std::string& inventoryId) {
  // Stored data wins, even if it has no items; the loaders are asked only when there is none.
  if (auto stored = storage_->Load(inventoryId)) return stored;
  for (const auto& loader : loaders_)
    if (auto imported = loader->Load(inventoryId)) {
      // Saved before the source is destroyed, so a Save that throws leaves the old copy in place.
      storage_->Save(inventoryId, *imported);
      loader->DestroyInventory(inventoryId);
      return imported;
    }
  return std::nullopt;
}

// The members are initialised in the order of their declaration, and data_ needs both id_ and
// storage_, so it must stay declared last.
Inventory::Inventory(std::string id, std::shared_ptr<IStorage> storage)
    : id_(std::move(id)), storage_(std::move(storage)), data_(storage_->Load(id_).value_or(InventoryData())) {}

// The count is checked first, so the subtraction cannot overflow. With 2147483640 held, adding 10
// is refused, since the limit is then 2147483637.
bool Inventory::Add(const std::string& itemId, int count) {
  if (count < 1)
    Log::Error("It's not possible to add {}. Value must be positive.", count);
  else if (GetItemCount(itemId) > std::numeric_limits<int>::max() - count)
    Log::Error("It's not possible to add {}. The inventory cannot hold that many {} items.", count, itemId);
  else
    return Change(itemId, count);
  return false;
}

// Removing all that is held leaves a record with a count of 0.
bool Inventory::Remove(const std::string& itemId, int count) {
  if (count < 1)
    Log::Error("It's not possible to remove negative value. Value must be positive.");
  else if (const int held = GetItemCount(itemId); held < count)
    Log::Error("There are only {} {} items in inventory. It's not possible to Remove {}", held, itemId, count);
  else
    return Change(itemId, -count);
  return false;
}

// The callers have checked the range. Taking 2 from 5 passes -2, and observers hear 3, then 5.
bool Inventory::Change(const std::string& itemId, int by) {
  InventoryItemData& item = data_.GetItem(itemId);
  item.SetCount(item.Count() + by);
  storage_->Save(id_, data_);
  return true;
}

void Inventory::SubscribeItemObserver(const std::string& itemId, const Object& owner, Observer handler) {
  data_.GetItem(itemId).CountChanged.Subscribe(owner, std::move(handler));
}

void Inventory::UnsubscribeItemObserver(const std::string& itemId, const Object& owner) {
  data_.GetItem(itemId).CountChanged.Unsubscribe(owner);
}

Inventory::Builder& Inventory::Builder::WithId(std::string inventoryId) {
  if (inventoryId.empty()) throw std::invalid_argument("Inventory id cannot be null or empty.");
  inventoryId_ = std::move(inventoryId);
  return *this;
}

Inventory::Builder& Inventory::Builder::WithStorage(std::shared_ptr<IStorage> storage) {
  if (!storage) throw std::invalid_argument("storage is null");
  storage_ = std::move(storage);
  return *this;
}

Inventory::Builder& Inventory::Builder::WithFallbackInventoryLoader(std::shared_ptr<IFallbackInventoryLoader> loader) {
  if (!loader) throw std::invalid_argument("fallbackInventoryLoader is null");
  fallbackLoaders_.push_back(std::move(loader));
  return *this;
}

// The builder keeps its settings and can build again; such inventories share the storage object,
// but each holds its own counts.
std::shared_ptr<IInventory> Inventory::Builder::Build() const {
  return std::make_shared<Inventory>(inventoryId_,
                                     std::make_shared<StorageWithFallbackLoaders>(storage_, fallbackLoaders_));
}

}  // namespace Corvane
