/*
 * Pins down how stored and downloaded JSON maps to records and back, and how the records behave
 * once read. Several tests parse a text, write the record out again and compare the exact result,
 * which fixes member names, their order and their defaults. Others turn a file's record into the
 * game's model and export it again with From, or call the rules that a record holds itself. Tests
 * that depend on the time set the virtual clock before the call that reads it.
 */
#include "shared/data/classic_config.h"
#include "shared/data/game_settings.h"
#include "shared/data/journey_file.h"
#include "shared/data/presentation.h"
#include "shared/data/puzzles.h"
#include "shared/data/saved_game.h"
#include "shared/data/scores.h"
#include "shared/shell/probability.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Records = Testing::AppTest;
using Rewriter = std::string (*)(std::string_view);

// Reads a text as a T and writes it out again, which drops unknown members and fills in missing
// ones. The signature does not depend on T, so its instances for different types fit Rewriter and
// can share one table.
template <class T>
std::string Rewrite(std::string_view text) {
  return ToJsonText(ParseJson<T>(text));
}

// Enum keys are written by name and enum values as numbers: the key "2" comes back as "Gem", and
// the mode "Journey" as 4. Null is kept for a shape in a list and for sequence_number, but a null
// expected_attempts becomes an empty list. An object given in part keeps its other defaults: a
// dragOffset with only x 5 still has y 100.
TEST_F(Records, NamesOrderDefaultsAndNulls) {
  const struct {
    Rewriter rewrite;
    // The written text is the complete record, so adding, renaming or moving a member of a record
    // means changing it here. Some inputs sit at the edge of their number type: 639081792000000001
    // would lose its last digit in a double, and 4294967295 does not fit a signed 32-bit integer.
    const char *read, *written;
  } cases[] = {
      {Rewrite<ShapeBankDTO>,
       R"({"shapes":[null,{"rows":1,"cols":2,"shapeData":[3,3],"shapeMechanicsData":{"2":[0,1]}}]})",
       R"({"shapes":[null,{"shapeGuid":"","shapeColor":0,"edges":0,"rows":1,"cols":2,"onlyShowShapeAfterBrcValue":0,)"
       R"("onlyPerfectFit":false,"modifier":0.0,"excludeFromNormalGeneration":false,"excludeFromBankTornado":false,)"
       R"("shapeData":[3,3],"shapeMechanicsData":{"Gem":[0,1]},"shapeScore":0.0,"bankTornadoMod":0.0,)"
       R"("isSavedShape":false,"isPowerupShape":false,"canBePlacedForced":null,"debugList":[],"shapeType":0,)"
       R"("shapeTypeList":[]}],"isSavedBank":false,"isPowerupBank":false})"},
      {Rewrite<GamePersistenceDataModel>, R"({"gemGoals":{},"appleGoals":{"appleGoals":[]},"unknown":1})",
       R"({"journeyConfig":null,"journeyLevelGuid":null,"gameState":null,"overrideStates":null,"scoreState":null,)"
       R"("gemGoals":{"gems":null},"balloonGoals":null,"fireworksGoal":null,"butterflyGoals":null,"boxGoal":null,)"
       R"("flowerGoals":null,"appleGoals":{"appleGoals":[]},"curtainGoal":null,"shapesBank":null,"Leaderboards":null,)"
       R"("collectedTilesColor":null,"invisibleHandConfigUrl":"","gridData":[],"preSeededClassicGrid":false,)"
       R"("specialShapeUnlocked":false,"specialShapeGuidUnlocked":"","mechanicGrids":{},"colourConfig":null,)"
       R"("powerupsGameplayData":null,"powerupHintsData":null})"},
      {Rewrite<GameStateDTO>, R"({"gameStartedTimestamp":639081792000000001})",
       R"({"brc":0,"rounds":0,"shapesPlaced":0,"reviveCount":0,"didRevive":false,"streakCount":0,)"
       R"("streakResetCounter":0,"maxNonClearPlacementsForStreakReset":0,"linesCleared":0,"multiplierCells":0,)"
       R"("gameStartedTimestamp":639081792000000001})"},
      {Rewrite<GameEndedEvent>, R"({"GameMode":"Journey","SagaChestProgression":{"Target":3}})",
       R"({"SceneName":"","GameMode":4,"GameLength":0.0,"Reason":"","RemainingShapes":{},"CollectedTilesByColor":{},)"
       R"("PuzzleChestProgression":null,"SagaChestProgression":{"Current":0,"Target":3}})"},
      {Rewrite<MechanicsConfigModel>, R"({"flowerConfig":{},"mechanicsConfig":{}})",
       R"({"id":"","name":"","description":"","version":"","x2Config":null,"butterflyConfig":null,)"
       R"("boxMechanicConfig":null,"gemSpawningConfig":null,"flowerConfig":{"enabled":true,"vineSpawnRadius":2,)"
       R"("maxOnScreen":10,"vineSpawnProbabilities":[{"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,)"
       R"("outTangent":0.0,"weightedMode":0,"inWeight":0.0,"outWeight":0.0},{"time":1.0,"value":0.0,"inTangent":0.0,)"
       R"("outTangent":0.0,"weightedMode":0,"inWeight":0.0,"outWeight":0.0}]}]},"appleSpawningConfig":null,)"
       R"("appleCrateSpawningConfig":null,"colourConfig":null,)"
       R"("mechanicsConfig":{"curtainsBlockLineClears":true,"curtainInteractionConfigs":[]}})"},
      {Rewrite<BankColourLevelConfigDataModel>, R"({"colourConfig":{}})",
       R"({"enabled":false,"setStartingGridToBankColor":false,"numberOfColours":0,"colours":[]})"},
      {Rewrite<InvHandDdaLevelStat>, R"({"weightedAttempts":2})",
       R"({"journeyId":-1,"levelIdx":-1,"sagaLevelIdx":-1,"sagaSeqIdx":-1,"levelId":"","attempts":0,"revives":0})"},
      {Rewrite<ExpectedAttemptsDataModel>, R"({"value":2.5})", R"({"min_level":0,"max_level":null,"value":2.5})"},
      {Rewrite<PlayerSagaProgressionDataModel>, "{}",
       R"({"sagaLevelOffset":0,"journeyLevelIdx":-1,"journeysCompleted":0,"currentJourneyId":-1,)"
       R"("sagaSequenceIdx":-1,"journeys":null})"},
      {Rewrite<PuzzleGameConfig>, R"({"dragOffset":{"x":5}})",
       R"({"dragOffset":{"x":5.0,"y":100.0},"maxDragOffset":{"x":0.0,"y":1000.0},"useMaxDragOffset":false,)"
       R"("minOverlapNormalizedPercentage":-1.0,"puzzlePiecesBankConfig":null})"},
      {Rewrite<CrvManifestCacheDataModel>, R"({"value":{"ui":{"CRC":4294967295}}})",
       R"({"value":{"ui":{"CRC":4294967295,"Hash":""}},"savedAt":""})"},
      {Rewrite<IntArrayProbabilityContainer>, R"({"value":[1,2]})", R"({"probability":0.0,"value":[1,2]})"},
      {Rewrite<GameServerActivationEventDataModel>,
       R"({"JourneyType":0,"sequence_number":null,"expected_attempts":null,"config":{"levels_file_id":7}})",
       R"({"debugNote":"","JourneyType":0,"priority":0,"id":0,"title_translation_key":"",)"
       R"("subtitle_translation_key":"","config":{"levels_file_id":7,"journey_levels_url":""},"asset_bundle_main":"",)"
       R"("asset_bundle_rewards":"","asset_bundle_journey_movies":"","expected_attempts":[],"inv_hand_dda_config":{)"
       R"("current_level_weight":0.0,"revive_weight":0.0,"modifier_for_harder_terminator":0.0,)"
       R"("modifier_for_easier_terminator":0.0,"modifier_for_absolute_delta_adjustment":0.0,)"
       R"("min_terminator_multiplier":0.0,"max_terminator_multiplier":0.0,"number_of_previous_games":0,)"
       R"("modifier_for_easier_perfect_fit":0.0,"modifier_for_harder_perfect_fit":0.0,)"
       R"("min_perfect_fit_multiplier":0.0,"max_perfect_fit_multiplier":0.0},"duration":0,"sequence_number":null})"},
      {Rewrite<ScoreDataModel>, R"({"bestEverScore":{"amount":5},"previousHighScores":[3]})",
       R"({"lastScoreType":0,"lastScore":{"timeStampUnixSeconds":0,"amount":0},)"
       R"("dailyScore":{"timeStampUnixSeconds":0,"amount":0},"weeklyScore":{"timeStampUnixSeconds":0,"amount":0},)"
       R"("monthlyScore":{"timeStampUnixSeconds":0,"amount":0},"yearlyScore":{"timeStampUnixSeconds":0,"amount":0},)"
       R"("bestEverScore":{"timeStampUnixSeconds":0,"amount":5},"previousHighScoresIdx":0,"previousHighScores":[3]})"},
      {Rewrite<GameServerLevelDataModel>,
       R"({"boxConfig":{},"levelDifficulty":3,"gridDataModel":{"shapeBankSequences":[{"x":1}]}})",
       R"({"id":"","name":"","description":"","goalDataModelType":"","levelDifficulty":3,"goals":null,)"
       R"("goalDataModel":null,"gridDataModel":{"id":"","name":"","description":"","gridData":[],"grid":[],)"
       R"("shapeBankSequences":[{}]},"invisibleHandOverrideKey":"","x2Config":null,"colourConfig":null,)"
       R"("boxConfig":{"boxesSpawnInBank":true}})"},
  };
  for (const auto& [rewrite, read, written] : cases) {
    EXPECT_EQ(rewrite(read), written);
    // A record's own output must read back to the same text, or each load and save would change
    // the file a little more.
    EXPECT_EQ(rewrite(written), written);
  }
}

