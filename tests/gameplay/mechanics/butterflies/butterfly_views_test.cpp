/*
 * Checks what a player sees of the butterfly goal: rows and lists of missing counts, the shadow,
 * the colours of each kind and the indicator that flies to a row. The goal fixture wants five pink
 * butterflies, and the views are built by hand from small node templates. The rules change
 * CollectedCount first, while the displays follow only when OnCollected is raised, and several
 * tests keep these two steps apart. The lookup table is tested once with handmade entries and once
 * as shipped, and the themer then applies its colours.
 */
#include "gameplay/mechanics/butterflies/butterfly_views.h"

#include "engine/ui/particles.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterfly_lut.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

struct ButterflyGoalViews : MechanicsTest {
  ButterflyGoalViews() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    ButterflyState::SetMultiGoalTarget({pink});
    // Added only if there is none yet, so that a test does not end up with two.
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
  }
  // The goal display finds a row by its type text as it stands; the row finds its target in either case.
  Handle<ButterflyHudItemViewCtrl> Row(std::string type = "butterfly_pink") {
    auto& row = Instantiate<ButterflyHudItemViewCtrl>(Root(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Row").Place({300, 800}, {150, 150});
      auto& item = node.Add<ButterflyHudItemViewCtrl>();
      item.goalTargetText = node.AddChild("Count").Add<Text>();
      item.image = node.AddChild("Picture").Add<Image>();
      return node;
    });
    // The parts of the row are set in the template above, before the data that is shown in them
    // arrives.
    row.SetData({.enabled = true, .targetType = std::move(type), .targetValue = 5}, true, 1, false);
    return row;
  }

  std::shared_ptr<ButterflyTargetDataModel> pink =
      TargetOf(&ButterflyTargetDataModel::butterfly, "butterfly_pink", 170, 5);
};

TEST_F(ButterflyGoalViews, ARowShowsWhatIsMissingOnlyAsEachButterflyArrives) {
  pink->CollectedCount = 2;
  // The upper case is on purpose: the row must still find the pink target. It then shows 5 - 2 =
  // 3.
  const Handle<ButterflyHudItemViewCtrl> row = Row("BUTTERFLY_PINK");
  RunFrames(2);
  EXPECT_EQ(row->goalTargetText->text, "3");
  pink->CollectedCount = 5;  // Counted by the rules; the row waits for the arrivals.
  EXPECT_EQ(row->goalTargetText->text, "3");
  // One arrival makes the row read the whole count again, so it goes from 3 straight to empty,
  // which stands for nothing missing.
  pink->OnCollected.Raise();
  EXPECT_EQ(row->goalTargetText->text, "");
}

TEST_F(ButterflyGoalViews, AListMadeAtOnceTicksAMetTargetAndCountsTheOthers) {
  auto green = TargetOf(&ButterflyTargetDataModel::butterfly, "butterfly_green", 180, 2);
  ButterflyState::SetMultiGoalTarget({pink, green});
  // The counts are set before the frames in which the list is made, so green is met from the
  // outset and pink lacks 5 - 1 = 4.
  green->CollectedCount = 2;
  pink->CollectedCount = 1;
  Node& list = Root().AddChild("List");
  auto& generator = list.Add<ButterflyGeneratorCtrl>();
  generator.butterfliesContainer = list;
  generator.butterflyItemTemplate = [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Item");
    auto& item = node.Add<ButterflyItemViewCtrl>();
    item.txtTarget = node.AddChild("Count").Add<Text>();
    item.tick = node.AddChild("Tick").Add<Image>();
    return node;
  };
  RunFrames(2);
  // Inactive parts are searched too, so the list is complete whatever is hidden in it.
  const auto items = list.FindAll<ButterflyItemViewCtrl>(Search::IncludeInactive);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->txtTarget->text, "4");
  EXPECT_FALSE(items[0]->tick->GetNode().IsActiveSelf());
  EXPECT_TRUE(items[1]->tick->GetNode().IsActiveSelf());
  // Tick and number exclude each other: a met target shows the tick in place of its count.
  EXPECT_FALSE(items[1]->txtTarget->GetNode().IsActiveSelf());
  pink->CollectedCount = 2;
  pink->OnCollected.Raise();
  EXPECT_EQ(items[0]->txtTarget->text, "3");
}

