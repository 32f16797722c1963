/*
 * Turns rewards into inventory items and keeps each inventory as JSON text in its own file.
 * Saving, loading and destroying all reach that file through FileOf, which makes the file object
 * on an id's first use and keeps it for later calls.
 */
#include "meta/journey/inventory/inventory_items.h"

#include "engine/io/files.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "kit/core/game_server_models.h"

namespace Kestrel {
namespace {

constexpr std::pair<std::string_view, std::string_view> kPowerUpIds[] = {
    {"tornado_powerup", PowerupsConstants::PowerupBankTornado},
    {"shuffle_powerup", PowerupsConstants::PowerupShuffle},
    {"anvil_powerup", PowerupsConstants::PowerupMagnet}};

}  // namespace

std::string RewardTypesToPowerUpIdsMapper::GetPowerUpId(std::string_view rewardType) {
  for (const auto& [type, id] : kPowerUpIds)
    if (type == rewardType) return std::string(id);
  return "";
}

InventoryItem InventoryItemsFactory::Create(const Corvane::Reward* reward) {
  if (!reward) return nullptr;
  // The low 32 bits are then read as signed: 4294967297 becomes 1, and 4294967295 becomes -1.
  return Create(reward->RewardType, static_cast<int>(static_cast<std::uint32_t>(reward->Quantity)));
}

Palefern::PersistentJsonService& DataServiceInventoryStorage::FileOf(const std::string& inventoryId) {
  auto& file = files_[inventoryId];
  // The lookup above inserts a null entry for a new id, which is filled here.
  if (!file) file = std::make_unique<Palefern::PersistentJsonService>("items", inventoryId);
  return *file;
}

void DataServiceInventoryStorage::Save(const std::string& inventoryId, const Corvane::InventoryData& inventoryData) {
  FileOf(inventoryId).SaveData(ToJsonText(inventoryData));
}

std::optional<Corvane::InventoryData> DataServiceInventoryStorage::Load(const std::string& inventoryId) {
  const std::string text = FileOf(inventoryId).LoadData();
  if (text.empty()) return std::nullopt;
  try {
    return ParseJson<Corvane::InventoryData>(text);
  } catch (const JsonError& error) {
    LogBadJson(inventoryId, error);
    FileOf(inventoryId).SetAside();
    // Text that fails to parse gives the caller the same answer as an empty file.
    return std::nullopt;
  }
}

void DataServiceInventoryStorage::DestroyInventory(const std::string& inventoryId) {
  // A FileError is logged and stops here, so the caller isn't told that clearing failed.
  try {
    FileOf(inventoryId).Clear();
  } catch (const FileError& error) {
    Log::Error("{}: {}", inventoryId, error.what());
  }
}

}  // namespace Kestrel