// Values that parse as JSON but cannot be true are refused while reading, before a record with
// them exists. A shape of 2 rows and 2 columns needs four cells, so three are an error, and a
// $type has to name a goal record that the reader knows.
TEST_F(Records, ImpossibleDataIsTheWrongShape) {
  const std::pair<Rewriter, const char*> cases[] = {
      {Rewrite<GamePersistenceDataModel>, R"({"gridData":[1,2,3]})"},
      {Rewrite<GamePersistenceDataModel>, R"({"mechanicGrids":{"Box":[1]}})"},
      {Rewrite<ShapeDTO>, R"({"rows":9})"},
      {Rewrite<ShapeDTO>, R"({"rows":2,"cols":2,"shapeData":[1,1,1]})"},
      {Rewrite<GameServerLevelGridDataModel>, R"({"grid":["0"]})"},
      {Rewrite<MultiplierConfig>, R"({"probability":{"keys":[{"time":"NaN"}]}})"},
      {Rewrite<GameServerLevelDataModel>, R"({"goalDataModel":{"$type":"System.Diagnostics.Process, System"}})"},
      {Rewrite<GameServerLevelDataModel>, R"({"goalDataModel":{"$type":"Kestrel.GameServerGemTargetDataModel"}})"},
  };
  for (const auto& [rewrite, text] : cases) EXPECT_THROW(rewrite(text), JsonShapeError) << text;

  // ParseJsonOr does not throw: it logs the path of the bad member and gives a default record. The
  // level index is -1 and not 4, so even members that were read well are dropped.
  EXPECT_EQ(ParseJsonOr<JourneyDto>(R"({"lastSeenLevelIndex":4,"levelCount":[]})", "progress").lastSeenLevelIndex, -1);
  EXPECT_TRUE(Logged("Could not read progress: $.levelCount"));
}

