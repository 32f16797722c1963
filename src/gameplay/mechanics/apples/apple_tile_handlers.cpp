/*
 * Shows how many apples a layered crate still holds. Initialize lays them out for the starting hit
 * points and records them in release order. Set must come after it, as it hides apples from the
 * end of that record and stirs the rest.
 */
#include "gameplay/mechanics/apples/apple_tile_handlers.h"

#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "shared/shell/sequencer.h"

namespace Kestrel::Visuals {

void AppleCrateHealthHandler::Initialize(Layered::TileHp value) {
  for (const auto& apple : apples)
    if (apple) apple->GetNode().SetActive(false);
  const int total = static_cast<int>(apples.size()), count = std::min(value.value, total);
  // The classic crate's release order: a full crate's where it holds no fewer apples than pictures.
  const std::vector<int>& order =
      AppleCrateReleaseNumbers(count < 1 || count >= total ? std::min(total, kAppleCrateSlots) : count);
  const Vec2 area = parentT ? parentT->RectSize() : Vec2(0);
  sortedApples_.clear();
  for (int k = 0; k < std::min<int>(order.size(), total); ++k) {
    if (!apples[k]) continue;
    apples[k]->GetNode().position = heap.SlotPosition(k, static_cast<int>(order.size()), area);
    apples[k]->GetNode().SetActive(true);
    // Release numbers count from 1, hence the minus one when indexing apples.
    sortedApples_.push_back(apples.at(order[k] - 1));
  }
}

void AppleCrateHealthHandler::Set(Layered::TileHp value, int) {
  // More hit points than recorded apples change nothing.
  if (value.value > std::ssize(sortedApples_)) return;
  for (int i = 0; i < std::ssize(sortedApples_); ++i)
    if (sortedApples_[i]) sortedApples_[i]->GetNode().SetActive(i < value.value);
  PlaySecondaryMotions({sortedApples_.begin(), sortedApples_.begin() + value.value});
  if (damageSequence) damageSequence->Play();
}

Routine AppleCrateHealthHandler::PlaySecondaryMotions(std::vector<Handle<AppleCrateAppleCtrl>> shown) {
  co_await Seconds(heap.delayBeforeStartingAppleSequences);
  const int value = static_cast<int>(shown.size());
  // Apples stir in pairs five apart: with seven shown, 0 and 5 go together, then 1 and 6, then 2,
  // 3 and 4 singly.
  for (int i = 0; i < std::min(5, value); ++i) {
    if (shown[i]) shown[i]->PlaySecondaryMotion();
    if (i + 5 < value && shown[i + 5]) shown[i + 5]->PlaySecondaryMotion();
    co_await Seconds(heap.delayBetweenEachAppleSequence);
  }
}

}  // namespace Kestrel::Visuals
