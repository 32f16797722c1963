#include "meta/journey/views/journey_widgets.h"

#include "engine/render/texture.h"
#include "gameplay/presentation/visual_databases.h"
#include "gameplay/session/game_states.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/game_server_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyWidgetsTest : JourneyTest {
  // Journey 1 of three levels of these difficulties, at that index, after `offset` levels of earlier journeys.
  void Play(int index, std::vector<int> difficulties = {0, 0, 0}, int offset = 0) {
    Fresh();
    StoreSaga(1, 1, -1, offset);
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    std::vector<std::string> levels;
    for (const int difficulty : difficulties)
      levels.push_back(fmt::format(R"({{"id":"L{}","name":"Level {}","levelDifficulty":{}}})", levels.size(),
                                   levels.size() + 1, difficulty));
    JourneyState::SetGameServerJourneyDataModelFromResources(
        JourneyFiles::ReadLevels(fmt::format(R"({{"levels":[{}]}})", Join(levels, ","))), 1, true);
    JourneyState::SetCurrentLevelIndex(index);
    JourneyState::SetCurrentLevelFromLevelIdx();
  }
  template <class Label>
  std::string Shown() {
    Text* text = nullptr;
    LoadScene([&](Node& root) {
      text = &root.Add<Text>();
      root.Add<Label>().txt = *text;
    });
    RunFrames(1);
    return text->text;
  }
};

TEST_F(JourneyWidgetsTest, TheLevelNumberIsTheSagasWhileItIsOn) {
  Play(1, {0, 0, 0}, 40);
  for (const bool saga : {true, false}) {
    GameServerState::Get().GameServerConfig.SagaConfig.SetValue({.enabled = saga});
    EXPECT_EQ(Shown<CurrentLevelNumberTxtCtrl>(), saga ? "42" : "2");
    EXPECT_EQ(Shown<GameSuccessLevelNumberTxtCtrl>(), saga ? "42" : "2");
  }
  EXPECT_EQ(Shown<CurrentLevelNameTxtCtrl>(), "Level 2");
  JourneyState::SetCurrentLevelIndex(2);
  EXPECT_EQ(Shown<GameSuccessLevelNumberTxtCtrl>(), "Journey complete!") << "no level after the last";
}

TEST_F(JourneyWidgetsTest, TheDifficultyTagShowsOnlyWhatTheConfigurationAndTheTableAgreeOn) {
  const std::string hard = R"({"name":"Hard","difficulty":4,"enabled":true})";
  const std::string hardOff = R"({"name":"Hard","difficulty":4,"enabled":false})";
  const std::string easy = R"({"name":"Easy","difficulty":2,"enabled":true})";
  struct Case {
    const char* name;
    int level;
    std::vector<std::string> tags;
    bool enabled = true, completed = false, inClassicGame = false, shown = false;
  };
  const Case cases[] = {
      {"a hard level", 1, {hard}, true, false, false, true},
      {"a level of no difficulty", 0, {hard}},
      {"the first hard tag is off", 1, {hardOff, hard}},
      {"no look for an easy tag", 2, {easy}},
      {"the tags are off", 1, {hard}, false},
      {"a completed journey", 1, {hard}, true, true},
      {"in a classic game", 1, {hard}, true, false, true},
  };
  for (const Case& c : cases) {
    Play(c.level, {0, 4, 2});
    VisualDatabaseAssetManager::Instance().visualDatabase.push_back(JourneyDifficultyTagVisuals());
    JourneyState::SetJourneyCompleted(c.completed);
    GameStates::Get().SetGameMode(c.inClassicGame ? GameModes::Classic : GameModes::Journey);
    GameServerState::Get().GameServerConfig.JourneyDifficultyTag.SetValue(
        ParseJson<JourneyDifficultyTagConfigDataModel>(
            fmt::format(R"({{"enabled":{},"difficultyTags":[{}]}})", c.enabled, Join(c.tags, ","))));
    Handle<JourneyDifficultyTagCtrl> tag;
    LoadScene([&](Node& root) {
      tag = root.Add<JourneyDifficultyTagCtrl>();
      tag->usedInGame = true;
      tag->visualParent = {root.AddChild("Tag")};
      tag->baseGraphics = {tag->visualParent[0]->Add<Image>()};
      tag->difficultyTagTitles = {root.AddChild("Title").Add<Text>()};
    });
    EXPECT_EQ(tag->visualParent[0]->IsActiveSelf(), c.shown) << c.name;
    if (!c.shown) continue;
    EXPECT_EQ(tag->baseGraphics[0]->color, Color::Hex(0xF5484F)) << c.name;
    EXPECT_EQ(tag->difficultyTagTitles[0]->text, "Hard") << c.name;
  }
}

