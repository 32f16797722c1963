/*
 * Exercises small helpers of the kit: the saved inventory and its import from older storage,
 * ordinals and weighted draws, chapter configs, and the detector of drawn debug gestures. The
 * inventory tests go through Preferences, so a new Build sees what an earlier one saved. The
 * gesture test feeds pointer events frame by frame and collects the names that are reported.
 */
#include "engine/io/preferences.h"
#include "kit/core/chapters.h"
#include "kit/core/debug_gestures.h"
#include "kit/core/inventory.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::Pair;

using InventoryTest = Testing::AppTest;

TEST_F(InventoryTest, SoundChangesAreObservedAndSavedAndOthersRefused) {
  const auto inventory = Inventory::Builder().Build();
  std::vector<std::pair<int, int>> heard;
  inventory->SubscribeItemObserver("gem", WholeRun(), [&](int now, int before) { heard.emplace_back(now, before); });

  EXPECT_TRUE(inventory->Add("gem", 3));
  EXPECT_FALSE(inventory->Add("gem", 0));
  // Adding the largest int to the 3 held would overflow, so the call is refused and the count
  // stays at 3.
  EXPECT_FALSE(inventory->Add("gem", std::numeric_limits<int>::max()));
  EXPECT_FALSE(inventory->Remove("gem", -1));
  EXPECT_FALSE(inventory->Remove("gem", 5));
  EXPECT_TRUE(Logged("There are only 3 gem items in inventory. It's not possible to Remove 5"));
  EXPECT_TRUE(inventory->Remove("gem", 1));

  // Only the two accepted changes are heard, each with the new count first and the old one second.
  EXPECT_THAT(heard, ElementsAre(Pair(3, 0), Pair(2, 3)));
  EXPECT_EQ(Preferences::GetString("main_inventory"), R"({"items":{"gem":{"itemId":"gem","count":2}}})");
  Restart();
  EXPECT_EQ(Inventory::Builder().Build()->GetItemCount("gem"), 2);
}

// A loader with a known content, or with none when gems is empty. DestroyInventory clears gems,
// which tells the test whose content was imported.
struct OldStorage : IFallbackInventoryLoader {
  explicit OldStorage(std::optional<int> gems) : gems(gems) {}
  std::optional<InventoryData> Load(const std::string&) override {
    if (!gems) return std::nullopt;
    InventoryData data;
    data.GetItem("gem").SetCount(*gems);
    return data;
  }
  void DestroyInventory(const std::string&) override { gems.reset(); }

  std::optional<int> gems;
};

TEST_F(InventoryTest, IsImportedOnceFromTheFirstLoaderThatHasOne) {
  // Saved text that cannot be parsed counts as no inventory, so the loaders get their turn.
  Preferences::SetString("main_inventory", "{broken");
  const auto first = std::make_shared<OldStorage>(7), second = std::make_shared<OldStorage>(9);
  Inventory::Builder builder;
  for (const auto& loader : {std::make_shared<OldStorage>(std::nullopt), first, second})
    builder.WithFallbackInventoryLoader(loader);

  // The second build must find 7 in the saved inventory: the first loader is empty by then, and
  // asking the loaders again would give 9.
  for (int run = 0; run < 2; ++run) EXPECT_EQ(builder.Build()->GetItemCount("gem"), 7);
  EXPECT_FALSE(first->gems);
  EXPECT_TRUE(second->gems);
}

using KitExtrasTest = Testing::AppTest;

TEST_F(KitExtrasTest, OrdinalsAndWeightedDraws) {
  EXPECT_EQ(Join(std::array{0, 1, 2, 3, 4, 11, 13, 21, 112, -1}, " ", TextExtensions::GetOrdinal),
            "0th 1st 2nd 3rd 4th 11th 13th 21st 112th -1th");

  WeightedRandom<int> random(1);
  // The weight comes first and the value second. A weight of 0 is never drawn, and with nothing to
  // draw the result is 0, not 100000.
  random.AddWeightedValue(0, 100000);
  EXPECT_EQ(random.GetRandomValue(), 0);
  random.AddWeightedValue(1, 0);
  random.AddWeightedValue(3, 1);
  int sum = 0;
  for (int draw = 0; draw < 1000; ++draw) sum += random.GetRandomValue();
  // Weights 1 and 3 belong to the values 0 and 1, so a 1 comes up in 3 of 4 draws, about 750 in
  // 1000.
  EXPECT_NEAR(sum, 750, 50);
}

TEST_F(KitExtrasTest, ChaptersCarryTheGamesOwnRecord) {
  const auto config = ParseJson<ChaptersConfig<Json>>(
      R"({"chapters": [{"rewards": null}, {"rewards": [{}], "config": {"a": 1}}], "levels": [{"sha256": "ab"}]})");
  EXPECT_FALSE(config.Chapters.at(0).HasRewards());
  EXPECT_TRUE(config.Chapters.at(1).HasRewards());
  EXPECT_EQ(config.Chapters[1].Config["a"].As<int>(), 1);
  EXPECT_EQ(config.LevelPacks.at(0).Hash, "ab");
}

TEST_F(KitExtrasTest, TheOneGestureDetectorReportsOnlyAWholeMatchingStroke) {
  using enum GestureDirection;
  auto& detector = Root().AddChild("First").Add<DebugGesturesDetector>();
  const Handle second = Root().AddChild("Second").Add<DebugGesturesDetector>();
  LoadScene([](Node&) {});
  // The second detector gives way to the first, which also lives on through the change of scene.
  EXPECT_FALSE(second);
  detector.AddGestureSymbol({"Open", {UpRight, Down}});
  detector.AddGestureSymbol({"Twin", {UpRight, Down}});
  detector.AddGestureSymbol({"Swipe", {Right}});
  std::vector<std::string> heard;
  detector.GestureSymbolDetected.Subscribe(WholeRun(), [&](const std::string& name) { heard.push_back(name); });

  // Starts at a fixed point and splits each leg into equal moves, one a frame, so framesPerLeg
  // sets the speed. Up is towards larger y.
  const auto draw = [&](std::vector<Vec2> legs, int framesPerLeg) {
    Vec2 at(100, 900);
    Input::Get().QueuePointerDown(at);
    RunFrames();
    for (Vec2 leg : legs)
      for (int frame = 0; frame < framesPerLeg; ++frame) {
        Input::Get().QueuePointerMove(at += leg / static_cast<float>(framesPerLeg));
        RunFrames();
      }
    Input::Get().QueuePointerUp(at);
    RunFrames();
  };
  draw({{900, 0}}, 3);
  detector.DetectGestures = true;
  draw({{500, 500}, {0, -600}}, 2);
  draw({{500, 500}, {0, -600}, {-500, 0}}, 2);
  draw({{900, 0}}, 120);
  draw({{900, -100}}, 3);
  // The first stroke came before DetectGestures was set, Twin has the same shape as the earlier
  // Open, and the stroke with a third leg matches nothing. Of the last two strokes only one counts
  // as a Swipe.
  EXPECT_THAT(heard, ElementsAre("Open", "Swipe"));
}

}  // namespace
}  // namespace Corvane
