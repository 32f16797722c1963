/*
 * Checks the entries of the debug menu and the options they store. An entry holds its text and its
 * handlers, and typed text passes through a handler that parses it before the caller's function
 * gets the value. Entries made by DebugConfigExtensions read and write a shared store, which
 * serves an option's default until a value is set.
 */
#include "shared/debug/debug_item.h"

#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using DebugItems = Testing::AppTest;
using ContentType = DebugItem::ContentType;

TEST_F(DebugItems, NumberEntriesParseWhatIsTypedOrFallBack) {
  std::vector<std::string> set;
  // The last argument is the fallback, passed on when the typed text does not parse.
  const DebugItem integer = DebugItem::Integer("Lives", "3", [&](int value) { set.push_back(ToText(value)); }, -1);
  const DebugItem decimal = DebugItem::Float("Speed", "1", [&](float value) { set.push_back(ToText(value)); }, 0.5f);
  EXPECT_EQ(integer.TextContentType, ContentType::IntegerNumber);
  EXPECT_EQ(decimal.TextContentType, ContentType::DecimalNumber);
  for (const char* typed : {"12", "1.5", "x", "99999999999"}) {
    integer.OnTextValueChanged(typed);
    decimal.OnTextValueChanged(typed);
  }
  // The results alternate, integer first. "1.5" is no integer and gives -1. The last number is too
  // large for an int and also gives -1, but a float holds it as 1E+11.
  EXPECT_THAT(set, testing::ElementsAre("12", "12", "-1", "1.5", "-1", "0.5", "-1", "1E+11"));
  // Without a function to call, the entry gets no handler, so callers have to check before they
  // call it.
  EXPECT_FALSE(DebugItem::Integer("Lives", "3", {}, 0).OnTextValueChanged);
}

TEST_F(DebugItems, TextHandlersRunInTheOrderAdded) {
  std::string calls;
  DebugItem item = DebugItem::String("Name", "old", [&](std::string text) { calls += "set " + text; });
  // Handlers are added to the ones before them, not put in their place. The empty one must be
  // skipped, since calling it would throw.
  item.SetOnTextValueChangedAction([&](std::string) { calls += ", then"; }).SetOnTextValueChangedAction({});
  item.OnTextValueChanged("new");
  EXPECT_EQ(calls, "set new, then");
  // The handlers do not update the entry's own text; it keeps the value it was made with.
  EXPECT_EQ(item.TextValue, "old");
  EXPECT_EQ(item.TextContentType, ContentType::Standard);
}

TEST_F(DebugItems, PersistedEntriesReadAndWriteTheirOption) {
  // Both entries work on this store, so what one writes can be read back from it directly.
  const auto store = std::make_shared<LightweightDebugConfig>();
  const DebugOption<int> level{"Level", 4};
  const DebugItem toggle = DebugConfigExtensions::Toggle(store, "Names", InvisibleHandDebugCategory::ShowDebugNames);
  const DebugItem number = DebugConfigExtensions::Integer(store, "Level", level);
  EXPECT_TRUE(toggle.ToggleGetter());
  EXPECT_EQ(number.TextValue, "4");
  toggle.ToggleSetter(false);
  // Text that does not parse falls back to 4, the option's value, so a typing error does no harm
  // to the store.
  number.OnTextValueChanged("not a number");
  EXPECT_FALSE(toggle.ToggleGetter());
  EXPECT_EQ(store->GetValue(level), 4);
  EXPECT_FALSE(store->GetValue(InvisibleHandDebugCategory::ShowDebugNames));
}

// Values are stored under the identifier, so changing one would lose what was saved under the old
// name. It can differ from the option's name in code: FPSCounter is stored as ShowFPSCounter.
TEST_F(DebugItems, OptionsHaveTheirStoredNamesAndDefaults) {
  const auto store = std::make_shared<LightweightDebugConfig>();
  const std::tuple<const DebugOption<bool>&, const char*, bool> options[] = {
      {MainDebugCategory::ShowDebugConfig, "ShowDebugConfig", true},
      {MainDebugCategory::ShowSdkLogs, "ShowSdkLogs", false},
      {MainDebugCategory::EnableInterstitials, "EnableInterstitials", true},
      {GameplayDebugCategory::UseRefactorInClassic, "UseRefactorInClassic", false},
      {GameplayDebugCategory::ShowTileDebug, "ShowTileDebug", true},
      {GameplayDebugCategory::PreventGameScreenWin, "PreventGameScreenWin", false},
      {InvisibleHandDebugCategory::ShowCdnInfo, "ShowCdnInfo", true},
      {PerformanceDebugCategory::FPSCounter, "ShowFPSCounter", false},
      {PerformanceDebugCategory::AdvancedMetrics, "ShowAdvancedMetrics", false},
      {PerformanceDebugCategory::LiveOpsLogs, "ShowLiveOpsLogs", false},
  };
  for (const auto& [option, identifier, fallback] : options) {
    EXPECT_EQ(option.Identifier, identifier);
    EXPECT_EQ(store->GetValue(option), fallback) << identifier;
  }
  store->SetValue(GameplayDebugCategory::ShapesProviderType, ShapesProviderType::BadOnly);
  // An enum is stored as its number, so a lookup by name finds the int 200; std::get would throw
  // for any other type.
  EXPECT_EQ(std::get<int>(*store->GetValue("ShapesProviderType", 0)), 200);
}

}  // namespace
}  // namespace Kestrel
