/*
 * Checks how a player's profile is filled in and what the pop-up's confirm button says.
 * ProfileCreator writes through the player data manager, replacing a blank name with one from the
 * names service or, failing that, with "You"; tests read the result from the same manager. The
 * button's text comes from the pop-up's model, which combines the flow settings with two flags.
 */
#include "meta/leagues/views/profile_creation.h"

#include "meta/leagues/views/entry_views.h"
#include "tests/meta/leagues/views/profile_fakes.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

using namespace Kestrel::LeaderboardsModule::Fakes;

struct ProfileCreationTest : Testing::AppTest {
  std::shared_ptr<LeaguesPlayerDataSaveManager> player =
      std::make_shared<LeaguesPlayerDataSaveManager>(std::make_shared<HeldValue<LeaguePlayerData>>());
  std::shared_ptr<LeagueAvatarProvider> avatars = LeagueAvatarProvider::LoadShipped();
  std::shared_ptr<Names> names = std::make_shared<Names>();
  // Comes last because it is built from the three members above, and members are made in the order
  // declared.
  ProfileCreator creator{player, names, avatars};
};

TEST_F(ProfileCreationTest, ANewPlayerGetsTheDefaultProfileAndACreatedOneIsKept) {
  creator.CreateDefault();
  EXPECT_EQ(player->Name(), "You");
  EXPECT_EQ(player->ParticipantData()->AvatarSelectionOffset, 2);
  EXPECT_LT(player->AvatarIndex(), static_cast<int>(avatars->GetAllAvatars().size()));
  EXPECT_TRUE(player->IsProfileCreated());

  // A profile exists by now, so the second CreateDefault must leave this name alone.
  player->SetName("Juniper");
  creator.CreateDefault();
  EXPECT_EQ(player->Name(), "Juniper");
}

TEST_F(ProfileCreationTest, ABlankNameIsReplacedByAGeneratedOneOrByYouAndATypedOneIsKeptAsTyped) {
  names->name = "Maple";
  creator.Create("  \t", 4, 1);
  // The generated name comes from a task, so the result is read a frame later.
  RunFrames(1);
  EXPECT_EQ(player->Name(), "Maple");
  EXPECT_EQ(player->AvatarIndex(), 4);
  EXPECT_EQ(player->ParticipantData()->AvatarSelectionOffset, 1);

  names->name = " ";
  creator.Create("", 2, 0);
  RunFrames(1);
  EXPECT_EQ(player->Name(), "You");

  // Blank names are replaced, but spaces around text stay, and so do the tags.
  creator.Create(" <b>Zed</b> ", 2, 0);
  RunFrames(1);
  EXPECT_EQ(player->Name(), " <b>Zed</b> ");
}

TEST_F(ProfileCreationTest, TheConfirmButtonSaysJoinOnlyInTheFirstTimeFlowUntilItsPopupWasShownOrFilled) {
  struct Case {
    LeaguesNagFtueFlowType flow;
    bool untilFilled, shown, created;
    std::string text;
  };
  using enum LeaguesNagFtueFlowType;
  // In the pop-up flow, untilFilled picks the flag that ends "Join": created when it is true,
  // shown when it is false. The second and third rows differ in that setting alone, so the same
  // shown pop-up says "Save" in one and "Join" in the other.
  for (const Case& test : std::vector<Case>{{ProfileCreationPopup, false, false, false, "Join"},
                                            {ProfileCreationPopup, false, true, false, "Save"},
                                            {ProfileCreationPopup, true, true, false, "Join"},
                                            {ProfileCreationPopup, true, true, true, "Save"},
                                            {LeaderboardScreen, false, false, false, "Save"},
                                            {Unknown, true, false, false, "Save"}}) {
    auto config = std::make_shared<Config>();
    config->flow = test.flow;
    config->untilFilled = test.untilFilled;
    auto ftue = std::make_shared<HeldValue<ProfileCreationFtueData>>();
    ProfileCreationPopupModel model(avatars, player, ftue, nullptr, config, nullptr);
    model.SetProfileCreationPopupSeen(test.shown);
    model.SetSpecificProfileCreationCreated(test.created);
    EXPECT_EQ(model.GetConfirmationButtonText(), test.text)
        << static_cast<int>(test.flow) << test.untilFilled << test.shown << test.created;
  }
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
