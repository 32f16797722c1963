/*
 * Checks the texts on the ids page and the debug log switch on the ads page, each page built
 * directly over a fresh option store.
 */
#include "kit/ads/ads.h"
#include "shared/content/game_server_state.h"
#include "tests/support/app_test.h"
#include "tools/debug/ads_debug_category.h"
#include "tools/debug/ids_debug_category.h"

namespace Kestrel {
namespace {

using IdsAndAdsPages = Testing::AppTest;

TEST_F(IdsAndAdsPages, TheIdsAreReadWhenThePageIsBuiltAndNameTheirRoles) {
  // Has to be set before the items are built, as their text is fixed then.
  GameServerState::Get().InstallId = "install-1";
  IdsDebugCategory page(std::make_shared<LightweightDebugConfig>());
  std::vector<std::pair<std::string, std::string>> shown;
  // A missing text becomes a dash, which tells it apart from one that is present but empty.
  for (const DebugItem& item : page.GetCategoryItems()) shown.emplace_back(*item.Title, item.TextValue.value_or("-"));
  // Key checks the title alone and leaves the value open, while Pair fixes both.
  EXPECT_THAT(shown,
              testing::ElementsAre(testing::Key("IDFV"), testing::Pair("IDFA", "00000000-0000-0000-0000-000000000000"),
                                   testing::Key("External ID"), testing::Pair("Install ID", "install-1"),
                                   testing::Key("Public ID"), testing::Pair("OneSignal push token", "")));
}

TEST_F(IdsAndAdsPages, TheAdsDebugLogsToggleIsTheModulesOwnSwitch) {
  AdsDebugCategory page(std::make_shared<LightweightDebugConfig>());
  const std::vector<DebugItem> items = page.GetCategoryItems();
  const DebugItem& logs = items.at(2);
  // The entry is taken by position, so its title is checked before it is switched.
  ASSERT_EQ(logs.Title, "Show SDK debug logs");
  // Ends with off, so the static switch is not left on.
  for (const bool on : {true, false}) {
    logs.ToggleSetter(on);
    EXPECT_EQ(Corvane::Ads::IAdManager::DebugLogsEnabled(), on);
    EXPECT_EQ(logs.ToggleGetter(), on);
  }
}

}  // namespace
}  // namespace Kestrel
