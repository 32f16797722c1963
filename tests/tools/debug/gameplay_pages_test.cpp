/*
 * Checks the gameplay debug page and the pages it leads to by calling the getters, setters and
 * actions of their items, as a menu would. Switches and the shape provider are written to the
 * fixture's own option store, while the power-up and score pages change the game's state directly.
 * A page builds its items on request, so the tests ask for them again to see a changed text or
 * choice. A button opens another page by passing it to the action set in the fixture, which keeps
 * the latest one.
 */
#include "tools/debug/gameplay_debug_category.h"

#include "gameplay/powerups/core/powerups_rewards.h"
#include "gameplay/scoring/score_state.h"
#include "shared/debug/debug_options.h"
#include "shared/shell/scene_loading.h"
#include "tests/gameplay/powerups/powerups_fixture.h"
#include "tools/debug/invisible_hand_debug_category.h"

namespace Kestrel::DebugMenu {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Options = Kestrel::GameplayDebugCategory;

std::vector<std::string> Titles(const std::vector<DebugItem>& items) {
  std::vector<std::string> titles;
  for (const DebugItem& item : items) titles.push_back(item.Title.value_or("(none)"));
  return titles;
}

// Returns a reference into the list it is given. With a list built in the call itself, the item
// may be used only within that expression or must be copied, as the shape generation test does. An
// unknown title throws, so a renamed entry fails under its own name.
const DebugItem& Entry(const std::vector<DebugItem>& items, std::string_view title) {
  const auto found = std::ranges::find(items, title, [](const DebugItem& item) { return item.Title.value_or(""); });
  if (found == items.end()) throw std::logic_error(fmt::format("No entry {}", title));
  return *found;
}

// The pages as the menu holds them, over a store of their own; `opened` is what a page asked to open.
struct GameplayPages : Testing::PowerupsTest {
  GameplayPages() {
    container.RegisterInstance(store).As<IDebugConfig>();
    container.Register<PowerupsDebugCategory>();
    container.Register<ScoresDebugCategory>();
    container.Register<InvisibleHandDebugCategory>();
    container.Register<GameplayDebugCategory>();
    page = container.Resolve<GameplayDebugCategory>();
    page->SetOpenNewScreenAction([this](std::shared_ptr<IDebugCategory> category) { opened = std::move(category); });
  }