// A difficulty file is laid over a config that is already filled, so what the file does not name
// must stay as it was.
TEST_F(Records, ADifficultyFileChangesOnlyWhatItNames) {
  InvisibleHandConfigData config{
      .mercyMod = 7, .terminatorDdaMultiplier = 3, .horizontalLineClearCurve = Curve::Constant(1)};
  // Reset puts the multiplier back to 1 and empties the line clear curve, but leaves mercyMod at
  // 7. It comes before the overwrite, so that it cannot undo what the file sets.
  config.Reset();
  OverwriteFromJson(Json::Parse(R"({"maxBrc":40,"bigShapeCurve":{"serializedVersion":"2","m_PostInfinity":2,
      "m_Curve":[{"time":1,"value":1,"inSlope":1},{"time":0,"value":0,"outSlope":1}]}})"),
                    config, JsonFlags::Fields);
  EXPECT_EQ(config.maxBrc, 40);
  EXPECT_EQ(config.mercyMod, 7);
  EXPECT_EQ(config.terminatorDdaMultiplier, 1);
  EXPECT_TRUE(config.horizontalLineClearCurve.keys.empty());
  // Both slopes are 1 between (0, 0) and (1, 1), which makes the curve a straight line, so 0.25
  // gives 0.25. The text lists the later key first, so the keys have to be put in order of time
  // for this to hold.
  EXPECT_FLOAT_EQ(config.bigShapeCurve.Evaluate(0.25f), 0.25f);

  // The exported text is read through another record, whose members are named differently. The key
  // with the slope of 1 is now the second one, since the keys leave in order of time.
  const auto file = FromJson<InvisibleHandConfig>(ToJson(config, JsonFlags::Fields));
  EXPECT_EQ(file.BigShapeCurve.value().CurvePoints.at(1).InSlope, 1);
}

