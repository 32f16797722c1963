// The journeys that the game ships and the embedded server serves.
#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/atlas.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/mechanics/level_goals.h"
#include "shared/data/journey_file.h"
#include "tests/driver/level_games.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Testing::BotGames;
using Testing::BotPosition;
using Testing::LevelGames;
using Testing::LevelTrial;
using Testing::ServedDifficultyOf;
using Testing::TrialOf;

using JourneyContentTest = Testing::AppTest;

std::string Served(const std::string& path) {
  return Files::ReadText(Resources::Path("server/public/" + path)).value();
}

std::string Shipped(const std::string& name) { return Resources::Text("OfflineData/" + name).value(); }

// Room for the bulkiest shapes of a first bank: the big square and both long bars.
bool HasRoomForAnyBank(BoardMask filled) {
  return std::ranges::all_of(std::array<BoardMask, 3>{0x070707, 0x1F, 0x0101010101},
                             [&](BoardMask shape) { return Anchors(shape, ~filled) != 0; });
}

TEST_F(JourneyContentTest, EveryLevelsFileKeepsTheRulesOfItsLevels) {
  std::vector<std::pair<std::string, std::string>> files{{"shipped", Shipped("offline-journey-levels")}};
  for (const Files::Path& file : Files::List(Resources::Path("server/public/journeys")))
    files.emplace_back(file.filename(), Files::ReadText(file).value());
  ASSERT_EQ(files.size(), 5u);

  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const auto file = ParseJson<GameServerJourneyDataModel>(text);
    ASSERT_TRUE(file.ToJourneyDataModel());
    ASSERT_EQ(file.levels.size(), 40u);
    EXPECT_EQ(file.expectedAttempts.size(), 40u);
    ASSERT_TRUE(file.colourConfig && file.colourConfig->enabled);

    int pagesLevels = 0;
    for (const LobbyPaginationGridDataModel& page : file.lobbyPaginationGridData) {
      ASSERT_EQ(page.grid.size(), 100u);
      EXPECT_GE(std::ranges::count(page.grid, 1), page.levelCount);
      EXPECT_FALSE(page.journeyImageName.empty() || page.awardImageName.empty());
      pagesLevels += page.levelCount;
    }
    EXPECT_EQ(pagesLevels, 40);

    int coloured = 0, previousTarget = 0;
    auto previous = DifficultyRatings::None;
    for (const GameServerLevelDataModel& level : file.levels) {
      SCOPED_TRACE(level.id);
      ASSERT_TRUE(level.goals);
      EXPECT_EQ(level.goals->grid.size(), 64u);
      ASSERT_TRUE(level.goals->targets);
      ASSERT_FALSE(level.goals->targets->empty());
      const LevelTrial trial = TrialOf(level);
      EXPECT_FALSE(FullLines(trial.start));
      EXPECT_TRUE(HasRoomForAnyBank(trial.start));
      EXPECT_NE(level.levelDifficulty, DifficultyRatings::None);
      coloured += level.colourConfig && level.colourConfig->enabled && !level.colourConfig->colours.empty();
      const int before = std::exchange(previousTarget, trial.target);
      const auto rating = std::exchange(previous, level.levelDifficulty);
      if (trial.target < 0) continue;  // A level of mechanics, below.
      ASSERT_EQ(level.goals->targets->size(), 1u);
      EXPECT_TRUE(level.goals->targets->front().enabled);
      // Score targets rise from one score level to the next, but fall after each hard level.
      if (before >= 0) EXPECT_EQ(trial.target < before, rating >= DifficultyRatings::Hard) << trial.target;
    }
    EXPECT_GE(coloured, 10);
  }
}

// The mechanic on a level's board of each code, by its first letter.
std::set<MechanicBlockTypes> MechanicsOf(const GameServerLevelDataModel& level) {
  std::set<MechanicBlockTypes> mechanics;
  for (const std::string& cell : level.goals->grid)
    for (const std::string_view code : Split(cell, "|"))
      if (code != "0") mechanics.insert(GetMechanicBlockTypeFromCellStringValueQry::Execute(code));
  return mechanics;
}

