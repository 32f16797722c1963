/*
 * Checks the Invisible Hand debug page, made up of a text of the game state, four switches and an
 * entry for each shape of the catalogue, as well as the label and button that show a shape in the
 * scene. The state text is built by a static function from global state, so tests set the fields
 * first and then compare the text, whole or in part. Shape pages and the label share one
 * formatter, DisplayShapeInfo, whose exact text has a test of its own. The catalogue has to be set
 * up before the page can list shapes.
 */
#include "tools/debug/invisible_hand_debug_category.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/scoring/score_state.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "shared/data/config_providers.h"
#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"
#include "tools/debug/inv_hand_shape_debug_ctrl.h"

namespace Kestrel::DebugMenu {
namespace {

using testing::ElementsAre;
using Options = Kestrel::InvisibleHandDebugCategory;

struct InvisibleHandPage : Testing::AppTest {
  InvisibleHandPage() {
    container.RegisterInstance(store).As<IDebugConfig>();
    container.Register<InvisibleHandDebugCategory>();
    page = container.Resolve<InvisibleHandDebugCategory>();
    page->SetOpenNewScreenAction([this](std::shared_ptr<IDebugCategory> category) { opened = std::move(category); });
  }

  // The text's lines from the one that starts so, up to the one that starts with `last`.
  static std::vector<std::string> Lines(std::string_view first, std::string_view last) {
    std::vector<std::string> lines;
    std::istringstream text(InvisibleHandDebugCategory::DisplayInfo());
    for (std::string line; std::getline(text, line);) {
      // Skips lines until the first match; from then on the result is not empty and each line is
      // taken. Matching the start keeps "Max BRC:" from passing for "BRC:".
      if (lines.empty() && !line.starts_with(first)) continue;
      lines.push_back(line);
      // Tested after the line is stored, so the last line is included, and the same prefix given
      // twice yields a single line. If none matches, the rest of the text is returned.
      if (line.starts_with(last)) break;
    }
    return lines;
  }

  const std::shared_ptr<LightweightDebugConfig> store = std::make_shared<LightweightDebugConfig>();
  Container container;
  std::shared_ptr<InvisibleHandDebugCategory> page;
  std::shared_ptr<IDebugCategory> opened;
};

TEST_F(InvisibleHandPage, TheGameStateTextHasALineForEachValue) {
  GameStates& state = GameStates::Get();
  state.CurrentPlaySessionCount = 3;
  state.MaxBrc = 4;
  // Normalised is this count over the maximum: 2 / 4 = 0.5.
  state.BankRefreshCount = 2;
  state.Rounds = 5;
  state.SlotsOpen = 2;
  state.SlotsUsed = 1;
  state.BoardEmptinessVal = 0.25f;
  state.EmptyBoardCurveVal = 0.5f;
  state.BoardEmptinessValMod = 1.5f;
  state.FunctionUsedThisRound = "GetSequentialShapes";
  state.TerminatorCurveVal = 0.75f;
  state.TerminatorModValue = 2;
  ScoreState::SetCurrentScore(120, false);

  // Random draws have no line of their own, and with no configuration of the multiplier it has no lines either.
  EXPECT_EQ(InvisibleHandDebugCategory::DisplayInfo(),
            "Play Sessions: 3\n\nMax BRC: 4\nBRC: 2 (Normalised: 0.5)\nRounds: 5\n\nSlotsOpen: 2\nSlotsUsed: 1\n\n"
            "BoardEmptinessVal: 0.25\nEmptyBoardCurveVal: 0.5\nBoardEmptinessValMod: 1.5\n\nCurrentScore: 120\n"
            "StreakCount: 0\n\nRNG Strategy: Random\nFunction Used ThisRound: GetSequentialShapes\n\n"
            "TerminatorCurveVal: 0.75\nTerminatorModValue: 2\n\n\nGameStates.GameMode: None\n\n");

  // With a maximum of 0 the ratio 2 / 0 has no value, and the text shows 0 instead.
  state.MaxBrc = 0;
  EXPECT_THAT(Lines("BRC:", "BRC:"), ElementsAre("BRC: 2 (Normalised: 0)"));
  state.RngStrategy = RngStrategies::WeightedRandom;
  state.CurrentWeightedRnG = 0.125f;
  EXPECT_THAT(Lines("RNG", "Function"), ElementsAre("RNG Strategy: WeightedRandom", "CurrentWeightedRnG: 0.125",
                                                    "Function Used ThisRound: GetSequentialShapes"));
  state.RngStrategy = RngStrategies::WeightedRandomWithCherryPicking;
  // CurrentWeightedRnG is still 0.125 here, yet its line is gone: this strategy shows its own
  // figure in that place.
  state.CherryPickingOnlyFromTop = 4;
  EXPECT_THAT(Lines("RNG", "Function"),
              ElementsAre("RNG Strategy: WeightedRandomWithCherryPicking", "Cherry Picking Only From Top: 4 ",
                          "Function Used ThisRound: GetSequentialShapes"));
}

TEST_F(InvisibleHandPage, TheMultiplierLinesComeWithItsConfiguration) {
  // The scope supplies the remote configuration and the providers built on it, which is what
  // brings the multiplier lines into the text.
  Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Scope");
    node.Add<LifetimeScope>().configure = [](Container& builder) {
      builder.RegisterInstance(Corvane::SDK::RemoteConfig());
      ConfigProvidersInstaller::Install(builder);
    };
    return node;
  });
  RunFrames();
  GameStates::Get().MultiplierCells = 2;
  GameStates::Get().MultiplierCellChance = 0.5f;
  // Only the end is compared, as the test above covers the rest. The mechanic itself is off, so
  // the lines depend on its configuration being there and not on its being enabled.
  EXPECT_TRUE(InvisibleHandDebugCategory::DisplayInfo().ends_with(
      "GameStates.GameMode: None\n\n\nMultiplierMechanic.enabled: False\nGameStates.MultiplierCells: 2\n"
      "GameStates.MultiplierCellChance: 0.5\n\n"))
      << InvisibleHandDebugCategory::DisplayInfo();
}

