/*
 * Checks how long a rented array stays readable and how the arena counts what it handed out. A
 * handle reads its array until the arena that rented it is cleared or destroyed; after that its
 * span is empty. The fixture counts exact log lines, and the first test compares storage pointers
 * to see one array handed out again.
 */
#include "gameplay/logic/layered/array_arena.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Layered;

struct ArrayArenaTest : AppTest {
  int Count(std::string_view text) const { return static_cast<int>(std::ranges::count(log, std::string(text))); }
};

TEST_F(ArrayArenaTest, ArraysLiveUntilTheNextClearAndAreThenReused) {
  ArrayArena arena;
  EXPECT_THROW(arena.Rent<int>(0), std::invalid_argument);
  EXPECT_EQ(arena.RentFor(std::vector<int>()).Length(), 0);
  EXPECT_EQ(arena.ClearAndGetCount(), 0);  // An empty list rents nothing.

  const RentedArray<int> first = arena.RentFor(std::vector{1, 2, 3});
  EXPECT_THAT(first.GetSpan(), testing::ElementsAre(1, 2, 3));
  const int* storage = first.GetUnderlyingArray().data();

  arena.Clear();
  EXPECT_TRUE(first.GetSpan().empty());
  EXPECT_TRUE(first.GetSpan().empty());
  EXPECT_EQ(Count("Trying to use a rented array after it was freed."), 2);  // Once per read.

  // Two values go into storage that held three, so the length must come from the new rental and
  // not from the old array.
  const RentedArray<int> second = arena.RentFor(std::views::iota(7, 9));
  EXPECT_EQ(second.GetUnderlyingArray().data(), storage);
  EXPECT_THAT(second.GetSpan(), testing::ElementsAre(7, 8));
  arena.Clear();
  EXPECT_EQ(arena.AllocatedCount(), 1);
  EXPECT_EQ(arena.RentFor(std::vector{1, 2, 3, 4}).Length(), 4);  // Grows the one it took back.
  EXPECT_EQ(arena.AllocatedCount(), 2);
}

TEST_F(ArrayArenaTest, DisposingCountsTheArraysStillOutAndLeavesThemUnreadable) {
  RentedArray<float> kept;
  {
    ArrayArena arena;
    kept = arena.Rent<float>(2);
    // Dropping the returned handle does not give the array back, so these two count as leaks
    // beside the kept one: 1 + 2 = 3.
    arena.Rent<float>(1);
    arena.Rent<char>(5);
  }
  EXPECT_TRUE(Logged("Rented arrays cleared, 3 leaks."));
  EXPECT_TRUE(kept.GetSpan().empty());
  EXPECT_THAT(RentedArray<int>::Detached({4, 5}).GetSpan(), testing::ElementsAre(4, 5));
}

}  // namespace
}  // namespace Testing