TEST_F(ButterflyGoalViews, AShadowKeepsItsDirectionOnTheScreenAndLengthensWithHeight) {
  auto& ctrl = Instantiate<ButterflyShadowCtrl>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Butterfly");
    Node& shadow = node.AddChild("Shadow");
    // The offset at rest, from which the positions below are worked out.
    shadow.position = {8, -12};
    node.Add<ButterflyShadowCtrl>().shadow = shadow;
    return node;
  });
  Node& shadow = *ctrl.shadow;
  // The shadow grows to 3 times its length at a height of 1.85; at a height of 1 it keeps its own.
  ctrl.Init(3, 1.85f);
  ctrl.SetPosition(90, 1);
  EXPECT_NEAR(shadow.position.x, -12, 1e-4);  // A quarter turn back, which the butterfly's turn undoes on the screen.
  EXPECT_NEAR(shadow.position.y, -8, 1e-4);
  ctrl.SetPosition(360, 1.85f);
  // A full turn changes nothing, so only the height acts: 8 and -12 times 3.
  EXPECT_NEAR(shadow.position.x, 24, 1e-4);
  EXPECT_NEAR(shadow.position.y, -36, 1e-4);
  // Top and ground are the same height here, so the rise has no range to be divided by. The offset
  // must fall back to the one at rest, not build on the lengthened one.
  ctrl.Init(3, 1);  // No room to rise.
  ctrl.SetPosition(0, 5);
  EXPECT_EQ(shadow.position, Vec2(8, -12));
}

TEST(ButterflyLut, ALaterEntryOfAKindWinsAndMissingColoursFallBack) {
  ButterflyLutDataModel lut = ParseJson<ButterflyLutDataModel>(R"({"butterflyEntries":[
      {"name":"old","imageLutIdx":150,"hsvHexValue":"#FF0000"},
      {"name":"new","imageLutIdx":150,"hsvHexValue":"not a colour","particleColor":{"r":0,"g":0,"b":0,"a":0}},
      {"name":"tinted","imageLutIdx":160,"hsvHexValue":"#00FF00","particleColor":{"r":0.5,"g":0,"b":0,"a":1},
       "config":{"rotationalRange":12}}]})");
  EXPECT_EQ(lut.GetButterflyEntryOrNew(150).name, "new");
  // The later entry wins as a whole: its unreadable colour gives the default and not the red of
  // the entry before. A particle colour of all zeros counts as missing too.
  EXPECT_EQ(lut.GetHsvShiftColorByLutIndex(150), ButterflyLutDataModel::_defaultHsvShiftColor);
  EXPECT_EQ(lut.GetParticleColorByLutIndex(150), ButterflyLutDataModel::_defaultParticleColor);
  EXPECT_EQ(lut.GetHsvShiftColorByLutIndex(160), Color(0, 1, 0, 1));
  EXPECT_EQ(lut.GetParticleColorByLutIndex(160), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(lut.GetConfigByLutIndex(160)->rotationalRange, 12);
  EXPECT_EQ(lut.GetConfigByLutIndex(160)->spawnOffset, 92);        // The rest as a new record has it.
  // 1163 loses only its ones digit and is looked up as 1160. A kind that is not in the table gives
  // a new entry with an empty name.
  EXPECT_EQ(lut.GetButterflyLutEntryForCellValue(1163).name, "");  // Thousands stay: no kind 1160.
  EXPECT_FALSE(lut.GetConfigByLutIndex(170));
}

TEST(ButterflyLut, TheShippedTableMovesEveryShippedKind) {
  const auto lut = ButterflyDataService::ButterflyLutDataModel();
  for (const char* guid : {"butterfly_blue", "butterfly_yellow", "butterfly_pink", "butterfly_green"}) {
    const auto butterfly = ButterflyDataService::GetDataModelFromId(guid);
    ASSERT_TRUE(butterfly) << guid;
    // Kinds and table are separate data joined by this index, so the name shows that the entry
    // found belongs to the kind.
    const ButterflyLutEntry entry = lut->GetButterflyEntryOrNew(butterfly->imageLutIdx);
    EXPECT_EQ(entry.name, guid);
    EXPECT_TRUE(entry.config) << guid;
    // The default would mean that the entry has no readable colour of its own.
    EXPECT_NE(lut->GetHsvShiftColorByLutIndex(butterfly->imageLutIdx), ButterflyLutDataModel::_defaultHsvShiftColor);
  }
}

struct ButterflyLooks : AppTest {};

