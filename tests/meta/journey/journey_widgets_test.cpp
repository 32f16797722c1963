/*
 * Checks when the in-game difficulty tag of a journey level appears and what it then looks like.
 * Play stores a journey with its levels and makes one of them current; the test adds the visuals
 * table, the completion flag, the game mode and the tag configuration, and only then loads a scene
 * with the widget. Much of this state sits in shared instances, so each case sets it anew.
 */
#include "meta/journey/views/journey_widgets.h"

#include "gameplay/core/game_states.h"
#include "gameplay/presentation/visual_databases.h"
#include "shared/content/game_server_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyWidgetsTest : JourneyTest {
  // Journey 1 of three levels of these difficulties, at that index, after `offset` levels of earlier journeys.
  void Play(int index, std::vector<int> difficulties = {0, 0, 0}, int offset = 0) {
    // Order matters: the saga and the events are stored before the check that picks the next
    // journey, and the index is set before the current level is taken from it.
    Fresh();
    StoreSaga(1, 1, -1, offset);
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    std::vector<std::string> levels;
    // The size is read before the push, so ids count from 0 and names from 1: the second level is
    // L1, "Level 2".
    for (const int difficulty : difficulties)
      levels.push_back(fmt::format(R"({{"id":"L{}","name":"Level {}","levelDifficulty":{}}})", levels.size(),
                                   levels.size() + 1, difficulty));
    JourneyState::SetGameServerJourneyDataModelFromResources(
        JourneyFiles::ReadLevels(fmt::format(R"({{"levels":[{}]}})", Join(levels, ","))), 1, true);
    JourneyState::SetCurrentLevelIndex(index);
    JourneyState::SetCurrentLevelFromLevelIdx();
  }
};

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
  // Index 1 has difficulty 4 and index 2 difficulty 2. A disabled entry placed first hides the tag
  // although an enabled one for the same difficulty follows.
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
    // fmt prints a bool as true or false, which is also its JSON form.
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

}  // namespace
}  // namespace Testing