TEST_F(Records, EventsCarryTheirDifficultyAndKnowTheirTime) {
  const auto list =
      ParseJson<GameServerEventsDataModel>(R"({"events":[null,{"inv_hand_dda_config":{"revive_weight":0.3},
      "countdown_start_time":"2026-03-01T00:00:00Z","start_time":"2026-03-04T00:00:00Z","end_time":"2026-03-05"}]})");
  // The list had two entries; the null one is dropped while reading. This is an ASSERT because the
  // next line uses the first entry.
  ASSERT_EQ(list.events.size(), 1u);
  const auto& event = *list.events[0];
  // One weight that is not zero is enough for the difficulty config to count as filled; a default
  // one is empty.
  EXPECT_FALSE(event.InvHandDdaConfig().IsEmpty());
  EXPECT_TRUE(InvHandDdaConfig().IsEmpty());
  EXPECT_THAT(event.InvHandDdaConfig().ToString(),
              testing::StartsWith("InvHandDdaConfig:\n  currentLevelWeight: 0\n  reviveWeight: 0.3\n"));

  // The event asks the clock on each call, so the clock has to be set first. It stays where the
  // last call put it.
  const auto expiredAt = [&](int day, int hour) {
    Clock::Get().SetVirtual(DateTime::Of(2026, 3, day, hour, 0, 0, DateKind::Utc));
    return event.IsExpired();
  };
  EXPECT_FALSE(expiredAt(4, 1));
  // The end itself is not yet expired. The end_time has no hour or zone and is read as midnight
  // UTC, so 5 March 00:00 still runs and 01:00 is over.
  EXPECT_FALSE(expiredAt(5, 0));
  EXPECT_TRUE(expiredAt(5, 1));
}