// From about the fifth level of the first journey on, and in the others, levels ask for what their boards hold. Every
// kind of goal has its levels, curtains come with a list of goals, and balloons and fireworks lie only where a goal
// wants them, since they fly to it. An x2 mark lies on a block, as on a bank's x2 block: alone it would be an open cell
// on the classic board and a taken one on the layered board.
TEST_F(JourneyContentTest, MechanicLevelsAskForWhatTheirBoardsHold) {
  std::set<std::string> kinds;
  int levels = 0;
  for (const Files::Path& file : Files::List(Resources::Path("server/public/journeys"))) {
    SCOPED_TRACE(file.filename());
    const auto journey = ParseJson<GameServerJourneyDataModel>(Files::ReadText(file).value());
    for (const GameServerLevelDataModel& level : journey.levels) {
      SCOPED_TRACE(level.id);
      if (TrialOf(level).target >= 0) continue;
      ++levels;
      EXPECT_GE(&level - journey.levels.data(), 4);
      std::set<std::string> wanted;
      for (const JourneyGoalTargetDataModel& goal : *level.goals->targets) {
        EXPECT_TRUE(goal.enabled);
        EXPECT_GT(goal.targetValue, 0);
        wanted.insert(GetGoalTypeFromGoalTargetTypeStringQry::Execute(goal.targetType));
      }
      EXPECT_FALSE(wanted.contains("")) << "a goal of no kind";
      kinds.insert(wanted.begin(), wanted.end());
      const auto mechanics = MechanicsOf(level);
      EXPECT_EQ(mechanics.contains(MechanicBlockTypes::Balloon), wanted.contains("balloon"));
      EXPECT_EQ(mechanics.contains(MechanicBlockTypes::Firework), wanted.contains("fireworks"));
      if (mechanics.contains(MechanicBlockTypes::Curtain)) EXPECT_GE(level.goals->targets->size(), 2u);
      for (const std::string& cell : level.goals->grid) {
        std::set<MechanicBlockTypes> inCell;
        for (const std::string_view code : Split(cell, "|"))
          inCell.insert(GetMechanicBlockTypeFromCellStringValueQry::Execute(code));
        if (inCell.contains(MechanicBlockTypes::Multiplier))
          EXPECT_TRUE(inCell.contains(MechanicBlockTypes::Normal)) << cell;
      }
    }
  }
  EXPECT_GE(levels, 20);
  EXPECT_EQ(kinds, (std::set<std::string>{"apple", "balloon", "box", "butterfly", "fireworks", "flower", "gem"}));
}

// A first start without the server plays a level as one with it: every levels file, the shipped one too, carries the
// server's mechanics settings, which the start-up answer names.
TEST_F(JourneyContentTest, EveryLevelsFileCarriesTheServersMechanicsSettings) {
  const Json served = Json::Parse(Served("configs/mechanic_configs.json"));
  const auto settings = ParseJson<MechanicsConfigModel>(served.Dump());
  ASSERT_TRUE(settings.mechanicsConfig);
  EXPECT_EQ(settings.mechanicsConfig->curtainInteractionConfigs.size(), 7u);  // Every interaction, spelt out.
  EXPECT_TRUE(settings.x2Config && settings.butterflyConfig && settings.boxMechanicConfig &&
              settings.gemSpawningConfig && settings.flowerConfig && settings.appleSpawningConfig &&
              settings.appleCrateSpawningConfig && settings.colourConfig);

  std::vector<std::pair<std::string, std::string>> files{{"shipped", Shipped("offline-journey-levels")}};
  for (const Files::Path& file : Files::List(Resources::Path("server/public/journeys")))
    files.emplace_back(file.filename(), Files::ReadText(file).value());
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const Json journey = Json::Parse(text);
    for (const auto& [key, value] : served.Entries())
      if (key != "id" && key != "name" && key != "description" && key != "version")
        EXPECT_EQ(journey[key].Dump(), value.Dump()) << key;
  }
}

TEST_F(JourneyContentTest, TheGameShipsTheFirstJourneyAndTheServerHasAllThreeInSagaOrder) {
  const auto shipped = ParseJson<GameServerActivationEventsDataModel>(Shipped("activation_events")).events;
  const auto served = ParseJson<GameServerActivationEventsDataModel>(Served("configs/activation_events.json")).events;
  const Json texts = Json::Parse(Files::ReadText(Resources::Path("text/en/journey.json")).value());
  ASSERT_EQ(shipped.size(), 1u);
  ASSERT_EQ(served.size(), 3u);

  for (int place = 0; place < 3; ++place) {
    const GameServerActivationEventDataModel& journey = *served[place];
    SCOPED_TRACE(journey.ID);
    EXPECT_GE(journey.ID, 1);
    EXPECT_EQ(journey.SagaSequence, place + 1);
    EXPECT_GT(journey.Duration, 0);
    ASSERT_TRUE(journey.Config);
    EXPECT_FALSE(journey.Config->JourneyLevelsURL.empty());
    EXPECT_FALSE(journey.AssetBundleMain.empty() || journey.AssetBundleRewards.empty());
    EXPECT_TRUE(texts.Contains(journey.TitleTranslationKey));
    EXPECT_TRUE(texts.Contains(journey.SubtitleTranslationKey));
    EXPECT_EQ(journey.ExpectedAttempts.size(), 40u);
    EXPECT_FALSE(journey.InvHandDdaConfig().IsEmpty());
  }

  // The server has a newer file of the journey that the game ships, and still the shipped one.
  const GameServerActivationEventDataModel& first = *shipped[0];
  EXPECT_EQ(first.ID, served[0]->ID);
  EXPECT_NE(first.Config->LevelsFileID, served[0]->Config->LevelsFileID);
  const auto fileOf = [](const GameServerActivationEventDataModel& journey) {
    const std::string& url = journey.Config->JourneyLevelsURL;
    return url.substr(url.rfind('/') + 1);
  };
  EXPECT_EQ(Served("journeys/" + fileOf(first)), Shipped("offline-journey-levels"));
  EXPECT_NE(Served("journeys/" + fileOf(*served[0])), Shipped("offline-journey-levels"));
}

