/*
 * Checks which configuration wins when several are at hand, and what survives a bad one. The first
 * group covers the invisible hand files for classic and journey, applied on entering a mode and
 * cached by address; the second covers the classic configuration with its mechanics and pre-seed
 * settings. The pattern repeats: store something good, offer something damaged or missing, then
 * read back both the state in use and the cached text.
 */
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "shared/data/board_mask.h"
#include "shared/data/config_providers.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Hand = InvisibleHandConfigState;

struct InvisibleHandTest : Testing::AppTest {
  // What entering the mode applies.
  static std::string Enter(GameModes mode) {
    GameStates& game = GameStates::Get();
    game.SetGameMode(mode);
    // Joins version, source and address with single spaces, so an empty part shows only as a
    // space: the expected strings that end in one or two spaces depend on this.
    return fmt::format("{} {} {}", *game.InvHandVersion, *game.InhHandLoadedFrom, Hand::Get().InvisibleHandCdnUrl);
  }
};

TEST_F(InvisibleHandTest, ASavedGamesFileComesBeforeTheAdjustedOneAndThatBeforeTheDefault) {
  // Naming an override address is not enough to use it. Until data for cdn/easy.json is added
  // below, the classic file still applies, with its version 7 shown as CLASSIC-7.
  Hand::Get().InvisibleHandJsonClassicCdnUrl = "cdn/classic.json";
  Hand::SetInvisibleHandClassicJson(R"({"version":"7"})", true);
  Hand::Get().ClassicDdaConfigOverrideUrl = "cdn/easy.json";
  EXPECT_EQ(Enter(GameModes::Classic), "CLASSIC-7 Classic cdn/classic.json");

  Hand::AddInvisibleHandConfigDataAndSave("cdn/easy.json", R"({"version":"e"})", true);
  EXPECT_EQ(Enter(GameModes::Classic), "e ClassicDDA cdn/easy.json");

  // A continued game asks for the file it was saved with, which beats the override. When that
  // address has no stored data, as with cdn/gone.json, the choice falls back to the override.
  GameStates::Get().GameStartType = GameStartTypes::Continue;
  Hand::Get().InvisibleHandUrlFromLoaded = "cdn/classic.json";
  EXPECT_EQ(Enter(GameModes::Classic), "CLASSIC-7 ClassicContinue cdn/classic.json");
  Hand::Get().InvisibleHandUrlFromLoaded = "cdn/gone.json";
  EXPECT_EQ(Enter(GameModes::Classic), "e ClassicDDA cdn/easy.json");

  // The stored classic file outlives the restart, but its address does not, hence the empty last
  // part.
  Restart();
  Hand::HandleOfflineMode();
  EXPECT_EQ(Enter(GameModes::Classic), "CLASSIC-7 Classic ");
}

TEST_F(InvisibleHandTest, ValuesStayUntilAnotherFileNamesThem) {
  // Bound once and read to the end of the test, so the files have to be applied to this same
  // object; swapping in a new one would leave the reference behind.
  const InvisibleHandConfigData& config = *Hand::Get().InvisibleHandConfigData;
  Hand::SetInvisibleHandClassicJson(R"({"version":"c","maxBrc":11,"mercyMod":1,"perfectFitDdaMultiplier":3})", false);
  Enter(GameModes::Classic);
  // No journey file is set yet, so entering the mode changes only the labels and the classic
  // multiplier of 3 stays.
  EXPECT_EQ(Enter(GameModes::Journey), "SetInvHandToJourney  ");
  EXPECT_EQ(config.perfectFitDdaMultiplier, 3);

  Hand::SetInvisibleHandJourneyJson(R"({"version":"j","mercyMod":2})", false);
  EXPECT_EQ(Enter(GameModes::Journey), "j Journey ");
  Hand::SetInvHandToClassic();
  // The journey file names only mercyMod, so that 2 stays even back in classic, and maxBrc keeps
  // the classic 11. The multiplier, which the journey file leaves out, ends at 1, not at the
  // earlier 3.
  EXPECT_EQ(std::tuple(config.maxBrc, config.mercyMod, config.perfectFitDdaMultiplier), std::tuple(11, 2, 1.f));
}

TEST_F(InvisibleHandTest, ABadReplyOrFileNameLeavesTheCacheAlone) {
  const std::string good = R"({"maxBrc":5})";
  Hand::SetInvisibleHandClassicJson(good, true);
  Hand::AddInvisibleHandConfigDataAndSave("cdn/a.json", good, true);
  // Three ways to be bad: not JSON at all, JSON without an object, and an object whose number is
  // text.
  for (const char* bad : {"<html>", "null", R"({"maxBrc":"many"})"}) {
    Hand::SetInvisibleHandClassicJson(bad, true);
    Hand::AddInvisibleHandConfigDataAndSave("cdn/a.json", bad, true);
  }
  EXPECT_EQ(InvisibleHandConfigService::LoadCachedClassic(), good);
  EXPECT_EQ(Hand::GetInvHandConfigDataFromUrl("cdn/a.json"), good);
  EXPECT_EQ(Hand::LoadCachedConfigForUrl("cdn/a.json"), good);

  // The last part of the address becomes the file name, and none of these parts can serve as one.
  // The folder count below shows that only a.json was ever written.
  for (const char* url : {"cdn/..", "cdn/", R"(cdn/..\b.json)"}) {
    Hand::SaveInvHandConfig(url, good);
    EXPECT_EQ(Hand::LoadCachedConfigForUrl(url), std::nullopt) << url;
  }
  EXPECT_EQ(Files::List(DataDirectory::Persistent() / "inv-hand-overrides").size(), 1u);
}

