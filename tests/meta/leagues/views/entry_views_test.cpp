/*
 * Checks what a league row and the league title show: first the functions that turn a participant,
 * a place or a chest into the names of looks, then the views themselves. The look functions need
 * no scene and are called with plain values. For the views, the fixture builds a small scene and
 * sets by hand the references they use, and the tests then call Initialize and read the texts, the
 * sprite and the active state back from the nodes.
 */
#include "meta/leagues/views/entry_views.h"
#include "meta/leagues/core/league_avatars.h"

#include "shared/shell/named_sequences.h"
#include "shared/shell/ui_helpers.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

Corvane::Reward Chest(std::int64_t tier) {
  Corvane::Reward chest;
  chest.RewardType = "chest";
  // Doubled braces stand for single ones in a format string, so tier 3 gives {"tier": 3}.
  chest.Attributes = Json::Parse(fmt::format(R"({{"tier": {}}})", tier));
  return chest;
}

// The name, avatar and score are the same for each row, so tests can compare with fixed values
// such as 120 and change only what they are about.
ParticipantViewData Row(int place, bool user = false, std::optional<Corvane::Reward> reward = {}) {
  return {.Name = "Pip",
          .AvatarPicture = "avatars/avatar_03",
          .LeaguePosition = place,
          .Score = 120,
          .IsUser = user,
          .Reward = std::move(reward)};
}

TEST(LeagueEntryLooksTest, ARowShowsItsChestItsOwnerAndItsPlaceInThatOrder) {
  using Looks = std::vector<std::string_view>;
  EXPECT_EQ(EntryShowSequences(Row(2)), (Looks{"NoChest", "NoPlayer", "2nd", "Show"}));
  EXPECT_EQ(EntryShowSequences(Row(2, true)), (Looks{"NoChest", "Player", "2nd", "Show"}));
  EXPECT_EQ(EntryShowSequences(Row(7, false, Chest(3))), (Looks{"Chest", "NoPlayer", "Normal", "Show"}));
  // Keeps the chest's tier attribute and changes only the type, so the check shows that the type
  // decides and not the presence of a tier.
  Corvane::Reward coins = Chest(3);
  coins.RewardType = "coins";
  EXPECT_EQ(EntryShowSequences(Row(1, false, coins))[0], "NoChest") << "only a chest shows as one";
  // Place 0 is no real position and gets the ordinary look, like the places from 4 on.
  for (const auto& [place, look] : {std::pair{1, "1st"}, {3, "3rd"}, {4, "Normal"}, {0, "Normal"}})
    EXPECT_EQ(LeaguePositionLook(place), look) << place;
}

TEST(LeagueEntryLooksTest, AChestLooksLikeItsTierAndATierOutsideTheFiveHasNoLook) {
  for (const auto& [tier, look] :
       {std::pair<std::int64_t, std::string>{1, "Wooden"}, {3, "Silver"}, {5, "Platinum"}, {0, ""}, {6, ""}})
    EXPECT_EQ(ChestTierLook(Chest(tier)), look) << tier;
  EXPECT_EQ(ChestTierLook(Corvane::Reward{.RewardType = "chest"}), "") << "no tier";
}

TEST(LeagueEntryLooksTest, TheScoreShowsAtMostFiveDigits) {
  ParticipantViewData row = Row(1);
  row.Score = 99999;
  // 99999 is the largest score shown exactly. One more keeps the same digits and adds a plus, so
  // the text never grows past six characters.
  EXPECT_EQ(row.ScoreToDisplay(), "99999");
  row.Score = 100000;
  EXPECT_EQ(row.ScoreToDisplay(), "99999+");
}

using LeagueAvatarsTest = Testing::AppTest;

TEST_F(LeagueAvatarsTest, EveryShippedAvatarIsDrawnAndTheyAreEnoughForTheProfileButtons) {
  const std::vector<std::string> avatars = LeagueAvatarProvider::LoadShipped()->GetAllAvatars();
  EXPECT_GE(avatars.size(), 12u);
  for (const std::string& avatar : avatars) EXPECT_TRUE(Sprite::Exists(avatar)) << avatar;
  // A set drops duplicates, so equal sizes mean that no avatar is listed twice.
  EXPECT_EQ(std::set(avatars.begin(), avatars.end()).size(), avatars.size());
}