TEST_F(JourneyWidgetsTest, TheBannerTakesTheAwardSetsColoursAndMayKeepItsHighlightsAlpha) {
  Play(0);
  AwardsState::SetCurrentAwardSet();
  AwardsState::CurrentAwardSet()->bannerMainColor = "#3D9BFF";
  AwardsState::CurrentAwardSet()->bannerHighlightColor = "#FFD23F";
  for (const bool keep : {true, false}) {
    Handle<JourneyBannerColorCtrl> banner;
    LoadScene([&](Node& root) {
      banner = root.Add<JourneyBannerColorCtrl>();
      banner->keepExistingHighlightImageAlpha = keep;
      banner->bannerImage = root.AddChild("Banner").Add<Image>();
      banner->bannerHighlightImage = root.AddChild("Highlight").Add<Image>(kWhite.WithAlpha(0.25f));
    });
    EXPECT_EQ(banner->bannerImage->color, Color::Hex(0x3D9BFF));
    EXPECT_EQ(banner->bannerHighlightImage->color, Color::Hex(0xFFD23F, keep ? 0.25f : 1.f)) << keep;
  }
}

TEST_F(JourneyWidgetsTest, WithoutAJourneyTheActivationWindowShowsComingSoon) {
  Fresh();
  Handle<JourneyStartEndTimeCtrl> window;
  LoadScene([&](Node& root) {
    window = root.Add<JourneyStartEndTimeCtrl>();
    window->journeyMapObj = root.AddChild("Map");
    window->journeyComingSoonMapObj = root.AddChild("ComingSoon").SetActive(false);
    window->btnJourneyHomeImage = root.AddChild("Home").Add<Button>();
  });
  EXPECT_FALSE(window->journeyMapObj->IsActiveSelf());
  EXPECT_TRUE(window->journeyComingSoonMapObj->IsActiveSelf());
  EXPECT_FALSE(window->btnJourneyHomeImage->GetNode().IsActiveSelf());
}

TEST_F(JourneyWidgetsTest, TheSpinnerTurnsWhileThePlaceholderShowsAndAgainForANewJourney) {
  LoadScene([](Node& root) {
    auto& ctrl = root.Add<LoadingSpinnerCtrl>();
    ctrl.spinnerImage = root.AddChild("Spinner");
    ctrl.targetImage = root.AddChild("Picture").Add<Image>();
  });
  Node& spinner = *Root().FindNode("Spinner");
  auto& picture = *Root().FindNode("Picture")->Find<Image>();
  auto& ctrl = *Root().Find<LoadingSpinnerCtrl>();
  RunFrames(2);
  EXPECT_TRUE(spinner.IsActiveSelf());
  EXPECT_LT(spinner.rotation, 0);

  picture.sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4})));
  RunFrames(2);
  EXPECT_FALSE(spinner.IsActiveSelf());
  picture.sprite = {};
  RunFrames(2);
  EXPECT_FALSE(spinner.IsActiveSelf()) << "until the journey changes";
  JourneyEvents::Get().CurrentJourneyDataModelChanged.Raise();
  EXPECT_TRUE(spinner.IsActiveSelf());

  ctrl.SetEnabled(false);
  picture.sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4})));
  JourneyEvents::Get().OnGameServerJourneyDataModelChanged.Raise();
  EXPECT_FALSE(spinner.IsActiveSelf());
}

}  // namespace
}  // namespace Testing
