// The pieces of a kind's `TileViews` (gameplay/presentation/visuals/tiles/tile_view_table.h) that its mechanic's looks
// build its flights to the goals from.
#pragma once

#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/visuals/tiles/tile_view_table.h"
#include "prelude.h"

namespace Kestrel {

// A flight of that kind, off the classic board.
template <class Item>
std::shared_ptr<Item> TileFlight(IndicatorType type) {
  auto item = std::make_shared<Item>();
  item->SetType(type);
  item->cell.Clear();
  return item;
}

// A flight to a target, only where the target exists. As on the classic board, a flight that cannot start lands at
// once, so that the goal's row counts it.
template <class Item, class Target>
std::shared_ptr<Item> TileFlightTo(IndicatorType type, std::shared_ptr<Target> Item::* field,
                                   std::shared_ptr<Target> target, std::function<void()> onComplete) {
  if (!target) return nullptr;
  auto item = TileFlight<Item>(type);
  (*item).*field = std::move(target);
  item->OnComplete = std::move(onComplete);
  return item;
}

}  // namespace Kestrel
