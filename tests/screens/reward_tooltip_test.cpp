#include "meta/journey/chests/reward_tooltip.h"

#include "engine/ui/input.h"
#include "gameplay/presentation/theme.h"
#include "kit/ui/asset_source.h"
#include "screens/chest_open_popup.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Corvane::Ui::AssetSource;

Corvane::Reward Reward(std::vector<std::pair<std::string, std::int64_t>> nested) {
  Corvane::Reward chest;
  chest.RewardType = "chest";
  for (auto& [type, quantity] : nested) {
    Corvane::Reward& reward = chest.Rewards.emplace_back().emplace();
    reward.RewardType = std::move(type);
    reward.Quantity = quantity;
  }
  return chest;
}

struct RewardTooltipTest : AppTest {
  RewardTooltipTest() {
    views->RewardTooltipView = std::make_shared<AssetSource<RewardTooltipView>>(
        AssetSource<RewardTooltipView>::FromTemplate("RewardTooltip", BuildRewardTooltip));
    entries->Rewards.push_back(
        {std::make_shared<AssetSource<RewardView>>(AssetSource<RewardView>::FromTemplate(
             "Shuffle", [](Node& parent) -> Node& { return BuildRewardEntry(parent, "powerups/shuffle"); })),
         RewardType::ShufflePowerUp});
    BuildLeagueScreen();
  }
  // What the league screen gives: a place for the bubble, and a chest to point at.
  void BuildLeagueScreen(Vec2 chest = {200, -300}) {
    LoadScene([chest](Node& root) {
      root.AddChild("Tooltips").Stretch();
      root.AddChild("ChestCell").Place(chest, {160, 160});
    });
  }
  Node& Tooltips() const { return *Handle(Root().FindNode("Tooltips")); }
  Handle<Node> ChestCell() const { return *Handle(Root().FindNode("ChestCell")); }
  void Show(Corvane::Reward reward) { presenter.ShowAsync(Tooltips(), std::move(reward), ChestCell()); }
  std::vector<std::string> Amounts() const {
    std::vector<std::string> amounts;
    for (const auto& entry : presenter.View()->RewardsContainer().FindAll<RewardView>())
      amounts.push_back(entry->amountText->text);
    return amounts;
  }
  float Scale() const { return presenter.View()->GetNode().scale.x; }
  void Tap() {
    Input::Get().pointerPressed = true;
    presenter.Tick();
    Input::Get().pointerPressed = false;
  }

  std::shared_ptr<AppViewSources> views = std::make_shared<AppViewSources>();
  std::shared_ptr<RewardViewSources> entries = std::make_shared<RewardViewSources>();
  RewardTooltipPresenter presenter{views, entries};
};

TEST_F(RewardTooltipTest, ItShowsAnEntryForEachRewardWithAViewAboveTheChestForTwoSeconds) {
  Show(Reward({{"shuffle_powerup", 2}, {"anvil_powerup", 1}, {"shuffle_powerup", (1ll << 32) + 5}}));
  Show(Reward({{"shuffle_powerup", 9}}));  // While the first is being prepared: ignored.
  RunSeconds(0.4);
  ASSERT_TRUE(presenter.View());
  EXPECT_TRUE(presenter.View()->GetNode().IsWithin(Tooltips()));
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"2", "5"}));
  EXPECT_FLOAT_EQ(Scale(), 1);
  const Vec2 chest = ChestCell()->WorldPosition(), bubble = presenter.View()->GetNode().WorldPosition();
  EXPECT_NEAR(bubble.x, chest.x, 0.01f);
  EXPECT_NEAR(bubble.y, chest.y + 110, 0.01f);
  RunSeconds(2.2);
  EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(RewardTooltipTest, ATapHidesItAtOnceAndALaterShowReplacesTheEntries) {
  Show(Reward({{"shuffle_powerup", 2}}));
  RunSeconds(0.5);
  Tap();
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 0);
  Show(Reward({}));  // An empty bubble.
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_TRUE(Amounts().empty());
}

// A show that comes while the first is shown takes over, and the first one's own hide at the end of its two seconds
// does not let a third show in while the second is still being prepared.
TEST_F(RewardTooltipTest, ASecondShowStaysInChargeUntilItHasPoppedIn) {
  Show(Reward({{"shuffle_powerup", 2}}));
  RunSeconds(2);
  // Each entry comes a frame after the one before, so this show takes the better part of a second to prepare.
  Show(Reward(std::vector<std::pair<std::string, std::int64_t>>(40, {"shuffle_powerup", 4})));
  RunSeconds(0.6);  // The first show's time is up, and it has hidden the bubble.
  Show(Reward({{"shuffle_powerup", 9}}));
  RunSeconds(0.6);
  EXPECT_EQ(Amounts(), std::vector<std::string>(40, "4"));
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// Over a chest near either side of the screen the bubble moves in to stay inside the margins, and its tail still
// points at the chest.
TEST_F(RewardTooltipTest, NearTheScreensSideTheBubbleStaysInsideTheMarginsWithItsTailAtTheChest) {
  for (const float side : {-1.f, 1.f}) {
    SCOPED_TRACE(side);
    BuildLeagueScreen({side * (kScreenSize.x / 2 - 130), -300});
    Show(Reward({{"shuffle_powerup", 2}}));
    RunSeconds(0.5);
    ASSERT_TRUE(presenter.View());
    const Rect screen = Tooltips().WorldRect(), bubble = presenter.View()->GetNode().WorldRect();
    EXPECT_GE(bubble.min.x, screen.min.x + Theme::kMargin - 0.01f);
    EXPECT_LE(bubble.max.x, screen.max.x - Theme::kMargin + 0.01f);
    const Node* tail = presenter.View()->GetNode().FindNode("Tail");
    ASSERT_TRUE(tail);
    EXPECT_NEAR(tail->WorldRect().Center().x, ChestCell()->WorldRect().Center().x, 0.01f);
    RunSeconds(3);
  }
}

// The view lives in the league screen; the next screen gets a new one.
TEST_F(RewardTooltipTest, AViewThatWentWithItsScreenIsMadeAgain) {
  Show(Reward({{"shuffle_powerup", 2}}));
  RunSeconds(3);
  BuildLeagueScreen();
  EXPECT_FALSE(presenter.View());
  Show(Reward({{"shuffle_powerup", 4}}));
  RunSeconds(0.5);
  ASSERT_TRUE(presenter.View());
  EXPECT_TRUE(presenter.View()->GetNode().IsWithin(Tooltips()));
  EXPECT_EQ(Amounts(), std::vector<std::string>{"4"});
}

}  // namespace
}  // namespace Testing