  const std::shared_ptr<LightweightDebugConfig> store = std::make_shared<LightweightDebugConfig>();
  Container container;
  std::shared_ptr<GameplayDebugCategory> page;
  std::shared_ptr<IDebugCategory> opened;
};

TEST_F(GameplayPages, EachSwitchWritesItsOwnOption) {
  const DebugCategoryInfo info = page->GetCategoryInfo();
  EXPECT_EQ(info.ScreenName, "GamePlay");
  EXPECT_THAT(Titles(info.CategoryItems),
              ElementsAre("Verify New Logic With Old Logic", "Use Refactor In Classic", "Use Refactor In Journey",
                          "Show Game Board Debug Overlay", "Show Shape Debug Overlay", "Show Tile Debug Overlay",
                          "Show Game Length", "Show Game State Logs", "Prevent Game Screen Win", "Shape Generation",
                          "Powerups", "Scores"))
      << "no Invisible Hand outside a game";

  // Pairs each title with the option it has to write; entries are looked up by title, so the order
  // here is free.
  const std::pair<const char*, const DebugOption<bool>&> switches[] = {
      {"Verify New Logic With Old Logic", Options::VerifyNewLogicWithOldLogic},
      {"Use Refactor In Classic", Options::UseRefactorInClassic},
      {"Use Refactor In Journey", Options::UseRefactorInJourney},
      {"Show Game Board Debug Overlay", Options::ShowGameBoardDebugOverlay},
      {"Show Shape Debug Overlay", Options::ShowShapeDebugOverlay},
      {"Show Tile Debug Overlay", Options::ShowTileDebug},
      {"Show Game Length", Options::ShowGameLength},
      {"Show Game State Logs", Options::ShowGameStateLogs},
      {"Prevent Game Screen Win", Options::PreventGameScreenWin}};
  // Reads the whole set from the store, so a setter that wrote a neighbour's option would show up
  // in the comparison.
  const auto values = [&] {
    std::vector<bool> all;
    for (const auto& [title, option] : switches) all.push_back(store->GetValue(option));
    return all;
  };
  for (std::size_t i = 0; i < std::size(switches); ++i) {
    const auto& [title, option] = switches[i];
    SCOPED_TRACE(title);
    const DebugItem& toggle = Entry(info.CategoryItems, title);
    // Taken anew each round, because the options switched in earlier rounds stay switched. At i =
    // 2 the first two already differ from their defaults, and only the third may change now.
    std::vector<bool> expected = values();
    ASSERT_TRUE(toggle.ToggleGetter);
    EXPECT_EQ(toggle.ToggleGetter(), expected[i]);
    // Flipping the present value makes the write a real change whatever the default is.
    expected[i] = !expected[i];
    toggle.ToggleSetter(expected[i]);
    EXPECT_EQ(values(), expected) << "only its own option changed";
    EXPECT_EQ(Entry(page->GetCategoryItems(), title).ToggleGetter(), expected[i]) << "a rebuilt page shows it";
  }
}

TEST_F(GameplayPages, ShapeGenerationStoresTheChosenProvider) {
  int updates = 0;
  store->OnUpdated.Subscribe(WholeRun(), [&] { ++updates; });
  const DebugItem choice = Entry(page->GetCategoryItems(), "Shape Generation");
  ASSERT_TRUE(choice.DropDownOptions);
  EXPECT_THAT(*choice.DropDownOptions, ElementsAre("Default", "GoodOnly", "BadOnly"));
  EXPECT_EQ(choice.CurrentDropDownValue, 0);

  // The argument is the position in the list, not the stored number: position 2 is BadOnly, which
  // is stored as 200.
  choice.DropdownActionValue(2);
  EXPECT_EQ(std::get<int>(*store->GetValue("ShapesProviderType", 0)), 200);
  EXPECT_EQ(updates, 1) << "the bank changes its provider on the store's update";
  EXPECT_EQ(Entry(page->GetCategoryItems(), "Shape Generation").CurrentDropDownValue, 2);

  // The positions just outside 0 to 2 write nothing and raise no update, so the count stays at 1.
  for (int outside : {-1, 3}) choice.DropdownActionValue(outside);
  EXPECT_EQ(store->GetValue(Options::ShapesProviderType), ShapesProviderType::BadOnly);
  EXPECT_EQ(updates, 1);

  store->SetValue("ShapesProviderType", 150);  // No provider of that number.
  // A stored number that matches no provider is shown as the first choice, which keeps the
  // position within the list.
  EXPECT_EQ(Entry(page->GetCategoryItems(), "Shape Generation").CurrentDropDownValue, 0);
}

TEST_F(GameplayPages, ButtonsOpenTheSubPagesAndTheInvisibleHandOnlyInAGame) {
  Entry(page->GetCategoryItems(), "Powerups").ActionValue();
  // Pointers are compared: the button has to hand over the very page the container resolves, not
  // another one of its type.
  EXPECT_EQ(opened, container.Resolve<PowerupsDebugCategory>());
  Entry(page->GetCategoryItems(), "Scores").ActionValue();
  EXPECT_EQ(opened, container.Resolve<ScoresDebugCategory>());
  EXPECT_EQ(opened->GetCategoryInfo().ScreenName, "Scores");

  // A scene with nothing in it is enough, as being in a game is judged here by the scene loaded
  // under this name.
  Scenes::Get().Register(SceneNames::Game, [](Node&) {});
  Scenes::Get().Load(SceneNames::Game);
  RunFrames();
  ASSERT_TRUE(IsInGameQry::Execute());
  const std::vector<DebugItem> items = page->GetCategoryItems();
  // The extra entry comes after the ones that are there outside a game.
  EXPECT_EQ(items.back().Title, "Invisible Hand");
  items.back().ActionValue();
  EXPECT_EQ(opened, container.Resolve<InvisibleHandDebugCategory>());
}

TEST_F(GameplayPages, PowerupsListOnlyEnabledOnesAndAwardPastTheMaximum) {
  const auto powerups = container.Resolve<PowerupsDebugCategory>();
  EXPECT_THAT(powerups->GetCategoryItems(), IsEmpty()) << "no power-up is enabled";

  // Two power-ups are configured with a maximum of 3, and each gives two entries: a button that
  // unlocks it and an amount.
  UsePowerups(R"("maxOwnedAmount":3)", "", R"("maxOwnedAmount":3)");
  int refreshes = 0;
  PowerupsEvents::Get().ForceRefreshProgressionValues.Subscribe(WholeRun(), [&] { ++refreshes; });
  const std::vector<DebugItem> items = powerups->GetCategoryItems();
  EXPECT_THAT(Titles(items), ElementsAre("Unlock_powerup-shuffle", "powerup-shuffle", "Unlock_powerup-bank-tornado",
                                         "powerup-bank-tornado"));
  // Both are held through the whole test, so the checks below read each change from the
  // progression itself rather than from the page.
  const auto tornado = GetPowerupProgressionFromIdQry::Execute(PowerupsConstants::PowerupBankTornado);
  const auto shuffle = GetPowerupProgressionFromIdQry::Execute(PowerupsConstants::PowerupShuffle);

  const DebugItem& amount = Entry(items, "powerup-bank-tornado");
  EXPECT_EQ(amount.TextValue, "0");
  // The typed number is added to the stock, 0 + 5 = 5, and the configured maximum does not hold it
  // back.
  amount.OnTextValueChanged("5");
  EXPECT_EQ(tornado->amountOwned, 5) << "above its maximum of 3";
  amount.OnTextValueChanged("many");
  EXPECT_EQ(tornado->amountOwned, 5) << "what is no number awards 0";
  // The text that is no number counts as well: it awards nothing but still asks for a refresh.
  EXPECT_EQ(refreshes, 2);
  // Added to the 5 already owned this would overflow an int, so the sum has to be capped.
  amount.OnTextValueChanged("2147483647");
  EXPECT_EQ(tornado->amountOwned, std::numeric_limits<int>::max()) << "the stock stops at the largest it can hold";

  EXPECT_FALSE(shuffle->unlocked);
  Entry(items, "Unlock_powerup-shuffle").ActionValue();
  EXPECT_TRUE(shuffle->unlocked);
  // Unlocking one power-up leaves the other locked and, as the next line shows, awards no stock.
  EXPECT_FALSE(tornado->unlocked);
  EXPECT_EQ(shuffle->amountOwned, 0);
}

TEST_F(GameplayPages, ScoresShowAndWriteEachBest) {
  const auto scores = container.Resolve<ScoresDebugCategory>();
  const std::vector<DebugItem> before = scores->GetCategoryItems();
  EXPECT_THAT(Titles(before), ElementsAre("Last Score", "Daily Score", "Weekly Score", "Monthly Score", "Yearly Score",
                                          "Best Ever Score"));
  // Each entry gets a number of its own, 100 to 105, so one that wrote to another's score would be
  // found out.
  int typed = 100;
  for (const DebugItem& item : before) {
    EXPECT_EQ(item.TextValue, "0") << *item.Title;
    item.OnTextValueChanged(ToText(typed++));
  }
  EXPECT_EQ(ScoreState::LastScore(), 100);
  EXPECT_EQ(ScoreState::DailyScore(), 101);
  EXPECT_EQ(ScoreState::WeeklyScore(), 102);
  EXPECT_EQ(ScoreState::MonthlyScore(), 103);
  EXPECT_EQ(ScoreState::YearlyScore(), 104);
  EXPECT_EQ(ScoreState::BestEverScore(), 105);

  std::vector<std::string> shown;
  for (const DebugItem& item : scores->GetCategoryItems()) shown.push_back(*item.TextValue);
  EXPECT_THAT(shown, ElementsAre("100", "101", "102", "103", "104", "105")) << "a page built again reads them again";

  // The items from before the changes still write to the live score: text that is no number
  // replaces the 102 with 0.
  Entry(before, "Weekly Score").OnTextValueChanged("abc");
  EXPECT_EQ(ScoreState::WeeklyScore(), 0);
}

}  // namespace
}  // namespace Kestrel::DebugMenu
