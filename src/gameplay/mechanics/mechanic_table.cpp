#include "gameplay/mechanics/mechanic.h"

#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/mechanics/mechanic_views.h"

namespace Kestrel {

// Every mechanic once, in the order of AllMechanics, with its rank in each of the other orders (mechanic.h and
// mechanic_views.h say what each order is for): lower first, and equal ranks in the table's order. Each `NameMechanic`
// is defined in its folder, and so are the layered engine's kinds of tile that it brings, `NameTiles`.
// clang-format off
#define KESTREL_MECHANICS(X)                                         \
  /* name       progress  view  board  collect  hit */               \
  X(Gems,              1,    0,     7,       0,   5)                 \
  X(Balloons,          0,    5,     4,       3,   1)                 \
  X(Fireworks,         2,    4,     3,       2,   4)                 \
  X(Butterflies,       3,    2,     2,       1,   6)                 \
  X(Boxes,             4,    3,     5,       4,   2)                 \
  X(Flowers,           5,    6,     0,       5,   7)                 \
  X(Apples,            6,    1,     1,       6,   3)                 \
  X(Curtains,          7,    7,     6,       7,   0)
// clang-format on

#define KESTREL_DECLARE(name, ...)      \
  extern const Mechanic name##Mechanic; \
  extern const TileKinds name##Tiles;
KESTREL_MECHANICS(KESTREL_DECLARE)
#undef KESTREL_DECLARE
extern const TileKinds BlocksTiles;  // The plain and the x2 block, which are no mechanic's (blocks/).

namespace {

struct Ranks {
  int progress, view, board, collect, hit;
};

struct Entry {
  const Mechanic* mechanic;
  Ranks ranks;
};

#define KESTREL_ENTRY(name, ...) Entry{&name##Mechanic, {__VA_ARGS__}},
constexpr std::array kTable{KESTREL_MECHANICS(KESTREL_ENTRY)};
#undef KESTREL_ENTRY

#define KESTREL_TILES(name, ...) name##Tiles,
const std::array kTileLists{BlocksTiles, KESTREL_MECHANICS(KESTREL_TILES)};
#undef KESTREL_TILES
#undef KESTREL_MECHANICS

constexpr auto kMechanics = [] {
  std::array<const Mechanic*, kTable.size()> order;
  std::ranges::transform(kTable, order.begin(), &Entry::mechanic);
  return order;
}();

// The table sorted by one rank, once, as the program is compiled.
template <int Ranks::* rank>
constexpr auto kOrder = [] {
  std::array<std::size_t, kTable.size()> places;
  std::iota(places.begin(), places.end(), 0);
  std::ranges::sort(places, {}, [](std::size_t place) { return std::pair(kTable[place].ranks.*rank, place); });
  std::array<const Mechanic*, kTable.size()> order;
  std::ranges::transform(places, order.begin(), [](std::size_t place) { return kTable[place].mechanic; });
  return order;
}();

}  // namespace

MechanicList AllMechanics() { return kMechanics; }
MechanicList MechanicsInProgressOrder() { return kOrder<&Ranks::progress>; }
MechanicList MechanicsInViewOrder() { return kOrder<&Ranks::view>; }
MechanicList MechanicsOnBoard() { return kOrder<&Ranks::board>; }
MechanicList MechanicsInCollectOrder() { return kOrder<&Ranks::collect>; }
MechanicList MechanicsInHitOrder() { return kOrder<&Ranks::hit>; }

const Mechanic* MechanicOfGoal(JourneyGoalType goal) {
  const auto found = std::ranges::find(kMechanics, goal, &Mechanic::goal);
  return found == kMechanics.end() ? nullptr : *found;
}

const Mechanic* MechanicOfGoalText(std::string_view lower) {
  const auto found = std::ranges::find_if(kMechanics, [lower](const Mechanic* mechanic) {
    return !mechanic->goalKey.empty() && lower.starts_with(mechanic->goalKey);
  });
  return found == kMechanics.end() ? nullptr : *found;
}

std::span<const TileKind* const> AllTileKinds() {
  static const std::vector<const TileKind*> kinds = [] {
    std::vector<const TileKind*> all;
    for (const TileKinds list : kTileLists)
      for (const TileKind& kind : list) all.push_back(&kind);
    std::ranges::sort(all, {}, [](const TileKind* kind) { return static_cast<int>(kind->type); });
    for (std::size_t i = 0; i < all.size(); ++i)
      if (static_cast<std::size_t>(all[i]->type) != i + 1)
        throw std::logic_error(fmt::format("The tile kinds lack the type {} or list it twice", i + 1));
    return all;
  }();
  return kinds;
}

const TileKind& TileKindOf(MechanicBlockTypes type) {
  const auto kinds = AllTileKinds();
  const auto number = static_cast<std::size_t>(type);
  if (number == 0 || number > kinds.size())
    throw std::logic_error(fmt::format("Unhandled mechanic type {}", static_cast<int>(type)));
  return *kinds[number - 1];
}

}  // namespace Kestrel
