/*
 * Serves requests from a list of pooled nodes: it looks for an inactive one and otherwise builds
 * one while the list is below its maximum. Switching a node on starts its timer through OnEnable;
 * switching it off, by the timer or by ReturnObject, stops it.
 */
#include "gameplay/presentation/pool.h"

#include "shared/services/logger.h"

namespace Kestrel {

void PoolItemCtrl::StartTimer() {
  StopTimer();
  timer_ = After(*this, DisableAfter, [this] { GetNode().SetActive(false); });
}

void PoolCtrl::OnStart() {
  After(*this, 0, [this] {
    for (int made = pooledItems_.size(); made < minPooledObjects; ++made) CreateItem();
  });
}

Node* PoolCtrl::CreateItem() {
  if (std::ssize(pooledItems_) >= maxPooledObjects) {
    ZentrioLogger::LogError(
        fmt::format("Pool ({} has reached max items -> maxPooledObjects: {}", GetNode().name, maxPooledObjects));
    return nullptr;
  }
  Node& item = Instantiate(*PoolContainer, [this](Node& parent) -> Node& {
    Node& node = poolItemTemplate(parent);
    node.GetOrAdd<PoolItemCtrl>();
    return node.SetActive(false);
  });
  pooledItems_.emplace_back(item);
  return &item;
}

Node* PoolCtrl::GetPoolItem() {
  // Empty handles go first: the search below dereferences the entries, and CreateItem would count
  // them against the maximum.
  std::erase(pooledItems_, Handle<Node>());
  const auto free = std::ranges::find_if(pooledItems_, [](const Handle<Node>& item) { return !item->IsActive(); });
  Node* item = free != pooledItems_.end() ? free->Get() : CreateItem();
  return item ? &item->SetActive(true) : nullptr;
}

void PoolCtrl::ResetSpawned() {
  for (const Handle<Node>& item : pooledItems_)
    if (item) ReturnObject(*item);
}

}  // namespace Kestrel
