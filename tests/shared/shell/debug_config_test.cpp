/*
 * Checks debug options stored as identifiers with JSON texts. A text is read only when an option
 * asks for it, and the option brings the type and the default for when that fails. The remote
 * configuration decides whether stored values apply at all.
 */
#include "shared/shell/debug_config.h"

#include "engine/json/mapping.h"
#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

// On a debug install, where the options act.
struct DebugConfigTest : Testing::AppTest {
  DebugConfigTest() { Testing::UseRemoteConfig(R"({"debug": {"enabled": true}})"); }
};
enum class Speed { Slow, Fast };

TEST_F(DebugConfigTest, ReadsStoredTextsAsTheTypeAskedForOrGivesTheDefault) {
  DebugConfigSavedValue config;
  // "speed" is listed twice and the first entry counts, giving Fast. Enums are stored as numbers
  // and texts with their quotes.
  config.Load({{{"speed", "1"}, {"speed", "0"}, {"name", "\"a\""}, {"none", "null"}, {"broken", "{x"}}});
  EXPECT_EQ(config.GetValue(DebugOption{"speed", Speed::Slow}), Speed::Fast);
  EXPECT_EQ(config.GetValue(DebugOption<std::string>{"name"}), "a");
  // A stored null counts as no value, so the default is used.
  EXPECT_EQ(config.GetValue(DebugOption{"none", 0.5f}), 0.5f);
  EXPECT_EQ(config.GetValue(DebugOption{"broken", 7}), 7);
  EXPECT_TRUE(Logged("broken"));

  config.SetValue(DebugOption{"count", 0}, 5);
  // The stored 5 is a number, not a boolean, so asking for it as one gives the default instead of
  // converting it.
  EXPECT_FALSE(config.GetValue(DebugOption{"count", false}));
}

TEST_F(DebugConfigTest, ASaveKeepsTheValuesThatWereNeverRead) {
  DebugConfigSavedValue config;
  // "unread" never passes through a typed option, so its text has to be carried over to the save
  // unchanged.
  config.Load({{{"changed", "false"}, {"unread", "0.25"}}});
  config.SetValue(DebugOption{"changed", false}, true);
  EXPECT_EQ(ToJsonText(config.ToSave()),
            R"({"values":[{"identifier":"changed","json_value":"true"},{"identifier":"unread","json_value":"0.25"}]})");
}

TEST_F(DebugConfigTest, OffADebugInstallOptionsReadAsTheirDefaultsAndStayStored) {
  DebugConfigSavedValue config;
  // Each stored value differs from its option's default, so every check shows which of the two was
  // used.
  config.Load({{{"ShapesProviderType", "200"}, {"PreventGameScreenWin", "true"}, {"ShowDebugConfig", "false"}}});
  Testing::UseRemoteConfig(R"({"debug": {"enabled": false}})");
  EXPECT_EQ(config.GetValue(GameplayDebugCategory::ShapesProviderType), ShapesProviderType::Default);
  EXPECT_FALSE(config.GetValue(GameplayDebugCategory::PreventGameScreenWin));
  EXPECT_TRUE(config.GetValue(MainDebugCategory::ShowDebugConfig));
  // Reading defaults must not discard what is stored: the same object gives the stored values
  // again once debugging is enabled, without another load.
  EXPECT_EQ(config.ToSave().Values.size(), 3u);

  Testing::UseRemoteConfig(R"({"debug": {"enabled": true}})");
  EXPECT_EQ(config.GetValue(GameplayDebugCategory::ShapesProviderType), ShapesProviderType::BadOnly);
  EXPECT_TRUE(config.GetValue(GameplayDebugCategory::PreventGameScreenWin));
  EXPECT_FALSE(config.GetValue(MainDebugCategory::ShowDebugConfig));
}

}  // namespace
}  // namespace Kestrel
