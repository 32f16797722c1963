/*
 * Checks a map that iterates in the order of insertion and still finds keys quickly. One test
 * applies random edits to the map and to a plain list and compares the two, another counts key
 * comparisons to bound the cost of lookups, and a last one looks up text keys by several string
 * types.
 */
#include "engine/core/ordered_map.h"

#include <gtest/gtest.h>

#include "prelude.h"

namespace Engine {
namespace {

// Counts the comparisons that lookups make.
struct CountedKey {
  // Shared by all keys, so a test has to reset it before counting.
  static inline std::int64_t comparisons = 0;
  int value = 0;

  bool operator==(const CountedKey& other) const { return ++comparisons, value == other.value; }
  bool operator<(const CountedKey& other) const { return ++comparisons, value < other.value; }
};

using Entries = std::vector<std::pair<int, int>>;

Entries EntriesOf(const OrderedMap<int, int>& map) { return {map.begin(), map.end()}; }

// Random edits, on both sides of the size at which the map starts to keep an index, agree with a list that is searched
// from the front; so do copies and moved maps.
TEST(OrderedMap, AgreesWithAPlainListThroughEveryEdit) {
  // A fixed seed makes a failing step repeatable.
  Random random(11);
  OrderedMap<int, int> map;
  Entries plain;
  const auto plainFind = [&](int key) { return std::ranges::find(plain, key, &std::pair<int, int>::first); };
  for (int step = 0; step < 6000; ++step) {
    // The first half draws from 40 keys to keep the map small, the second from 400 to let it grow.
    // Few keys also mean that edits often hit existing entries.
    const int key = random.Next(step < 3000 ? 40 : 400), value = random.Next(1000);
    switch (random.Next(7)) {
      case 0: {
        const bool added = map.try_emplace(key, value).second;
        EXPECT_EQ(added, plainFind(key) == plain.end());
        if (added) plain.emplace_back(key, value);
        break;
      }
      case 1:
        // Assigning to a present key must keep its place in the order, as the list does.
        map.insert_or_assign(key, value);
        if (const auto found = plainFind(key); found != plain.end())
          found->second = value;
        else
          plain.emplace_back(key, value);
        break;
      case 2:
        EXPECT_EQ(map.erase(key), plainFind(key) != plain.end());
        if (const auto found = plainFind(key); found != plain.end()) plain.erase(found);
        break;
      case 3:
        // A missing key starts from 0, so adding gives the value itself.
        map[key] += value;
        if (const auto found = plainFind(key); found != plain.end())
          found->second += value;
        else
          plain.emplace_back(key, value);
        break;
      case 4:
        // Removes about a third of the entries, so it is done rarely; otherwise the map would
        // hardly grow.
        if (random.Next(20) == 0) {
          map.EraseIf([&](const auto& entry) { return entry.second % 3 == 0; });
          std::erase_if(plain, [&](const auto& entry) { return entry.second % 3 == 0; });
        }
        break;
      case 5: {
        OrderedMap<int, int> copy = map;
        // The copy has to find its keys by itself, as the original's contents are replaced here.
        map = std::move(copy);
        break;
      }
      default: {
        OrderedMap<int, int> moved(std::move(map));
        // Assigns to a map that was just moved from, which must be usable again.
        map = moved;
        break;
      }
    }
    const auto found = plainFind(key);
    ASSERT_EQ(map.contains(key), found != plain.end()) << "step " << step;
    if (found != plain.end()) ASSERT_EQ(map.at(key), found->second) << "step " << step;
    // The order is compared only now and then, as it walks through all entries.
    if (step % 100 == 0) ASSERT_EQ(EntriesOf(map), plain) << "step " << step;
  }
  EXPECT_EQ(EntriesOf(map), plain);
  // Makes sure that the run really reached a large map.
  EXPECT_GT(map.size(), 100u);
  map.clear();
  EXPECT_FALSE(map.contains(0));
  // A cleared map must not find old positions when it is filled again.
  map[5] = 1;
  EXPECT_EQ(EntriesOf(map), (Entries{{5, 1}}));
}

TEST(OrderedMap, LookupsInALargeMapCostALogarithm) {
  constexpr int kSize = 20'000;
  OrderedMap<CountedKey, int> map;
  CountedKey::comparisons = 0;
  // 7919 shares no factor with 20000, so every key from 0 to 19999 comes up once, in scattered
  // order.
  for (int i = 0; i < kSize; ++i) map.insert_or_assign(CountedKey{(i * 7919) % kSize}, i);
  for (int i = 0; i < kSize; ++i) EXPECT_EQ(map.at(CountedKey{(i * 7919) % kSize}), i);
  EXPECT_FALSE(map.contains(CountedKey{-1}));
  // A search from the front would make some hundred million.
  EXPECT_LT(CountedKey::comparisons, 4 * 2 * kSize * 15);
  EXPECT_EQ(map.begin()->second, 0);
  // The last entry is the last key inserted, not the largest.
  EXPECT_EQ(std::prev(map.end())->first.value, ((kSize - 1) * 7919) % kSize);
}

TEST(OrderedMap, TextKeysAreFoundByAnyKindOfText) {
  JsonObject object;
  // Keys run down from k39 while values run up from 0, so insertion order and sorted order differ.
  for (int i = 0; i < 40; ++i) object[fmt::format("k{}", 39 - i)] = i;
  EXPECT_EQ(object.at(std::string_view("k0")), Json(39));
  EXPECT_EQ(*object.Find("k39"), Json(0));
  EXPECT_TRUE(object.erase(std::string("k20")));
  EXPECT_EQ(object.Find("k20"), nullptr);
  // k19 came right after the erased k20, so its position has moved up by one and must still be
  // found.
  EXPECT_EQ(object.ValueOr("k19", nullptr), Json(20));
  EXPECT_EQ(object.begin()->first, "k39");
}

}  // namespace
}  // namespace Engine
