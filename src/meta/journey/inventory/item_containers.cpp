/*
 * Turns rewards into stored chests, and stored chests into power-ups. The factory converts a
 * reward's nested rewards to items, the storage appends the result to its saved list, and an open
 * runs through a content match, an enabled check, the grant and the removal. Two records take
 * part, the container list behind data_ and the grant marks in PowerupsProgressionState, and they
 * are written in a fixed order so that the next start can tell how far an interrupted open came.
 * Start settles such opens before Tick opens anything unasked.
 */
#include "meta/journey/inventory/item_containers.h"

#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/core/powerups_rewards.h"
#include "kit/core/game_server_models.h"
#include "kit/core/remote_config.h"
#include "shared/data/journey.h"

namespace Kestrel {
namespace {

// A source without a case here still grants its items, but under Unknown.
PowerUpSourceType PowerUpSourceOf(ItemSourceType source) {
  switch (source) {
    case ItemSourceType::Saga: return PowerUpSourceType::SagaChest;
    case ItemSourceType::Leaderboard: return PowerUpSourceType::LeaderboardChest;
    default: return PowerUpSourceType::Unknown;
  }
}

}  // namespace

// Going through text lets 3 and "3" take the same path into ParseInt. Attributes that are no
// object count as having no tier.
std::optional<int> ParseChestTier(const Json& attributes) {
  const Json* tier = attributes.IsObject() ? attributes.Find("tier") : nullptr;
  return tier ? ParseInt(tier->ToString()) : std::nullopt;
}

void ItemsContainer::Members(JsonMembers& m) {
  m("id", Id);
  m("tier", Tier);
  m("source", Source);
  m("content", Content);
  // Dropped on reading only, so that a save leaves the object as it was.
  if (m.Reading()) std::erase(Content, nullptr);
}

void ItemContainersStorageData::Members(JsonMembers& m) {
  m("content", Content);
  m("last_saga_win", LastSagaWin, JsonFlags::OmitNull);
  m("last_league_reward", LastLeagueReward, JsonFlags::OmitNull);
  if (!m.Reading()) return;
  // The storage dereferences its entries without a test, so no null may enter the list, neither
  // from the file here nor through the methods that add.
  std::erase(Content, nullptr);
  // A damaged level counts as none on record: the next catch-up records the progress without a chest.
  if (LastSagaWin && (*LastSagaWin < 0 || *LastSagaWin > kMostSagaLevels)) LastSagaWin.reset();
}

ItemContainersFactory::ItemContainersFactory(Container& container)
    : items_(container.Resolve<IInventoryItemsFactory>()) {}

// The reward's Name becomes the container's id, so two chests of the same reward share an id. That
// is why the storage counts containers by id instead of taking an id as unique. A reward with
// nothing nested gives an empty container, not null.
std::shared_ptr<ItemsContainer> ItemContainersFactory::Create(const Corvane::Reward* reward, ItemSourceType source) {
  if (!reward) return nullptr;
  std::vector<InventoryItem> content;
  for (const std::optional<Corvane::Reward>& nested : reward->Rewards)
    if (nested) content.push_back(items_->Create(&*nested));
  return Create(reward->Name, ParseChestTier(reward->Attributes).value_or(-1), source, std::move(content));
}

// Absent content gives null, while an empty vector gives a container without items.
std::shared_ptr<ItemsContainer> ItemContainersFactory::Create(int id, int tier, ItemSourceType source,
                                                              std::optional<std::vector<InventoryItem>> content) {
  if (!content) return nullptr;
  return std::make_shared<ItemsContainer>(ItemsContainer{id, tier, source, std::move(*content)});
}

ItemContainersStorage::ItemContainersStorage(Container& container)
    : ItemContainersStorage(container.Resolve<IDataServiceWrapper<ItemContainersStorageData>>(),
                            container.Resolve<IPowerupsConfigState>()) {
  // Optional: the other constructor leaves it null too, so Start and Dispose test it.
  remoteConfig_ = container.TryResolve<Corvane::RemoteConfig>();
}

ItemContainersStorage::ItemContainersStorage(std::shared_ptr<IDataServiceWrapper<ItemContainersStorageData>> data,
                                             std::shared_ptr<IPowerupsConfigState> powerups)
    : data_(std::move(data)), powerups_(std::move(powerups)) {}

void ItemContainersStorage::AddContainer(std::shared_ptr<ItemsContainer> container) {
  if (!container) return;
  data_->Value().Content.push_back(std::move(container));
  data_->Save();
}

// A null container still records the level, which marks a win without a chest as dealt with.
void ItemContainersStorage::RecordSagaWin(int levelNumber, std::shared_ptr<ItemsContainer> container) {
  if (container) data_->Value().Content.push_back(std::move(container));
  data_->Value().LastSagaWin = levelNumber;
  data_->Save();
}

void ItemContainersStorage::RecordLeagueReward(int eventId, std::shared_ptr<ItemsContainer> container) {
  if (container) data_->Value().Content.push_back(std::move(container));
  data_->Value().LastLeagueReward = eventId;
  data_->Save();
}

void ItemContainersStorage::OpenContainersFromSources(const std::vector<ItemSourceType>& sources) {
  if (sources.empty()) return;
  // Opening removes entries, so the walk goes over a copy.
  const auto stored = data_->Value().Content;
  // The shared pointers in the copy also keep each container alive while TryOpenContainer erases
  // it from the list. A source named twice changes nothing, as any count above zero will do.
  for (auto container = stored.rbegin(); container != stored.rend(); ++container)
    if (std::ranges::count(sources, (*container)->Source) > 0) TryOpenContainer(**container);
}

// The argument need not be the stored object: the earliest entry with equal items in the same
// order is taken. From there on the id comes from that entry, while the granted items and their
// source come from the argument.
bool ItemContainersStorage::TryOpenContainer(const IItemsContainer& container) {
  auto& stored = data_->Value().Content;
  const auto sameItem = [this](const InventoryItem& a, const InventoryItem& b) { return comparer_.Equals(a, b); };
  auto match = std::ranges::find_if(
      stored, [&](const auto& entry) { return std::ranges::equal(entry->Content, container.Content, sameItem); });
  if (match == stored.end()) return false;
  // Tested before anything changes, so a refusal leaves the list and the grant marks as they were.
  if (!CanOpenContainer(container)) {
    Log::Warning("[ItemContainersStorage] container {} stays: a power-up it holds is not enabled", (*match)->Id);
    return false;
  }
  const int id = (*match)->Id;
  // A start that finds the grant below on record removes the first container of its id, so the match goes first.
  const auto first = std::ranges::find(stored, id, &ItemsContainer::Id);
  if (first != match) {
    // With ids 7, 5, 7 and the last one matched, the list becomes that last 7, then the first 7,
    // then 5; the others keep their order. It is saved before the grant, because after a kill the
    // next start sees only the file's order.
    std::rotate(first, match, std::next(match));
    match = first;
    data_->Save();
  }
  // Counted before the removal, so it is at least 1. If two containers share the id, 2 is
  // recorded: a start that still counts 2 knows the removal is missing, and one that counts 1
  // knows it landed.
  const int held = static_cast<int>(std::ranges::count(stored, id, &ItemsContainer::Id));
  // Granted and recorded in one write, so that a kill before the removal below lands never grants it twice.
  Grant(container);
  PowerupsProgressionState::SetContainerGrant(id, held);
  PowerupsProgressionState::SaveIfDirty();
  stored.erase(match);
  data_->Save();
  // Cleared only once the shorter list has been saved. Cleared earlier, a kill in between would
  // leave a granted container in the file with no mark, and it would be granted again.
  PowerupsProgressionState::SetContainerGrant(id, 0);
  PowerupsProgressionState::SaveIfDirty();
  return true;
}

// One power-up that is not enabled holds back the whole container, as there is no partial open. An
// empty container can be opened.
bool ItemContainersStorage::CanOpenContainer(const IItemsContainer& container) {
  const auto enabled = powerups_->GetAll();
  return std::ranges::all_of(container.Content, [&](const InventoryItem& item) {
    // What names no power-up grants nothing whenever it is opened.
    const std::string id = item ? RewardTypesToPowerUpIdsMapper::GetPowerUpId(item->ItemId) : "";
    return id.empty() || std::ranges::any_of(enabled, [&](const auto& config) { return config->powerupID == id; });
  });
}

// Saves nothing itself: TryOpenContainer sets the mark and then writes both together.
void ItemContainersStorage::Grant(const IItemsContainer& container) {
  for (const InventoryItem& item : container.Content)
    if (item)
      RewardPowerupCmd::Execute(RewardTypesToPowerUpIdsMapper::GetPowerUpId(item->ItemId), item->Count(),
                                PowerUpSourceOf(container.Source));
}

void ItemContainersStorage::FinishInterruptedOpens() {
  const auto* grants = &PowerupsProgressionState::ProgressionDataModel().containerGrants;
  if (!grants->has_value()) return;
  auto& stored = data_->Value().Content;
  // Walks a copy, since SetContainerGrant changes the recorded marks during the loop.
  for (const auto& [id, held] : std::map<int, int>(**grants)) {
    // The grant landed; when the removal did not, the file still holds as many containers of that id.
    if (std::ranges::count(stored, id, &ItemsContainer::Id) == held) {
      stored.erase(std::ranges::find(stored, id, &ItemsContainer::Id));
      data_->Save();
    }
    // Cleared whether or not a container was removed. The marks are saved after the list, as in an
    // open; after a kill in between, the count is already below the recorded one, so the next
    // start removes no second container.
    PowerupsProgressionState::SetContainerGrant(id, 0);
  }
  PowerupsProgressionState::SaveIfDirty();
}

std::shared_ptr<ItemsContainer> ItemContainersStorage::GetFirstOrDefaultContainer() {
  const auto& stored = data_->Value().Content;
  return stored.empty() ? nullptr : stored.front();
}

void ItemContainersStorage::Start() {
  // Comes before any automatic open, which could otherwise grant a container that the last run had
  // already granted.
  FinishInterruptedOpens();
  autoOpenDue_ = true;
  if (remoteConfig_) remoteConfig_->Updated.Subscribe(*this, [this] { autoOpenDue_ = true; });
}

void ItemContainersStorage::Tick() {
  // Like the power-ups' file: after a failed write, the chests and the last saga win are written once there is room,
  // or a later start would award that win's chest again. Tried each second, so that a full disk floods no log.
  if (const double now = Time::Get().real; now >= nextRetry_) {
    data_->SaveIfFailed();
    nextRetry_ = now + 1;
  }
  // A frame after an update, when the power-ups' records have heard of it too.
  if (!std::exchange(autoOpenDue_, false) || !powerups_->AnyEnabled()) return;
  // The flag is spent by now, even if no container can be opened. Those that stay wait for the
  // next configuration update or the next start.
  OpenContainersFromSources(kAutoOpenSources);
}

void ItemContainersStorage::Dispose() {
  // The subscribed callback captures this, so it must not outlive the storage.
  if (remoteConfig_) remoteConfig_->Updated.Unsubscribe(*this);
}

void InventoryInstaller::Install(Container& builder) {
  builder
      .RegisterFactory<Corvane::Inventory>([](Container& container) {
        return std::make_shared<Corvane::Inventory>("items-inventory", container.Resolve<Corvane::IStorage>());
      })
      .As<Corvane::IInventory>();
  builder.Register<DataServiceInventoryStorage>().As<Corvane::IStorage>();
  builder.Register<InventoryItemsFactory>().As<IInventoryItemsFactory>();
  builder.Register<InventoryItemsComparer>();
  builder.RegisterFactory<IDataServiceWrapper<ItemContainersStorageData>>([](Container& container) {
    return container.Resolve<IDataServiceWrapperFactory>()->Create<ItemContainersStorageData>(
        std::string(ItemContainersStorage::FolderName), std::string(ItemContainersStorage::FileName));
  });
  builder.Register<ItemContainersStorage>().As<IItemContainersStorage>();
  builder.Register<ItemContainersFactory>().As<IItemContainersFactory>();
}

}  // namespace Kestrel
