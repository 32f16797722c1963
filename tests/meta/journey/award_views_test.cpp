/*
 * Checks how stored award sets become banners with rows of medallions on screen. A test registers
 * a bundle of pictures and some sets, and Build then makes a scene whose templates are small
 * functions that add nodes. AwardsCtrl uses those templates to build the list over the next few
 * frames, which is why frames run before anything is read. Rows turns a banner into short strings
 * that the tests compare.
 */
#include "meta/journey/awards/award_views.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "meta/journey/awards/awards_state.h"
#include "shared/content/asset_bundle_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_bundles.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct AwardViewsTest : JourneyTest {
  void SetUp() override { Fresh(); }

  // Opens a rewards bundle "medals" whose atlas has these pictures.
  void OpenMedals(const std::vector<std::string>& names) {
    std::string sprites;
    // All names share the one 4 by 4 picture, as the tests ask only whether a sprite was found.
    // The comma goes before each entry but the first.
    for (const std::string& name : names)
      sprites += fmt::format(R"({}"{}": {{"page": 0, "rect": [0, 0, 4, 4], "size": [4, 4]}})",
                             sprites.empty() ? "" : ",", name);
    const auto file = temp.path / "medals";
    Files::Write(file, AssetBundle::Pack("medals", {{"Awards/page.png", SmallPng()},
                                                    {"Awards/atlas.json", R"({"pages": [{"file": "page.png", )"
                                                                          R"("size": [4, 4]}], "sprites": {)" +
                                                                              sprites + "}}"}}));
    // Registered under the name that AddSet writes into assetBundleRewards; if the two differ, the
    // medallions find no pictures.
    AssetBundleState::AddOrSetAwardAssetBundle("medals", AssetBundle::LoadFromFile(file));
  }
  static AwardSetPtr AddSet(std::string title, std::vector<std::string> names, int collected) {
    auto set = std::make_shared<AwardSet>();
    // The set is returned after it has been registered, and the service shares the same object, so
    // a test can still change it before Build.
    set->journeyTitle = std::move(title);
    set->awardNames = std::move(names);
    set->assetBundleRewards = "medals";
    set->lastCollectedIndex = collected;
    set->bannerMainColor = "#3D9BFF";
    // The last two digits are the alpha: 80 in hex is 128 of 255.
    set->bannerHighlightColor = "#FFD23F80";
    AwardsService::AddAwardSet(set);
    return set;
  }

  // A banner is a title with coloured graphics over rows of medallions, each a picture over its slot.
  void Build(int perRow = 5, bool showDates = false) {
    LoadScene([&](Node& root) {
      awards = root.Add<AwardsCtrl>();
      awards->maxImagesPerRow = perRow;
      awards->showDateInAwardBanners = showDates;
      awards->awardsListContainer = root.AddChild("List");
      awards->awardVisualControlTemplate = [](Node& list) -> Node& {
        Node& banner = list.AddChild("Banner");
        auto& visual = banner.Add<AwardVisualCtrl>();
        visual.journeyTitle = banner.AddChild("Title").Add<Text>();
        visual.journeyDate = banner.AddChild("Dates").Add<Text>();
        // The colour component goes on the same node as the image it tints, so the chain steps
        // back from the image to its node.
        banner.AddChild("Band").Add<Image>().GetNode().Add<AwardBgColorCtrl>();
        banner.AddChild("Shine").Add<Image>().GetNode().Add<AwardOverlayColorCtrl>();
        visual.journeyTitle->GetNode().Add<AwardOutlineColorCtrl>();
        return banner;
      };
      awards->awardRowTemplate = [](Node& banner) -> Node& { return banner.AddChild("Row"); };
      awards->awardImageCtrlTemplate = [](Node& row) -> Node& {
        Node& medallion = row.AddChild("Medallion");
        // The picture is a child of the medallion, so it can be hidden while its slot stays
        // visible.
        medallion.Add<AwardImageCtrl>().mainImage = medallion.AddChild("Picture").Add<Image>().GetNode();
        return medallion;
      };
    });
    // Gives the list time to be built; without these frames Banners could come back empty.
    RunFrames(8);
  }
  std::vector<Handle<AwardVisualCtrl>> Banners() const {
    // Counts hidden banners too, so a leftover that was only switched off would still be noticed.
    return awards->awardsListContainer->FindAll<AwardVisualCtrl>(Search::IncludeInactive);
  }
  // Each row as a text: "+" for a medallion shown with a picture, "-" for one hidden, "?" for one without a picture.
  static std::vector<std::string> Rows(const AwardVisualCtrl& banner) {
    std::vector<std::string> rows;
    for (const auto& child : banner.GetNode().Children()) {
      // The title, dates, band and shine are children of the banner as well and must not be read
      // as rows.
      if (child->name != "Row") continue;
      std::string row;
      for (const auto& medallion : child->Children()) {
        const Node& picture = *medallion->Get<AwardImageCtrl>()->mainImage;
        // The missing sprite is tested first, so "?" wins whether or not the picture is active.
        row += !picture.Get<Image>()->sprite ? '?' : picture.IsActiveSelf() ? '+' : '-';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Set by Build, so Banners can only be called after it.
  Handle<AwardsCtrl> awards;
};

TEST_F(AwardViewsTest, ABannerShowsTheCollectedMedallionsInRows) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back(fmt::format("medal-{}", i));
  OpenMedals(names);
  struct Case {
    int perRow, collected;
    std::vector<std::string> rows;
  };
  // The collected index is inclusive and -1 means none: index 2 marks three medallions. Ten medals
  // at four a row make rows of 4, 4 and 2. A row length of 0 means no limit, so all ten share one
  // row.
  const Case cases[] = {
      {4, -1, {"----", "----", "--"}},
      {4, 2, {"+++-", "----", "--"}},
      {5, 9, {"+++++", "+++++"}},
      {0, 0, {"+---------"}},
  };
  for (const Case& c : cases) {
    // Starts each case anew, so that just one set is there. The bundle is opened again for the
    // same reason.
    Fresh();
    OpenMedals(names);
    AddSet("Harbour Lights", names, c.collected);
    Build(c.perRow);
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_EQ(Rows(*Banners()[0]), c.rows) << c.perRow << " " << c.collected;
  }
}

TEST_F(AwardViewsTest, ABannerTakesItsJourneysTitleDatesAndColours) {
  OpenMedals({"a"});
  // Index 5 lies beyond the two names, so both count as collected. The second still reads "?"
  // because the bundle has no picture called "missing".
  AwardSetPtr set = AddSet("Harbour Lights", {"a", "missing"}, 5);
  set->journeyStart = DateTime::Of(2026, 3, 4).ticks;
  set->journeyEnd = DateTime::Of(2026, 3, 11).ticks;
  AddSet("", {"a"}, -1);
  Build(5, true);
  ASSERT_EQ(Banners().size(), 2u);
  const Node& first = Banners()[0]->GetNode();
  EXPECT_EQ(first.Find<Text>()->text, "Harbour Lights");
  EXPECT_EQ(Banners()[0]->journeyDate->text, "4 March 2026 - 11 March 2026");
  EXPECT_EQ(Rows(*Banners()[0]), std::vector<std::string>{"+?"}) << "a missing picture stays as the template made it";
  EXPECT_EQ(first.Find<AwardBgColorCtrl>()->Image->color, Color::Hex(0x3D9BFF));
  // The overlay is expected at an alpha of 0.5, while the outline below keeps the 128 / 255 of the
  // set's own colour, about 0.502.
  EXPECT_EQ(first.Find<AwardOverlayColorCtrl>()->Image->color, Color::Hex(0xFFD23F, 0.5f));
  EXPECT_EQ(Banners()[0]->journeyTitle->outlineColor, Color::Hex(0xFFD23F, 128 / 255.f));
  EXPECT_EQ(Banners()[1]->journeyTitle->text, "JourneyTitleNotSet!");
  EXPECT_TRUE(Logged("awardSet.journeyTitle IsNullOrEmpty !!!!"));
}

TEST_F(AwardViewsTest, TheListIsRebuiltOnceForChangesInOneFrameAndKeptWhenThereAreNoSets) {
  OpenMedals({"a"});
  Build();
  EXPECT_TRUE(Banners().empty());
  AddSet("First", {"a"}, 0);
  AddSet("Second", {"a"}, -1);
  // Raised twice before a frame runs. If each event added its own banners, there would be four and
  // not two.
  AwardsEvents::Get().CurrentAwardsSetChanged.Raise();
  AwardsEvents::Get().CurrentAwardsSetChanged.Raise();
  RunFrames(8);
  ASSERT_EQ(Banners().size(), 2u);
  EXPECT_EQ(Banners()[1]->journeyTitle->text, "Second");

  // Empties the service's own list, so the next event finds no sets at all.
  AwardsService::GetAwardsSet()->clear();
  AwardsEvents::Get().CurrentAwardsSetChanged.Raise();
  RunFrames(8);
  EXPECT_EQ(Banners().size(), 2u) << "with no sets, nothing is cleared";
}

TEST_F(AwardViewsTest, ASetWithoutAwardNamesFallsBackToTheCurrentJourneysPages) {
  AwardSetPtr set = AddSet("Old", {}, 0);
  Build();
  ASSERT_EQ(Banners().size(), 1u) << "a banner without medallions, as there is no current journey";
  // No names and no current journey leave nothing to lay out, so the banner has no row, not even
  // an empty one.
  EXPECT_TRUE(Rows(*Banners()[0]).empty());
}

}  // namespace
}  // namespace Testing
