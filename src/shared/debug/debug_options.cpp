/*
 * Defines the options that the header declares, each built from a name string and, for the bool
 * ones, a value. Static initialisers in other source files must not count on these objects, since
 * the order of construction across files is not fixed.
 */
#include "shared/debug/debug_options.h"

namespace Kestrel {

const DebugOption<bool> MainDebugCategory::ShowDebugConfig{"ShowDebugConfig", true};
// Given false here, but OfflineDebugState sets it to true on a device in the shipped list.
const DebugOption<bool> MainDebugCategory::ShowSdkLogs{"ShowSdkLogs", false};
const DebugOption<bool> MainDebugCategory::EnableInterstitials{"EnableInterstitials", true};

const DebugOption<bool> GameplayDebugCategory::VerifyNewLogicWithOldLogic{"VerifyNewLogicWithOldLogic", false};
const DebugOption<bool> GameplayDebugCategory::UseRefactorInClassic{"UseRefactorInClassic", false};
const DebugOption<bool> GameplayDebugCategory::UseRefactorInJourney{"UseRefactorInJourney", false};
const DebugOption<bool> GameplayDebugCategory::ShowGameBoardDebugOverlay{"ShowGameBoardDebugOverlay", false};
const DebugOption<bool> GameplayDebugCategory::ShowShapeDebugOverlay{"ShowShapeDebugOverlay", false};
const DebugOption<bool> GameplayDebugCategory::ShowTileDebug{"ShowTileDebug", true};
const DebugOption<bool> GameplayDebugCategory::ShowGameLength{"ShowGameLength", false};
const DebugOption<bool> GameplayDebugCategory::ShowGameStateLogs{"ShowGameStateLogs", false};
const DebugOption<bool> GameplayDebugCategory::PreventGameScreenWin{"PreventGameScreenWin", false};
// The type named first is the enum, found at namespace scope; the same name after the scope is the
// member. No value is passed, unlike for the bools.
const DebugOption<ShapesProviderType> GameplayDebugCategory::ShapesProviderType{"ShapesProviderType"};

const DebugOption<bool> InvisibleHandDebugCategory::ShowCdnInfo{"ShowCdnInfo", true};
const DebugOption<bool> InvisibleHandDebugCategory::ShowDebugInfo{"ShowDebugInfo", true};
const DebugOption<bool> InvisibleHandDebugCategory::ShowDebugButtons{"ShowDebugButtons", true};
const DebugOption<bool> InvisibleHandDebugCategory::ShowDebugNames{"ShowDebugNames", true};

// On this page the string adds Show to the member's name, so neither can be derived from the other
// as on the other pages.
const DebugOption<bool> PerformanceDebugCategory::FPSCounter{"ShowFPSCounter", false};
const DebugOption<bool> PerformanceDebugCategory::AdvancedMetrics{"ShowAdvancedMetrics", false};
const DebugOption<bool> PerformanceDebugCategory::LiveOpsLogs{"ShowLiveOpsLogs", false};

}  // namespace Kestrel
