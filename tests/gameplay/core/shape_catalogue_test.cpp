/*
 * Checks the lookups around shapes: filtering and finding them in the database, turning colour
 * names into block values and back, cutting a guid down to its family, rolling a rarity tier and
 * padding a short debug list. Each test sets up its own data. The tier roll also needs the classic
 * state filled in and the shared random generator seeded.
 */
#include "gameplay/core/shape_catalogue.h"

#include "gameplay/classic/shape_providers.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/special_shapes.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

using CatalogueTest = AppTest;

TEST_F(CatalogueTest, TheDatabaseFiltersInOrder) {
  // The list starts with a null entry, which the filters and the search must pass over.
  ShapeDatabase database{.Data = {nullptr}};
  const auto add = [&](const char* guid, bool available) {
    const auto shape = database.Data.emplace_back(std::make_shared<ShapeData>());
    shape->Guid = guid;
    shape->IsAvailable = available;
    return shape;
  };
  const auto plain = add("Plain", true), rare = add("Rare", true), calm = add("Calm", true);
  add("", false);
  // One chained assignment sets two different flags: rare leaves normal generation and calm leaves
  // the bank tornado.
  rare->excludeFromNormalGeneration = calm->excludeFromBankTornado = true;
  EXPECT_EQ(database.GetUnlockedAndAvailableShapes(), (ShapeList{plain, calm}));
  EXPECT_EQ(database.GetBankTornadoShapes(), (ShapeList{plain, rare}));
  EXPECT_EQ(database.GetShape("rARE"), rare);
  // An empty guid finds nothing, even though a shape with an empty guid was added.
  EXPECT_FALSE(database.GetShape(""));
}

TEST_F(CatalogueTest, ColoursAreNamedEitherWay) {
  // Case and outer spaces are ignored and a number stands for itself. Blank text gives -1 without
  // a log entry, unlike an unknown name.
  const std::pair<std::string_view, int> names[] = {{"gold", 8}, {"  Blue ", 1}, {"3", 3}, {"  ", -1}, {"", -1}};
  for (const auto& [name, value] : names) EXPECT_EQ(GetBlockValueFromStringQry::Execute(name), value) << name;
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GetBlockValueFromStringQry::Execute("mauve"), -1);
  EXPECT_TRUE(Logged("Cant find colour mauve"));

  const std::pair<int, std::string_view> indexes[] = {{0, "Open"}, {9, "RedBalloon"}, {14, "None"}, {99, ""}, {-1, ""}};
  for (const auto& [index, name] : indexes) EXPECT_EQ(GetBlockValueFromStringQry::Execute(index), name) << index;
}

TEST_F(CatalogueTest, AGuidLosesOnlyItsNumberedEnding) {
  // Only an underscore followed by digits at the very end is cut: "Bar_Five_12" keeps its first
  // underscore, and "_3" leaves nothing.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Cup_2", "Cup"}, {"Cup", "Cup"}, {"Cup_", "Cup_"}, {"Bar_Five_12", "Bar_Five"}, {"Cup2", "Cup2"}, {"_3", ""}};
  for (const auto& [guid, family] : cases)
    EXPECT_EQ(GetShapeIdWithoutSuffixQry::Execute(std::string(guid)), family) << guid;
}

TEST_F(CatalogueTest, TheHighestTierThatReachesTheDrawWins) {
  ClassicState::Get().ClassicData = std::make_shared<ClassicDataModel>();
  ClassicState::Get().ClassicData->specialShapesConfig = std::make_shared<SpecialShapesConfigDataModel>(
      SpecialShapesConfigDataModel{.enabled = true, .probabilities = {Curve::Constant(0.5f), Curve::Constant(0.2f)}});
  std::set<int> seen;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    // A generator with the same seed foretells the value the query will draw from the shared one.
    const float draw = Random(seed).Value();
    Random::Shared() = Random(seed);
    const int tier = RollSpecialShapeRarityTierQry::Execute();
    // Tiers count from 1, so the chance of 0.2 belongs to tier 2. A draw of 0.1 reaches both tiers
    // and gives 2, 0.4 gives 1, and 0.7 gives -1.
    EXPECT_EQ(tier, draw <= 0.2f ? 2 : draw <= 0.5f ? 1 : -1) << draw;
    seen.insert(tier);
  }
  // Makes sure the forty seeds reached all three outcomes, so that no branch above went untried.
  EXPECT_EQ(seen, std::set({-1, 1, 2}));

  ClassicState::Get().ClassicData->specialShapesConfig->enabled = false;
  EXPECT_EQ(RollSpecialShapeRarityTierQry::Execute(), -1);
}

TEST_F(CatalogueTest, AShortDebugDatabaseRepeatsItsLastShape) {
  ShapeList two = {std::make_shared<ShapeData>(), std::make_shared<ShapeData>()};
  // Two shapes are filled up to three with the last one, while a list of four comes back
  // unchanged.
  const ShapeList normalised = MinCountShapesDataNormalizer().GetNormalized(two);
  EXPECT_THAT(normalised, testing::ElementsAre(two[0], two[1], two[1]));
  two.push_back(two[0]);
  two.push_back(two[1]);
  EXPECT_EQ(MinCountShapesDataNormalizer().GetNormalized(two), two);
}

}  // namespace
}  // namespace Testing