struct LeagueEntryViewsTest : Testing::AppTest {
  // The handles are filled while the scene loads, so the tests can use them from their first line.
  LeagueEntryViewsTest() {
    LoadScene([this](Node& root) {
      Node& node = root.AddChild("Row");
      row = node.Add<LeaderboardPlayerEntryView>();
      row->vozazozodeSequencesWrapper = node.Add<VozazozodeSequencesWrapper>();
      row->nameText = node.AddChild("Name").Add<Text>();
      row->scoreText = node.AddChild("Score").Add<Text>();
      row->avatarImage = node.AddChild("Avatar").Add<Image>();
      row->positionText = node.AddChild("Place").Add<Text>();
      // The chest has a node of its own because the row switches that node off when there is no
      // reward, and the rest of the row has to stay visible.
      Node& chestNode = node.AddChild("Chest");
      chest = chestNode.Add<ChestView>();
      chest->button = chestNode.Add<Button>();
      row->chestView = chest;
      Node& titleNode = root.AddChild("Title");
      title = titleNode.Add<LeaderboardTitleView>();
      title->titleLocalizationParamsManager = titleNode.Add<Text>();
      // The term has to be there before Initialize, which puts the colour into its text.
      title->titleLocalizationParamsManager->SetTerm("Leagues/Rule");
    });
  }

  Handle<LeaderboardPlayerEntryView> row;
  Handle<ChestView> chest;
  Handle<LeaderboardTitleView> title;
};

TEST_F(LeagueEntryViewsTest, ARowShowsItsParticipantAndNamesAreNeverMarkup) {
  ParticipantViewData participant = Row(12, true, Chest(2));
  participant.Name = "<b>Zed</b>";
  row->Initialize({"Blue", participant});
  EXPECT_EQ(row->nameText->text, "<b>Zed</b>");
  // The text check alone would pass with markup on, since the string is stored unchanged. Rich
  // text has to be off for the tags to be shown as plain characters.
  EXPECT_FALSE(row->nameText->style.richText);
  EXPECT_EQ(row->positionText->text, "12");
  EXPECT_EQ(row->scoreText->text, "120");
  EXPECT_EQ(row->avatarImage->sprite, Sprite::Find("avatars/avatar_03"));
  EXPECT_TRUE(row->IsUser());
  EXPECT_EQ(row->Position(), 12);
  EXPECT_TRUE(chest->GetNode().IsActiveSelf());
  ASSERT_TRUE(chest->Reward());

  row->UpdateName("Ada");
  EXPECT_EQ(row->nameText->text, "Ada");
  EXPECT_EQ(row->positionText->text, "12") << "only the name changes";

  // The same row had a chest before, so this also shows that a reused row hides what its last
  // participant left.
  row->Initialize({"Blue", Row(13)});
  EXPECT_FALSE(chest->GetNode().IsActiveSelf()) << "no reward, no chest";
}

TEST_F(LeagueEntryViewsTest, AChestTapReachesEveryListenerWithTheChestThatWasTapped) {
  row->Initialize({"Red", Row(4, false, Chest(4))});
  RunFrames();
  std::vector<ChestView*> tapped;
  // The event is shared by all chests, so a listener learns from the view it is given which one
  // was tapped.
  ChestViewEvents::Get().Clicked.Subscribe(*row, [&tapped](ChestView& view) { tapped.push_back(&view); });
  chest->button->Click();
  EXPECT_EQ(tapped, std::vector{chest.Get()});
  // Switching the node off and on disables and enables the view. One tap before and one after make
  // 2; a second subscription would make it 3.
  chest->GetNode().SetActive(false);
  chest->GetNode().SetActive(true);
  chest->button->Click();
  EXPECT_EQ(tapped.size(), 2u) << "enabling again does not listen twice";
}

TEST_F(LeagueEntryViewsTest, TheTitleNamesTheColourUnderBothSpellingsTaggedWhenItHasATagger) {
  title->Initialize({"Green", DateTime::Now(), nullptr});
  EXPECT_EQ(title->titleLocalizationParamsManager->text, "Clear green blocks to climb the league!");
  auto profile = LoadLeagueTileProfile();
  auto& tagger = title->GetNode().Add<AddColorRichText>();
  tagger.colorProfileSet = profile;
  title->addColorTag = tagger;
  // The earlier text was made without a tagger, so the title is initialized again to build it with
  // the colour tag.
  title->Initialize({"Green", DateTime::Now(), nullptr});
  EXPECT_THAT(title->titleLocalizationParamsManager->text, testing::HasSubstr("<color=#6FE39E>green</color>"));
  EXPECT_EQ(ColourParameter("Cyan", nullptr), "Cyan") << "a name without a term stands as it is";
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
