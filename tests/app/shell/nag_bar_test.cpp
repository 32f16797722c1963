/*
 * Checks the nag bar from the manager down to a single tooltip. NagBarTest wires a manager, a
 * lifetime scope and a counting presenter in a hidden bar. Start then fills the event list and
 * shows the bar, which makes the manager build its nags. NagViewTest leaves the manager out and
 * drives one view and one tooltip directly. Results show up after frames have run, so the tests
 * run frames or seconds before they look.
 */
#include "app/shell/nag_bar.h"

#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using LeaderboardsModule::Data::UnlockConditionEnum;

struct ListedEvents final : IVisibleLiveOpsEventTypesProvider {
  // Appends to what the caller already holds and reads the list at call time, so a test can change
  // the types between two builds.
  void FillWithEvents(std::vector<LiveOpsEventType>& output) override {
    output.insert(output.end(), types.begin(), types.end());
  }
  std::vector<LiveOpsEventType> types;
};

// Counts its nag's life, which the nag's own scope gives it.
struct CountingPresenter final : BaseNagPresenter {
  // The counts come from the container, where the fixture registers one shared object. They
  // therefore add up over every presenter of a test and do not begin again with a new scope.
  explicit CountingPresenter(Container& container) : BaseNagPresenter(container), counts(container.Resolve<Counts>()) {}
  struct Counts {
    int setUp = 0, started = 0, disposed = 0;
  };
  void SetupNag() override { ++counts->setUp; }
  void OnStarted() override { ++counts->started; }
  void Unsubscribe() override { ++counts->disposed; }
  std::shared_ptr<Counts> counts;
};

// The node stays inactive while its parts are added, so the scope has its view before anything
// activates the nag.
BaseNagView& BuildNag(Node& parent) {
  Node& node = parent.AddChild("Nag").SetActive(false);
  auto& view = node.Add<BaseNagView>();
  node.Add<BaseNagLifetimeScope<CountingPresenter>>().baseNagView = view;
  return view;
}

struct NagBarTest : AppTest {
  NagBarTest() {
    LoadScene([this](Node& root) {
      left = root.AddChild("Left");
      right = root.AddChild("Right");
      // The bar must start hidden: the event list is still empty here, and Start fills it before
      // activation.
      auto& bar = root.AddChild("Bar").SetActive(false);
      manager = bar.Add<NagManager>();
      manager->containers = {{NagPosition::Left, left}, {NagPosition::Right, right}};
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(events).As<IVisibleLiveOpsEventTypesProvider>();
        builder.RegisterInstance(registry).As<IRegistry<std::shared_ptr<ILiveOpsEventStateChangedListener>>>();
        builder.RegisterInstance(counts);
        builder.RegisterInstance(std::make_shared<StaticAppStateMachine>("popups")).As<IAppStateMachine>();
        builder.RegisterInstance(nags);
        NagInstaller::Install(builder, *manager);
      };
    });
  }
  // The order matters, since activating the bar is what starts the build and the types have to be
  // in place by then.
  void Start(std::vector<LiveOpsEventType> types) {
    events->types = std::move(types);
    manager->GetNode().SetActive(true);
    RunFrames();
  }

  std::shared_ptr<ListedEvents> events = std::make_shared<ListedEvents>();
  std::shared_ptr<LiveOpsEventStateChangeRegistry> registry = std::make_shared<LiveOpsEventStateChangeRegistry>();
  std::shared_ptr<CountingPresenter::Counts> counts = std::make_shared<CountingPresenter::Counts>();
  // Only LeaderBoards has a builder, so another type in the list, such as GoldenTile, is the case
  // of a missing template.
  std::shared_ptr<Nags> nags = std::make_shared<Nags>(Nags{{{LiveOpsEventType::LeaderBoards, BuildNag}}});
  Handle<Node> left, right;
  Handle<NagManager> manager;
};

TEST_F(NagBarTest, TheFirstFourStandLeftTheRestRightAndAMissingTemplateKeepsItsPlace) {
  using enum LiveOpsEventType;
  // GoldenTile takes index 2 although nothing is built for it. The built nags keep 0, 1, 3, 4 and
  // 5, and the left side ends up with three nags, not four.
  Start({LeaderBoards, LeaderBoards, GoldenTile, LeaderBoards, LeaderBoards, LeaderBoards});
  EXPECT_TRUE(Logged("Unable to instantiate nag for type 1"));
  // The side is read from the real parent node; a nag under any other node than the left one would
  // count as Right.
  std::vector<std::pair<int, NagPosition>> placed;
  for (const NagItem& item : manager->Items())
    placed.emplace_back(item.Index,
                        item.NagView->GetNode().Parent() == left.Get() ? NagPosition::Left : NagPosition::Right);
  using enum NagPosition;
  EXPECT_EQ(placed,
            (std::vector<std::pair<int, NagPosition>>{{0, Left}, {1, Left}, {3, Left}, {4, Right}, {5, Right}}));
  EXPECT_EQ(GetNagPosition(5), Right);
  // Left is also the answer for a type that has no nag, so this result does not prove that one
  // exists.
  EXPECT_EQ(manager->GetNagPosition(GoldenTile), Left) << "a type without a nag";
  EXPECT_EQ(counts->setUp, 5);
  EXPECT_EQ(counts->started, 5);
}