std::vector<std::shared_ptr<const Atlas>> AtlasesOf(const std::string& bundle) {
  const auto opened = AssetBundle::LoadFromFile(Resources::Path(bundle));
  if (!opened) return {};
  std::vector<std::shared_ptr<const Atlas>> atlases;
  for (const BundleAsset& asset : opened->LoadAllAssets())
    if (asset.atlas) atlases.push_back(asset.atlas);
  return atlases;
}

// Each page's picture is an atlas of its own, and the rewards bundle's first atlas holds every page's medallion, in
// the bundles that the server serves and in those that the game ships for the first journey.
TEST_F(JourneyContentTest, EveryPageHasItsPictureAloneInItsTextureAndItsMedallion) {
  const auto events = ParseJson<GameServerActivationEventsDataModel>(Served("configs/activation_events.json")).events;
  struct Bundles {
    std::string levels, main, rewards;
  };
  std::vector<Bundles> journeys{{Shipped("offline-journey-levels"),
                                 "AssetBundles/Android/OfflineJourney/harbour-lights-main-v3",
                                 "AssetBundles/Android/OfflineJourney/harbour-lights-rewards-v3"}};
  for (const auto& event : events) {
    const std::string& url = event->Config->JourneyLevelsURL;
    journeys.push_back({Served("journeys/" + url.substr(url.rfind('/') + 1)),
                        "server/public/AssetBundles/Android/" + event->AssetBundleMain,
                        "server/public/AssetBundles/Android/" + event->AssetBundleRewards});
  }

  for (const Bundles& journey : journeys) {
    SCOPED_TRACE(journey.main);
    const auto pages = ParseJson<GameServerJourneyDataModel>(journey.levels).lobbyPaginationGridData;
    const auto pictures = AtlasesOf(journey.main);
    const auto rewards = AtlasesOf(journey.rewards);
    ASSERT_EQ(pictures.size(), pages.size());
    ASSERT_FALSE(rewards.empty());
    for (const LobbyPaginationGridDataModel& page : pages) {
      SCOPED_TRACE(page.journeyImageName);
      const auto holds = [&](const auto& atlas) { return atlas->Find(page.journeyImageName) != Sprite(); };
      ASSERT_EQ(std::ranges::count_if(pictures, holds), 1);
      EXPECT_EQ((*std::ranges::find_if(pictures, holds))->sprites.size(), 1u);
      EXPECT_TRUE(page.journeyImageName.ends_with(fmt::format("_{}", &page - pages.data() + 1)))
          << "a missing picture falls back on its stem";
      EXPECT_TRUE(rewards.front()->Find(page.awardImageName)) << page.awardImageName;
      // Between two and five cells a level, so that every win uncovers a share of the picture.
      const auto cells = std::ranges::count(page.grid, 1);
      EXPECT_GE(cells, 2 * page.levelCount);
      EXPECT_LE(cells, 5 * page.levelCount);
      EXPECT_EQ(std::ranges::count(page.grid, 0) + cells, 100);
    }
  }
}

// docs/journey-levels.md has the figures over hundreds of players; this plays a few of them.
TEST_F(JourneyContentTest, TheCompetentBotWinsSampledLevelsAndTheRandomBotOnlyTheFirst) {
  const auto file = ParseJson<GameServerJourneyDataModel>(Shipped("offline-journey-levels"));
  LevelGames games;
  Random random(1);
  const BotGames::Player randomPlayer = [&](const BotPosition& position) {
    return Testing::RandomMove(position, random);
  };

  games.games.config = ServedDifficultyOf(file.levels[0]);
  int firstWins = 0;
  for (int seed = 0; seed < 3; ++seed)
    firstWins += games.AttemptsToWin(randomPlayer, TrialOf(file.levels[0]), seed) > 0;
  EXPECT_GE(firstWins, 2);

  for (const int index : {3, 21, 39}) {
    const GameServerLevelDataModel& level = file.levels.at(index);
    games.games.config = ServedDifficultyOf(level);
    for (int seed = 0; seed < 2; ++seed) {
      EXPECT_GT(games.AttemptsToWin(Testing::CompetentMove, TrialOf(level), seed), 0) << level.id << " " << seed;
      EXPECT_EQ(games.AttemptsToWin(randomPlayer, TrialOf(level), seed), 0) << level.id << " " << seed;
    }
  }
}

}  // namespace
}  // namespace Kestrel
