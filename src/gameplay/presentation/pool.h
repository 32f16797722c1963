// Copies of one template that are handed out and never destroyed. An item is free while its node is inactive, and every
// item deactivates itself some time after it was handed out.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PoolItemCtrl : public Component {
 public:
  float DisableAfter = 3;  // Game seconds.

  void StartTimer();
  void StopTimer() { timer_.Stop(); }

 protected:
  void OnEnable() override { StartTimer(); }
  void OnDisable() override { StopTimer(); }

 private:
  Routine timer_;
};

class PoolCtrl : public Component {
 public:
  Template poolItemTemplate;
  Handle<Node> PoolContainer;
  int minPooledObjects = 1, maxPooledObjects = 10;

  // Activated. Null, with an error in the log, when none is free and the pool is at its maximum.
  Node* GetPoolItem();
  template <class T>
  T* GetPoolItem() {
    Node* item = GetPoolItem();
    return item ? item->Find<T>(Search::IncludeInactive) : nullptr;
  }
  static void ReturnObject(Node& pooledItem) { pooledItem.SetActive(false); }
  void ResetSpawned();

 protected:
  void OnStart() override;

 private:
  Node* CreateItem();

  std::vector<Handle<Node>> pooledItems_;
};

}  // namespace Kestrel