TEST_F(NagBarTest, AnEventStateChangeRebuildsEveryNagWithANewScope) {
  Start({LiveOpsEventType::LeaderBoards});
  // The handle turns false once its view is destroyed, which tells a rebuilt nag from one that was
  // reused.
  const Handle<BaseNagView> first = manager->Items().at(0).NagView;
  events->types = {LiveOpsEventType::LeaderBoards, LiveOpsEventType::LeaderBoards};
  for (const auto& listener : registry->Registry) listener->OnAnyLiveOpsEventStateChanged();
  RunFrames();
  EXPECT_FALSE(first) << "the old nag is gone";
  EXPECT_EQ(manager->Items().size(), 2u);
  EXPECT_EQ(counts->disposed, 1);
  // One nag from the first build and two from the second make three, as the counts outlast the
  // scopes.
  EXPECT_EQ(counts->setUp, 3);

  manager->GetNode().SetActive(false);
  EXPECT_TRUE(registry->Registry.empty()) << "a hidden bar hears no changes";
}

struct NagViewTest : AppTest {
  NagViewTest() {
    LoadScene([this](Node& root) {
      view = root.Add<BaseNagView>();
      view->progressbar = root.AddChild("Bar").Add<Image>();
      view->unlockProgressText = root.AddChild("Progress").Add<Text>();
      view->unlockProgressText->SetTerm("Leagues/Unlock/Progress");
      view->nagButton = root.AddChild("Button").Add<Button>();
      Node& tip = root.AddChild("Tooltip");
      tooltip = tip.Add<NagTooltip>();
      // The bubble that is shown and hidden is a child, while the tooltip component sits on a
      // parent that stays active.
      tooltip->tooltipObject = tip.AddChild("Bubble").SetActive(false);
      tooltip->text = tooltip->tooltipObject->Add<Text>();
    });
  }
  // Gives the view a fresh model that counts taps. The model has to be set before UpdateView,
  // which has nothing to show without one.
  void Lock(int current, int target) {
    auto model = std::make_shared<NagModel>();
    model->CurrentProgressUnlockValue = current;
    model->TargetProgressUnlockValue = target;
    model->OnClickAction = [this] { ++taps; };
    view->SetupModel(model);
    view->UpdateView();
  }

  Handle<BaseNagView> view;
  Handle<NagTooltip> tooltip;
  int taps = 0;
};

TEST_F(NagViewTest, TheLockedBarFillsByProgressAndIsFullWhenThereIsNothingToReach) {
  // Progress beyond the target is cut to it, so 7 of 5 reads 5/5. A target of 0 fills the bar
  // instead of dividing by zero, and 3 of 0 reads 0/0.
  for (const auto& [current, target, fill, text] :
       {std::tuple{2, 4, 0.5f, "2/4"}, {7, 5, 1.f, "5/5"}, {0, 0, 1.f, "0/0"}, {3, 0, 1.f, "0/0"}}) {
    Lock(current, target);
    EXPECT_FLOAT_EQ(view->progressbar->fillAmount, fill) << current << "/" << target;
    EXPECT_EQ(view->unlockProgressText->text, text) << current << "/" << target;
  }
  view->nagButton->Click();
  // Lock has run four times on the same view, so a count of one also shows that a new model
  // replaces the old click action and does not add to it.
  EXPECT_EQ(taps, 1) << "the locked nag hands its tap on once";
}

TEST_F(NagViewTest, WithoutAModelTheNagShowsNothingAndTakesNoTap) {
  view->UpdateView();
  view->nagButton->Click();
  EXPECT_EQ(taps, 0);
}

TEST_F(NagViewTest, TheHintSaysWhatIsMissingBesideTheNagAndGoesAfterFiveSeconds) {
  tooltip->Refresh(UnlockConditionEnum::NumberOfGamesPlayed, NagPosition::Left, 3);
  EXPECT_EQ(tooltip->text->text, Term("lo_nag/unlock_hint_tooltip_games", {{"NUM", 3}}));
  EXPECT_EQ(tooltip->tooltipObject->pivot, Vec2(0, 0.5f)) << "opens to the right of a left nag";
  const std::string games = tooltip->text->text;
  // A condition without a hint leaves the old text standing, but the tooltip still moves to the
  // side it was given.
  tooltip->Refresh(UnlockConditionEnum::CohortDay, NagPosition::Right, 9);
  EXPECT_EQ(tooltip->text->text, games) << "no hint for this condition";
  EXPECT_EQ(tooltip->tooltipObject->anchorMin, Vec2(0, 0.5f)) << "but it moves";

  tooltip->Show();
  RunSeconds(4);
  tooltip->Show();  // Does not last longer.
  EXPECT_TRUE(tooltip->tooltipObject->IsActiveSelf());
  // 4 and 1.1 seconds make 5.1 since the first Show. Had the second call restarted the five
  // seconds, the bubble would stay until second 9.
  RunSeconds(1.1);
  EXPECT_FALSE(tooltip->tooltipObject->IsActiveSelf());
  EXPECT_FALSE(tooltip->IsShown());
}

}  // namespace
}  // namespace Testing