// The layered engine's butterflies take their kind's colours; a kind the table lacks takes the fallbacks.
TEST_F(ButterflyLooks, TheThemerTintsThePictureAndTheTintedPartsByKind) {
  Node& node = Root().AddChild("Butterfly");
  auto& themer = node.Add<ButterflyThemer>();
  themer.image = node.Add<Image>();
  themer.imagesToTint = {node.AddChild("Wing").Add<Image>(), {}};  // An empty slot is skipped.
  themer.particlesToTint = {node.AddChild("Trail").Add<ParticleSystem>()};
  const Color untinted = themer.image->color;
  // The call has to bear a missing table, as a butterfly can be themed before one is set.
  themer.ApplyTheme(160);  // Without a table: untouched.
  EXPECT_EQ(themer.image->color, untinted);

  themer.butterflyLutDataModel = std::make_shared<ButterflyLutDataModel>(ParseJson<ButterflyLutDataModel>(
      R"({"butterflyEntries":[{"imageLutIdx":160,"hsvHexValue":"#00FF00","particleColor":{"r":0.5,"g":0,"b":0,"a":1}}]})"));
  const auto looks = [&themer] {
    // The picture takes the shift colour, while the further images and the trail share the
    // particle colour.
    return std::tuple(themer.image->color, themer.imagesToTint[0]->color,
                      themer.particlesToTint[0]->settings.startColor);
  };
  themer.ApplyTheme(160);
  EXPECT_EQ(looks(), std::tuple(Color(0, 1, 0, 1), Color(0.5f, 0, 0, 1), Between<Color>(Color(0.5f, 0, 0, 1))));
  // The same themer is used again, so the fallbacks must also replace the green left by kind 160.
  themer.ApplyTheme(170);
  EXPECT_EQ(looks(),
            std::tuple(ButterflyLutDataModel::_defaultHsvShiftColor, ButterflyLutDataModel::_defaultParticleColor,
                       Between<Color>(ButterflyLutDataModel::_defaultParticleColor)));
}

// The layered engine's flight, which the classic board never makes.
struct ButterflyIndicator : ButterflyGoalViews {
  ButterflyIndicator() {
    Node& node = Root().AddChild("Indicator").Place({}, {112, 112});
    indicator = node.Add<ButterflyProgressIndicatorCtrl>();
    indicator->config = std::make_shared<ButterflyConfigDataModel>();
    indicator->scaleTweenRoot = node.AddChild("Scale");
    // The trail's particles live for 0.4 seconds, so the waits of 0.5 seconds below are enough for
    // it to fade.
    indicator->trailParticle = node.AddChild("Trail").Add<ParticleSystem>(
        ParticleSettings{.worldSpace = true, .rateOverDistance = 0.05f, .lifetime = 0.4f});
    // Counts arrivals through the same event that the rows listen to.
    pink->OnCollected.Subscribe(Root(), [this] { ++arrived; });
  }
  Handle<ButterflyProgressIndicatorCtrl> indicator;
  int arrived = 0;
};

TEST_F(ButterflyIndicator, FliesToItsRowWhichCountsItOnceAndThenGoesBackToItsPool) {
  // The row has to stand in the goal display before the flight starts, since the indicator looks
  // there for its destination.
  const Handle<ButterflyHudItemViewCtrl> row = Row();
  RunFrames(2);
  ASSERT_EQ(indicator->Spawn({-200, -300}, pink, Root(), 170), &*indicator);
  RunSeconds(0.5);
  EXPECT_EQ(arrived, 0);
  // Still on its way after half a second, and larger than at rest.
  EXPECT_GT(indicator->scaleTweenRoot->scale.x, 1);
  RunSeconds(1.5);
  EXPECT_EQ(arrived, 1);
  EXPECT_LT(glm::distance(indicator->GetNode().WorldPosition(), row->GetNode().WorldPosition()), 0.01f);
  // On arrival only the picture goes; the node is switched off later, when the trail has faded.
  EXPECT_FALSE(indicator->scaleTweenRoot->IsActiveSelf());
  RunSeconds(0.5);
  EXPECT_FALSE(indicator->GetNode().IsActiveSelf());
  // Going back to the pool must not count the butterfly a second time.
  EXPECT_EQ(arrived, 1);
}

TEST_F(ButterflyIndicator, WithoutATargetLandsAtOnceAndTakenBackStillCounts) {
  // With no target there is nowhere to fly and nothing to count, so the picture is hidden within
  // the call.
  indicator->Spawn({}, nullptr, Root(), 170);
  EXPECT_FALSE(indicator->scaleTweenRoot->IsActiveSelf());
  RunSeconds(0.5);
  EXPECT_FALSE(indicator->GetNode().IsActiveSelf());

  // The same indicator is taken out for another flight, so nothing of the first may linger.
  indicator->GetNode().SetActive(true);
  indicator->Spawn({}, pink, Root(), 170);  // Without a row: off to (0, 700).
  RunSeconds(0.3);
  // Switched off in mid-flight, it counts at once, so the display does not miss a butterfly.
  indicator->GetNode().SetActive(false);
  EXPECT_EQ(arrived, 1);
  // Long enough for the whole flight, to show that the broken-off one does not arrive as well.
  RunSeconds(2);
  EXPECT_EQ(arrived, 1);
}

}  // namespace
}  // namespace Testing
