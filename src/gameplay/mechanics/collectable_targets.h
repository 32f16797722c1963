// The level's targets of one kind of collectable, as the mechanics with a target for each kind keep them: one slot a
// goal, in the order of the level's goals, and an empty slot where the goal names a collectable that the catalogue
// lacks. Every search, sum, reset and restore passes over empty slots. A count stays within 0..target, so the sums of a
// kind meet exactly when each of its targets is met.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"
#include "shared/services/logger.h"

namespace Kestrel {

// The mechanics that count one kind count towards one target of their own, -1 where the level has no such goal.
namespace SingleTarget {
// -1 for a target of 0.
inline float Completion(int collected, int target) { return target == 0 ? -1 : static_cast<float>(collected) / target; }
// A stored count, within 0..target where there is one.
inline int Restored(int saved, int target) { return target >= 0 ? std::clamp(saved, 0, target) : saved; }
}  // namespace SingleTarget

template <class Target>
using TargetSlots = std::vector<std::shared_ptr<Target>>;

// Raises or lowers the count by `amount`, within 0..target.
inline void AddCollected(CollectableGoalDataModel& target, int amount) {
  target.CollectedCount = std::max(0, std::min(target.CollectedCount + amount, target.targetCount));
}

// The first target whose collectable has that picture index: the kind that the board's cells and the layered engine's
// variants name.
template <class Target, class Item>
std::shared_ptr<Target> FindTargetOfKind(const TargetSlots<Target>& targets, std::shared_ptr<Item> Target::* item,
                                         int kind) {
  for (const auto& target : targets)
    if (target && (*target).*item && ((*target).*item)->imageLutIdx == kind) return target;
  return nullptr;
}

// The first target named by a goal's text: a text with a digit names its collectable's guid, any other the name of its
// icon, both in either case.
template <class Target, class Item>
std::shared_ptr<Target> FindTargetByText(const TargetSlots<Target>& targets, std::shared_ptr<Item> Target::* item,
                                         std::string_view text) {
  const bool isId = std::ranges::any_of(text, [](unsigned char c) { return std::isdigit(c); });
  for (const auto& target : targets) {
    if (!target || !((*target).*item)) continue;
    const Item& collectable = *((*target).*item);
    const std::string& name = isId ? collectable.guid : collectable.iconImgName;
    if (!name.empty() && EqualsIgnoreCase(name, text)) return target;
  }
  return nullptr;
}

// True when every target is met. A list of empty slots alone is never met: nothing on the board can count for it.
template <class Target>
bool AreAllCollected(const TargetSlots<Target>& targets) {
  std::int64_t collected = 0, wanted = 0;
  bool any = false;
  for (const auto& target : targets) {
    if (!target) continue;
    any = true;
    collected += target->CollectedCount;
    wanted += target->targetCount;
  }
  return any && collected == wanted;
}

template <class Target>
void ResetCollected(const TargetSlots<Target>& targets) {
  for (const auto& target : targets)
    if (target) target->CollectedCount = 0;
}

// Sets each target whose collectable's guid is the entry's, exactly, to the entry's count. The count is kept within
// 0..target, as a stored count above it would keep the kind's sums from ever meeting.
template <class Target, class Item, class Entry>
void RestoreCollected(const TargetSlots<Target>& targets, std::shared_ptr<Item> Target::* item,
                      const std::vector<Entry>& entries, std::string Entry::* guid) {
  for (const Entry& entry : entries) {
    for (const auto& target : targets) {
      if (!target || !((*target).*item) || ((*target).*item)->guid != entry.*guid) continue;
      target->CollectedCount = 0;
      AddCollected(*target, entry.collected);
    }
  }
}

// One entry a target that has its collectable, in the targets' order: its guid, its id and its count.
template <class Entry, class Target, class Item>
std::vector<Entry> DescribeCollected(const TargetSlots<Target>& targets, std::shared_ptr<Item> Target::* item) {
  std::vector<Entry> entries;
  for (const auto& target : targets) {
    if (!target || !((*target).*item)) continue;
    const Item& collectable = *((*target).*item);
    entries.push_back({collectable.guid, collectable.GetId(), target->CollectedCount});
  }
  return entries;
}

// Whether a goal's text names its collectable by guid, which has a digit, rather than by its icon's name.
inline bool NamesGuid(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char c) { return std::isdigit(c); });
}

// One slot a goal of the kind, made by `make`; nothing for a level without a list of goals.
template <class Target>
TargetSlots<Target> TargetsOfGoals(const std::optional<std::vector<JourneyGoalTargetDataModel>>& goals,
                                   bool skipUntyped, auto make) {
  TargetSlots<Target> targets;
  if (!goals) return targets;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    if (skipUntyped && goal.targetType.empty()) continue;
    targets.push_back(make(goal));
  }
  return targets;
}

// A target for the goal with the collectable that the catalogue found, or an empty slot, logged, when it found none.
template <class Target, class Item>
std::shared_ptr<Target> TargetOfGoal(std::shared_ptr<Item> item, std::shared_ptr<Item> Target::* member,
                                     const JourneyGoalTargetDataModel& goal, std::string_view notFound) {
  if (!item) {
    ZentrioLogger::LogError(std::string(notFound) + goal.targetType);
    return nullptr;
  }
  auto target = std::make_shared<Target>();
  target->targetCount = goal.targetValue;
  (*target).*member = std::move(item);
  return target;
}

}  // namespace Kestrel