// The three levels have a sound goal, a goal whose data is of another kind than declared, and a
// goal type without data. All three must become levels, since a bad goal costs only the goal.
TEST_F(Records, AJourneyFileBecomesAJourney) {
  // Only the class name in $type counts: the "Any" namespace and assembly around it match nothing
  // and are ignored.
  const auto file = ParseJson<GameServerJourneyDataModel>(R"({"boxMechanicConfig":{"enabled":true},
    "journeyBannerColors":{"mainColor":"#FF0000","highlightColor":""},"levels":[
    {"id":"a","goalDataModelType":"levelGemGoalDataModel","goalDataModel":{"$type":"Any.GameServerGemGoalDataModel, Any",
     "gems":[{"gemCount":5,"gem":{"guid":"Gem-3"}},{"gemCount":3}]}},
    {"goalDataModelType":"levelGemGoalDataModel","goalDataModel":{"$type":"GameServerScoreGoalDataModel"}},
    {"goalDataModelType":"levelScoreGoal"}]})");
  const auto journey = file.ToJourneyDataModel();
  ASSERT_EQ(journey->GetLevelCount(), 3);
  // The file only enables the boxes; the limit of 10 is the record's default.
  EXPECT_EQ(journey->boxMechanicConfig->maxBoxesOnScreen, 10);
  EXPECT_EQ(journey->journeyBannerColors->main, Color::Hex(0xFF0000));
  // An empty colour text gives a clear colour and is no error.
  EXPECT_EQ(journey->journeyBannerColors->highlight, kClear);
  EXPECT_TRUE(journey->levels[0]->boxConfig.boxesSpawnInBank);

  // A cast to a reference throws if the goal is of another kind, so the test fails here and does
  // not read through a null pointer.
  const auto& goal = dynamic_cast<LevelGemGoalDataModel&>(*journey->levels[0]->levelGoal);
  goal.gems[0]->CollectedCount = 2;
  goal.gems[1]->CollectedCount = 3;
  // Gems are summed over all kinds before dividing: (2 + 3) / (5 + 3) = 0.625. The mean of the two
  // shares, 2/5 and 3/3, would be 0.7.
  EXPECT_EQ(goal.GetCompletionPercentage({}), 0.625f);
  // GetId cuts the "Gem-" prefix off the guid, while the goal's target type keeps the guid whole.
  EXPECT_EQ(goal.gems[0]->gem->GetId(), "3");
  EXPECT_EQ(goal.ToJourneyGoalTargetDataModels()[0].targetType, "Gem-3");

  // The declared goalDataModelType decides which record is expected. Score data under a gem goal
  // is logged and leaves the level without a goal.
  EXPECT_FALSE(journey->levels[1]->levelGoal);
  EXPECT_TRUE(Logged("Not GameServerGemGoalDataModel, it is GameServerScoreGoalDataModel"));
  EXPECT_FALSE(journey->levels[2]->levelGoal);
  // A file without content gives no journey at all, so callers have to check for null.
  EXPECT_FALSE(GameServerJourneyDataModel().ToJourneyDataModel());
}

