/*
 * Checks small settings whose values are fixed in code or kept in the preferences, and what they
 * answer when a value is missing or malformed. The preferences, the clock and the app's state are
 * shared, so the tests set them before they read.
 */
#include "gameplay/core/game_states.h"
#include "shared/data/download_config.h"
#include "shared/data/game_state_mode_conditions.h"
#include "shared/data/prefs_value.h"
#include "shared/data/view_sources.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using StaticConfig = Testing::AppTest;

TEST_F(StaticConfig, APrefsValueStoresItsDefaultAndKeepsItsEncoding) {
  const PrefsValue<bool> flag{"flag", true};
  EXPECT_FALSE(flag.HasValue());
  // Reading a missing value also stores its default, as the 1 below shows.
  EXPECT_TRUE(flag.Value());
  EXPECT_EQ(Preferences::GetInt("flag"), 1);
  Preferences::SetInt("flag", 2);
  // Only 1 means true; the stored 2 reads as false.
  EXPECT_FALSE(flag.Value());

  Clock::Get().SetVirtual(DateTime::UtcNow(), TimeSpan::FromHours(2));
  const PrefsValue<DateTime> date{"date"};
  date.SetValue(DateTime::Of(2026, 3, 4, 12, 0, 0, DateKind::Local));
  // Noon local time at two hours ahead is stored as 10:00 UTC.
  EXPECT_EQ(Preferences::GetString("date"), "2026-03-04T10:00:00.0000000Z");
  EXPECT_EQ(date.Value().ToIso(), "2026-03-04T10:00:00Z");
  Preferences::SetString("date", "soon");
  // Text that is no date gives the earliest date and does not throw.
  EXPECT_EQ(date.Value(), DateTime::Min());
}

TEST_F(StaticConfig, LookUpsGiveNothingForWhatIsNotListed) {
  const StaticDownloadOrchestratorConfigProvider provider;
  EXPECT_EQ(provider.Get().PriorityOf("Shared"), 1000);
  EXPECT_EQ(provider.Get().PriorityOf("other"), std::nullopt);
  EXPECT_EQ(RewardTypesMapper::GetEnum("chest"), RewardType::Chest);
  // Reward names must match in case.
  EXPECT_EQ(RewardTypesMapper::GetEnum("Chest"), RewardType::Unknown);
  EXPECT_FALSE(RewardViewSources().GetRewardByType("chest"));
}

TEST_F(StaticConfig, AConditionNeedsBothTheModeAndTheState) {
  const GameStateModeConditions conditions{true, GameModes::Classic, true, "game-failed", {"revive"}};
  // No state has been set yet, so the condition fails whatever the mode.
  EXPECT_FALSE(conditions.IsConditionMet());
  AppState::SetState("game-failed", "revive");
  // With the state right, the mode decides. None passes as well, although the condition asks for
  // Classic; only another mode, Journey, fails.
  for (auto [mode, met] : {std::pair{GameModes::None, true}, {GameModes::Classic, true}, {GameModes::Journey, false}}) {
    GameStates::Get().SetGameMode(mode);
    EXPECT_EQ(conditions.IsConditionMet(), met) << EnumName(mode);
  }
}

}  // namespace
}  // namespace Kestrel
