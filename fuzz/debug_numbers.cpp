// Numbers typed into the developer menu's pages, one a line, each into every entry that takes a number: the scores,
// the power-ups' stock, the journey's level and the frame rate. A text that is no number gives the entry's fallback,
// and whatever is typed, the pages show what they hold again.
#include "engine/di/lifetime_scope.h"
#include "fuzz/fuzz_app.h"
#include "fuzz/shipped_journey.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_installers.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/scoring/score_state.h"
#include "kit/core/sdk.h"
#include "kit/telemetry/collectors.h"
#include "meta/journey/core/journey_state.h"
#include "platform/system.h"
#include "tests/support/remote_config.h"
#include "tools/debug/events_debug_category.h"
#include "tools/debug/gameplay_debug_category.h"
#include "tools/debug/performance_debug_category.h"

using namespace Kestrel;
using namespace Kestrel::DebugMenu;

namespace {

// Once: a scope with every power-up enabled, and the shipped journey.
Container& Pages(Engine::App& app) {
  // The lambda runs on the first call only, and later calls return the same container. It is never
  // deleted, so it lasts until the process ends, and what one input changes is still there for the
  // next.
  static Container* pages = [&app] {
    Testing::UseRemoteConfig(R"({"shufflePowerupConfig":{"enabled":true},"magnetPowerupConfig":{"enabled":true},
                                 "bankTornadoPowerupConfig":{"enabled":true}})");
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Scope");
      node.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.RegisterInstance(Corvane::SDK::RemoteConfig());
        ProjectScopePowerUpsInstaller::Install(builder);
      };
      return node;
    });
    app.RunFrame(1.0 / 60);
    Fuzzing::InstallShippedJourney();
    auto* container = new Container;
    container->RegisterInstance(std::make_shared<LightweightDebugConfig>()).As<IDebugConfig>();
    container->Register<ScoresDebugCategory>();
    container->Register<PowerupsDebugCategory>();
    return container;
  }();
  return *pages;
}

// Keeps the entries that have a text callback and a content type other than Standard, so buttons
// and free text are left out.
std::vector<DebugItem> NumberEntries(Container& pages) {
  std::vector<DebugItem> entries;
  const auto take = [&](std::vector<DebugItem> items) {
    for (DebugItem& item : items)
      if (item.OnTextValueChanged && item.TextContentType != DebugItem::ContentType::Standard)
        entries.push_back(std::move(item));
  };
  take(pages.Resolve<ScoresDebugCategory>()->GetCategoryItems());
  take(pages.Resolve<PowerupsDebugCategory>()->GetCategoryItems());
  // This page and the next are temporaries, gone at the end of their statements, while their
  // entries are called later. An entry's callback must therefore not refer to its page.
  take(EventsDebugCategory(pages.Resolve<IDebugConfig>(), nullptr).GetCategoryItems());
  take(DebugMenu::PerformanceDebugCategory(pages.Resolve<IDebugConfig>(), nullptr, nullptr).GetCategoryItems());
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::App& app = Fuzzing::StartApp();
  Container& pages = Pages(app);
  const std::vector<DebugItem> entries = NumberEntries(pages);
  // Without a minimum, a filter that matched nothing would leave the loop below with nothing to
  // call, and every input would pass.
  Fuzzing::Require(entries.size() >= 8);
  // Each line goes to all entries before the next line is typed: two lines and eight entries make
  // sixteen calls.
  for (const std::string_view line : Engine::Split(Fuzzing::TextOf(data, size), "\n"))
    for (const DebugItem& entry : entries) entry.OnTextValueChanged(std::string(line));
  const int level = JourneyState::CurrentLevelIndex();
  // With ten levels the index may be 0 to 9. With none, the max still lets index 0 pass.
  Fuzzing::Require(level >= 0 && level < std::max(JourneyState::GetLevelCount(), 1));
  // An empty stock passes and a negative one traps. The progression is dereferenced unchecked, so
  // each listed power-up needs one.
  for (const auto& config : GetAllPowerupsQry::Execute())
    Fuzzing::Require(GetPowerupProgressionFromIdQry::Execute(config->powerupID)->amountOwned >= 0);
  Corvane::Metrics::TargetFrameRateHelper::GetActualTargetFrameRate();
  Fuzzing::Require(Engine::Platform::Display::Get().FrameRate() > 0);
  // The entries are built afresh from the changed values and dropped; only building them matters
  // here.
  NumberEntries(pages);
  return 0;
}