// Each kind goes from JSON to a file record, to the game's level, and back through From. A new
// kind of goal needs a row here.
TEST_F(Records, EveryKindOfGoalSurvivesExport) {
  struct Case {
    const char *type, *kind, *members;
    JourneyGoalType goal;  // The kind that a level with it as its one goal counts.
  };
  const Case cases[] = {
      {"levelScoreGoal", "Score", R"({"targetScore":7})", JourneyGoalType::Score},
      {"levelGemGoalDataModel", "Gem",
       R"({"gems":[{"gemCount":7,"gem":{"guid":"g","gemName":"n","iconImgName":"i"}}]})", JourneyGoalType::Gems},
      {"levelBalloonGoalDataModel", "Balloon", R"({"balloons":[{"targetCount":7,"balloon":{"guid":"b"}}]})",
       JourneyGoalType::Balloons},
      {"levelFireworksGoalDataModel", "Fireworks", R"({"targetFireworksCount":7})", JourneyGoalType::Fireworks},
      {"levelButterflyGoalDataModel", "Butterfly", R"({"butterflies":[{"butterflyCount":7,"butterfly":{"guid":"b"}}]})",
       JourneyGoalType::Butterflies},
  };
  for (const auto& [type, kind, members, goalType] : cases) {
    Json goal = Json::Parse(members);
    // The kind's name completes the record's class name: "Gem" gives GameServerGemGoalDataModel.
    goal.Set("$type", fmt::format("GameServer{}GoalDataModel", kind));
    const auto record =
        FromJson<GameServerLevelDataModel>(JsonObject{{"goalDataModelType", type}, {"goalDataModel", goal}});
    const auto level = record.ToLevelDataModel();
    // Each row asks for 7, whatever its kind calls the count, so one check serves them all.
    EXPECT_EQ(level->levelGoal->ToJourneyGoalTargetDataModels().at(0).targetValue, 7) << kind;
    EXPECT_EQ(level->levelGoal->GoalType(), goalType) << kind;
    const auto exported = GameServerLevelDataModel::From(*level);
    // The level holds its goal as an object, so From has to find the type name again from the kind
    // of that object.
    EXPECT_EQ(exported.goalDataModelType, type);
    // The record is compared and not the row's text: both sides have their defaults filled in, so
    // members that a row leaves out make no difference.
    EXPECT_EQ(ToJsonText(exported.goalDataModel), ToJsonText(record.goalDataModel));
  }
  // Case is ignored, and both the numbered id and the colour's name lead to the same pink
  // butterfly.
  for (const std::string_view guid : {"BUTTERFLY-2", "Butterfly_Pink"})
    EXPECT_EQ(
        ToJsonText(GameServerButterflyDataModel::From(guid)),
        R"({"guid":"butterfly_pink","iconImgName":"butterfly_pink","tileImgName":"butterfly_pink","imageLutIdx":170})");
  // An id that matches no butterfly gives the default record, not an error.
  EXPECT_EQ(ToJsonText(GameServerButterflyDataModel::From("butterfly-4")), ToJsonText(GameServerButterflyDataModel{}));
}

TEST_F(Records, TheClassicFileSurvivesExport) {
  // The export takes its version from the current time, so the clock is fixed first. The hour 9
  // and minute 5 show that both are padded to two digits.
  Clock::Get().SetVirtual(DateTime::Of(2026, 3, 4, 9, 5, 0, DateKind::Utc));
  const auto file = ParseJson<GameServerClassicDataModel>(
      R"({"preSeedConfig":{"enabled":true,"classicGamesBeforePreSeedMax":4,"gridDataModels":[{"id":"g","name":"n"}]}})");
  const auto exported = GameServerClassicDataModel::From(*file.ToClassicDataModel());
  EXPECT_EQ(exported.version, "2026-03-04-09-05");
  EXPECT_EQ(ToJsonText(exported.preSeedConfig), ToJsonText(file.preSeedConfig));
  // The file says nothing about special shapes, yet the export has a section for them, turned off;
  // value() would throw if it were absent.
  EXPECT_FALSE(exported.specialShapesConfig.value().enabled);
}

TEST_F(Records, ALevelFindsItsOverrideAddress) {
  // The table has an entry for the empty key, so finding nothing for "" shows that an empty key is
  // not looked up at all.
  const auto addressFor = [](const char* key) {
    GameServerLevelDataModel level;
    level.invisibleHandOverrideKey = key;
    return level.GetInvHandOverrideUrl({{"hard", " https://cdn.invalid/hard.json "}, {"blank", " "}, {"", "x"}});
  };
  // Spaces around an address are trimmed off.
  EXPECT_EQ(addressFor("hard"), "https://cdn.invalid/hard.json");
  // An empty key, a key not in the table and a blank address all give nothing, but the blank one
  // is also logged.
  for (const char* key : {"", "other", "blank"}) EXPECT_FALSE(addressFor(key)) << key;
  EXPECT_TRUE(Logged("key = blank, but value is IsNullOrWhiteSpace."));
}

TEST_F(Records, AGoalWithoutATargetHasNoCompletion) {
  // Without a target there is nothing to divide by. The answer is -1, so that callers can tell it
  // from 0, where nothing has been collected yet.
  EXPECT_EQ(LevelFireworksGoalDataModel().GetCompletionPercentage({}), -1);
}

