/*
 * Checks weighted random draws, first with fixed weights and then with weights read from curves,
 * using seeded generators so that the results repeat.
 */
#include "shared/shell/probability.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using ProbabilityTest = Testing::AppTest;

TEST_F(ProbabilityTest, ChoosesInProportionToWeightAndNothingWithoutAny) {
  Random random(1);
  std::array<int, 3> counts{};
  for (int i = 0; i < 4000; ++i)
    ++counts.at(ProbabilityContainerExt::GetRandomIntAmount({{1, 0}, {0, 1}, {3, 2}}, random));
  // The weights 1, 0 and 3 add up to 4, so amount 0 is due in 4000 * 1 / 4 = 1000 draws.
  EXPECT_NEAR(counts[0], 1000, 100);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(ProbabilityContainerExt::GetRandomIntAmount({{0, 5}, {0, 6}}), 0);
  EXPECT_EQ(ProbabilityContainerExt::GetRandomIntAmount({}), 0);
}

TEST_F(ProbabilityTest, CurvesAreReadNoFurtherThanTheirLimit) {
  const Curve risesLate = Curve::Through({{0, 0}, {5, 0}, {10, 1}});
  const auto draw = IntProbabilityCurveContainer::GetRandomAmountFromWeightedProbabilities;
  Random::Shared() = Random(1);
  // Asked at 100, the first curve is held to 5, where it is still 0, and the second to 10, where
  // it is 1. Only amount 2 can come out.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(draw({{risesLate, 5, 1}, {risesLate, 10, 2}}, 100), 2);
  EXPECT_EQ(draw({{{}, 5, 1}, {risesLate, 5, 2}}, 100), 1);
}

}  // namespace
}  // namespace Kestrel