TEST_F(InvisibleHandPage, EachShapeOpensAPageOfItsValuesAsTheyAreWhenOpened) {
  std::vector<std::string> titles;
  for (const DebugItem& item : page->GetCategoryItems()) titles.push_back(item.Title.value_or(""));
  EXPECT_THAT(titles, ElementsAre("Show Cdn Info", "Show Debug Info", "Show Debug Buttons", "Show Debug Names", "Info"))
      << "no buttons without a catalogue";

  // The entries for shapes appear only once the catalogue exists; the list before this call had
  // just the five fixed ones.
  ShapeState::InitOrSetToDefault();
  const ShapeList& shapes = ShapeState::GetShapeDatabase()->Data;
  ASSERT_GE(shapes.size(), 2u);
  // Set before the items are built, because the mark in the title is made then.
  shapes[1]->SelectedThisRound = true;
  const std::vector<DebugItem> items = page->GetCategoryItems();
  // The five fixed entries come first, so shape k is at index 5 + k.
  ASSERT_EQ(items.size(), 5 + shapes.size());
  EXPECT_EQ(items[5].Title, shapes[0]->name);
  EXPECT_EQ(items[6].Title, shapes[1]->name + "[CURRENT]");
  EXPECT_EQ(items.back().Title, shapes.back()->name);

  // Changed after the items were built, so the 7 can show only if the values are read when the
  // page opens.
  shapes[1]->UsedCount = 7;
  items[6].ActionValue();
  ASSERT_TRUE(opened);
  const DebugCategoryInfo info = opened->GetCategoryInfo();
  EXPECT_EQ(info.ScreenName, shapes[1]->name);
  ASSERT_EQ(info.CategoryItems.size(), 1u);
  EXPECT_EQ(info.CategoryItems[0].Title, shapes[1]->name);
  EXPECT_EQ(info.CategoryItems[0].TextValue, DisplayShapeInfo(*shapes[1]));
  EXPECT_TRUE(Contains(*info.CategoryItems[0].TextValue, "\nusedCount: 7\n"));
}

TEST_F(InvisibleHandPage, TheDebugTextSwitchesAreOnUntilTurnedOff) {
  const std::vector<DebugItem> items = page->GetCategoryItems();
  const DebugOption<bool>* options[] = {&Options::ShowCdnInfo, &Options::ShowDebugInfo, &Options::ShowDebugButtons,
                                        &Options::ShowDebugNames};
  for (std::size_t i = 0; i < std::size(options); ++i) {
    SCOPED_TRACE(options[i]->Identifier);
    EXPECT_TRUE(items[i].ToggleGetter());
    items[i].ToggleSetter(false);
    EXPECT_FALSE(store->GetValue(*options[i]));
    // The options before this one were turned off in earlier rounds, so just the later ones can
    // still prove that the setter touched no other: at i = 1 these are options 2 and 3.
    for (std::size_t later = i + 1; later < std::size(options); ++later) EXPECT_TRUE(store->GetValue(*options[later]));
  }
}