// The settings list modes and goal types by name, and the getters turn the names into flags on
// their first call and keep the result.
TEST_F(Records, StreakSwitchesConvertOnceAndRejectBadLists) {
  ScoreStreakMechanicDataModel streak = GameSettingsDataModel().ScoreStreakMechanicData.GetValue();
  EXPECT_EQ(streak.PointsNumberEnabledInGameModes(), GameModes::Classic | GameModes::Tutorial);
  streak.pointsNumberEnabledInGameModes.clear();
  // The list is empty by now, but the flags from the first call are still served; 18 is Classic
  // and Tutorial together.
  EXPECT_EQ(streak.PointsNumberEnabledInGameModes(), GameModes(18));
  EXPECT_EQ(streak.HeartHudEnabledInGoalTypes(), JourneyGoalType::None);

  // These lists must change before their getters are first called, since a change after that would
  // have no effect.
  streak.legacyHudEnabledInGameModes = {"Journey", "journey"};
  streak.feedbackTextEnabledInGoalTypes.clear();
  using testing::ThrowsMessage, testing::StrEq;
  // Names must match in case: "Journey" is accepted, and the message names only "journey".
  EXPECT_THAT([&] { streak.LegacyHudEnabledInGameModes(); },
              ThrowsMessage<std::exception>(StrEq("Invalid GameModes: journey")));
  // An empty list is an error and does not mean None.
  EXPECT_THAT([&] { streak.FeedbackTextEnabledInGoalTypes(); },
              ThrowsMessage<std::exception>(StrEq("JourneyGoalType not properly initialized.")));
}

// The checks run in a fixed order and the first difference is the answer: null, grid size, number
// of pieces, then the pieces' data. The manifest with 12 columns also lacks the piece, but reports
// its grid size.
TEST_F(Records, PuzzleManifestsNameTheirFirstDifference) {
  using enum PuzzleManifestDifferences;
  // One piece with cells 1 and 2. The same cells in another order count as different data, while
  // another id does not count at all.
  const auto stored = ParseJson<PuzzleManifestDataModel>(R"({"pieces":[{"cells":[1,2]}]})");
  const std::pair<const char*, PuzzleManifestDifferences> cases[] = {
      {"null", OtherIsNull},
      {R"({"gridSize":{"cols":12}})", DifferentGridSizes},
      {R"({"pieces":[{},{}]})", MorePieces},
      {"{}", LessPieces},
      {R"({"pieces":[null]})", DifferentPieceData},
      {R"({"pieces":[{"cells":[2,1]}]})", DifferentPieceData},
      {R"({"pieces":[{"id":"other","cells":[1,2]}]})", None},
  };
  for (const auto& [text, expected] : cases) {
    // Parsing into a shared pointer lets the text "null" become a null pointer. The record lives
    // until the end of the statement, so the raw pointer is valid during the call.
    EXPECT_EQ(stored.GetDifferences(ParseJson<std::shared_ptr<PuzzleManifestDataModel>>(text).get()), expected) << text;
  }
}

// Restore has to bring back both the parent and the placement, as either one alone would leave the
// element elsewhere.
TEST_F(Records, ACachedElementGoesBackToItsPlace) {
  Node& home = Root().AddChild("Home").Place({50, 50}, {200, 200});
  Node& element = home.AddChild("Element").Place(Anchor::TopLeft, {10, -10}, {20, 20});
  const Vec2 before = element.WorldPosition();
  // The cache takes down the element's place as it is now, so it must be made before the move.
  const UiRectCacheDataModel cache(element);
  element.SetParent(Root());
  element.Place({300, 300}, {20, 20});
  cache.Restore(element);
  EXPECT_EQ(element.Parent(), &home);
  // The world position follows from parent, anchor and offset together, so one comparison covers
  // them all.
  EXPECT_EQ(element.WorldPosition(), before);
}

}  // namespace
}  // namespace Kestrel
