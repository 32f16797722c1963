/*
 * Takes rented arrays back into their pools, closes the arena, and tells a current generation from
 * a stale one.
 */
#include "gameplay/logic/layered/array_arena.h"

namespace Kestrel::Layered {

int ArrayArena::ClearAndGetCount() {
  int count = 0;
  for (auto& [type, pool] : pools_) count += pool->ReturnAll();
  return count;
}

void ArrayArena::Dispose() {
  // The destructor calls this too, so after an explicit Dispose the second call must do nothing.
  if (std::exchange(disposed_, true)) return;
  Log::Info("Rented arrays cleared, {} leaks.", ClearAndGetCount());
  *generation_ = RentedArray<int>::kDetached - 1;  // What was rented stays stale for good.
  pools_.clear();
}

bool ArrayArena::CheckGeneration(std::uint32_t current, std::uint32_t generation) {
  if (current == generation) return true;
  Log::Error("Trying to use a rented array after it was freed.");
  return false;
}

}  // namespace Kestrel::Layered