TEST_F(InvisibleHandPage, TheShapeTextNamesEveryValue) {
  ShapeData shape;
  shape.name = "L3";
  shape.Rows = 2;
  shape.Cols = 2;
  // Two rows of two, row by row, with one hole; the three set parts give the "numberOfBlocks: 3"
  // of the text.
  shape.Parts = {1, 0, 1, 1};
  shape.SelectedThisRound = true;
  shape.DynamicScoreWhenSelected = 1.5f;
  shape.DynamicScore = 2.5f;
  shape.CanBePlaced = true;
  // The modifiers all have different values, so two of them swapped in the text would not go
  // unnoticed.
  shape.CanBePlacedMod = 0.1f;
  shape.EmptyBoardMod = 0.2f;
  shape.MercyMod = 3;
  shape.PossiblePlacementLocations = 12;
  shape.UsedCount = 4;
  shape.UsedCountRotated = 1;
  shape.TerminatorScore = 5;
  shape.BigShapeMod = 0.3f;
  shape.ComplexShapeMod = 0.4f;
  shape.PerfectFitMod = 0.5f;
  shape.ComplimentaryFitMod = 0.6f;
  shape.InBankMod = 0.7f;
  shape.SeenBeforeMod = 0.8f;
  shape.SeenBeforeRotateMod = 0.9f;
  // The score is put in from the shape itself, so this fixes the order and form of the lines but
  // not how a score is reckoned. The bank flag was never set and reads False.
  EXPECT_EQ(DisplayShapeInfo(shape),
            fmt::format("name: L3\nSelectedThisRound: True\ndynamicScoreWhenSelected: 1.5\ndynamicScore: 2.5\n"
                        "score: {}\ncanBePlaced?: True\ncanBePlacedMod: 0.1\nemptyBoardMod: 0.2\nmercyMod: 3\n"
                        "possiblePlacementLocations: 12\nusedCount: 4\nusedCountRotated: 1\nnumberOfBlocks: 3\n"
                        "terminatorScore: 5\nbigShapeMod: 0.3\ncomplexShapeMod: 0.4\nperfectFitMod: 0.5\n"
                        "complimentaryFitMod: 0.6\nisAlreadyInBank?: False\ninBankMod: 0.7\nseenBeforeMod: 0.8\n"
                        "seenBeforeRotateMod: 0.9\n",
                        ToText(shape.Score())));
}

TEST_F(InvisibleHandPage, TheShapeLabelFollowsItsShapeAndTheButtonShowsItsUse) {
  auto shape = std::make_shared<ShapeData>();
  shape->name = "I2";
  Text* label = nullptr;
  InvHandShapeDebugCtrl* info = nullptr;
  InvHandShapeBtnDebugCtrl* button = nullptr;
  LoadScene([&](Node& root) {
    label = &root.AddChild("Label").Add<Text>("before");
    info = &root.AddChild("Info").Add<InvHandShapeDebugCtrl>();
    // Only the label is wired here; the button's image and text stay unset until later, to try it
    // without them.
    info->txtShapeInfo = *label;
    button = &root.AddChild("Button").Add<InvHandShapeBtnDebugCtrl>();
  });
  RunFrames();
  EXPECT_EQ(label->text, "before") << "nothing without a shape";

  info->SetShapeRef(shape);
  RunFrames();
  EXPECT_EQ(label->text, DisplayShapeInfo(*shape));
  // The control shares the shape with the test, so the new count shows in the next frame without
  // setting the shape again.
  shape->UsedCount = 9;
  RunFrames();
  EXPECT_EQ(label->text, DisplayShapeInfo(*shape)) << "again every frame";

  // With no image wired, this has to return without writing a colour.
  button->SetIsUsed(true);
  button->SetNameText("I2");  // Nothing to write to yet.
  // White is neither of the two colours set below, so the first check can pass only if the button
  // wrote to the image.
  Image& image = Root().AddChild("Image").Add<Image>(kWhite);
  Text& name = Root().AddChild("Name").Add<Text>();
  button->img = image;
  button->txtShapeName = name;
  button->normalColor = kBlack;
  button->selectedColor = kClear;
  button->SetIsUsed(true);
  EXPECT_EQ(image.color, kClear);
  button->SetIsUsed(false);
  EXPECT_EQ(image.color, kBlack);
  button->SetNameText("I2");
  EXPECT_EQ(name.text, "I2");
}

}  // namespace
}  // namespace Kestrel::DebugMenu