using ClassicConfigTest = Testing::AppTest;

TEST_F(ClassicConfigTest, TheShippedFileStandsInForADamagedCacheAndIsSound) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  ShapeState::InitOrSetToDefault();
  // Cut off after the first key, so parsing fails and the offline path has to turn to the shipped
  // file.
  ClassicConfigService::CacheConfig("{\"name\":");
  InitClassicConfigCmd::HandleOfflineMode();

  const auto classic = ClassicState::Get().ClassicData;
  ASSERT_TRUE(classic);
  EXPECT_FALSE(classic->preSeedConfig->gridDataModels.empty());
  for (const auto& grid : classic->preSeedConfig->gridDataModels) {
    const BoardMask filled = FilledCells(ToBoardGrid(grid->gridData));
    // A grid must have at least one filled cell and no complete row or column, which would
    // otherwise stand finished before the first move.
    EXPECT_TRUE(filled && !FullLines(filled)) << grid->name;
  }
  // Equal counts mean that tiers 1 to 4 take in the whole rarity table; a shape listed with a tier
  // outside that range would break this.
  EXPECT_EQ(GetLockedSpecialShapesForTierRangeQry::Execute(1, 4).size(),
            SpecialShapesState::Get().ShapeRarityTiers.size());
  EXPECT_EQ(GetShapeRarityTierQry::Execute("Cross_0"), 4);
}

TEST_F(ClassicConfigTest, OnlyADownloadThatParsesReplacesTheCachedOne) {
  const std::string good = R"({"name":"Good","version":"8","mechanicsConfig":{"curtainsBlockLineClears":false}})";
  std::string body;
  // The handler captures body by reference, so assigning it in the loop changes the next reply.
  // The status stays 200 throughout: only the content can tell a bad download from a good one.
  Http::Get().Route("cdn.invalid", [&](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
  EXPECT_TRUE(CurrentConfig<MechanicsConfig>()->curtainsBlockLineClears);
  // c_str() gives the list one element type; a std::string beside plain literals would not
  // compile. The good reply has to come first, as the later two are checked against what it left
  // behind.
  for (const std::string reply : {good.c_str(), "<html>", ""}) {
    body = reply;
    InitClassicConfigCmd::Execute("https://cdn.invalid/classic.json");
    MechnicsConfig::DownloadService::DownloadAndCache("https://cdn.invalid/mechanics.json");
    RunSeconds(1);
    EXPECT_EQ(ClassicConfigService::LoadCachedConfig(), good);
    EXPECT_EQ(MechnicsConfig::CacheService::Load(), good);
    EXPECT_EQ(ClassicState::Get().ClassicData->name, "Good");
    EXPECT_EQ(MechanicsState::GetCurrent()->version, "[Online]-8");
  }
  EXPECT_TRUE(Logged("Data/file might be corrupt"));
  EXPECT_FALSE(CurrentConfig<MechanicsConfig>()->curtainsBlockLineClears);
}

TEST_F(ClassicConfigTest, ThePreSeedChanceFollowsTheGamesSinceTheLast) {
  GameServerClassicDataModel record;
  record.preSeedConfig = {{true, 3, 8, Curve::Linear(0, 1), 2}, {{}}};
  // A thousand draws, divided by 10, give a percentage. At a 40% chance the standard deviation is
  // about 1.5 points, so the margin of 5 used below leaves little room for a chance failure.
  const auto percentAfter = [&](int games) {
    SetGameServerClassicDataModelCmd::Execute(record);
    ClassicState::Get().ClassicGamesSinceLastPreSeed = games;
    int seeded = 0;
    for (int i = 0; i < 1000; ++i) seeded += CanPreSeedClassicGridQry::Execute();
    return seeded / 10.0;
  };
  EXPECT_EQ(percentAfter(8), 0) << "A new player gets none";
  GameStats::Get().PlayerTotalClassicPlaySessions = 2;
  EXPECT_EQ(percentAfter(2), 0);
  // The chance climbs from 3 games to 8 along a straight line: (5 − 3) / (8 − 3) = 0.4. Below 3 it
  // is 0, and past 8 it stays at 100.
  EXPECT_NEAR(percentAfter(5), 40, 5);
  EXPECT_EQ(percentAfter(9), 100);
  // With both ends of the range at 3 its width is 0, and the answer must still be a plain 100, not
  // the result of a division by zero.
  record.preSeedConfig->classicGamesBeforePreSeedMax = 3;
  EXPECT_EQ(percentAfter(3), 100);
}

}  // namespace
}  // namespace Kestrel
