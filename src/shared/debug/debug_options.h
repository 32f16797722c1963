// The developer options, by the page of the developer menu that shows them.
#pragma once

#include "shared/shell/debug_config.h"

namespace Kestrel {

// The numbers are explicit and not consecutive, so they cannot serve as indexes: GoodOnly is 100,
// not 1.
enum class ShapesProviderType { Default = 0, GoodOnly = 100, BadOnly = 200 };
// A new enumerator must be added here too, as the macro sees just the names passed to it.
ENUM_NAMES(ShapesProviderType, Default, GoodOnly, BadOnly)

struct MainDebugCategory {
  static const DebugOption<bool> ShowDebugConfig, ShowSdkLogs, EnableInterstitials;
};

struct GameplayDebugCategory {
  static const DebugOption<bool> VerifyNewLogicWithOldLogic, UseRefactorInClassic, UseRefactorInJourney;
  static const DebugOption<bool> ShowGameBoardDebugOverlay, ShowShapeDebugOverlay, ShowTileDebug;
  static const DebugOption<bool> ShowGameLength, ShowGameStateLogs, PreventGameScreenWin;
  // The type is qualified because the member takes the enum's name and hides it within this
  // struct.
  static const DebugOption<Kestrel::ShapesProviderType> ShapesProviderType;
};

struct InvisibleHandDebugCategory {
  static const DebugOption<bool> ShowCdnInfo, ShowDebugInfo, ShowDebugButtons, ShowDebugNames;
};

struct PerformanceDebugCategory {
  static const DebugOption<bool> FPSCounter, AdvancedMetrics, LiveOpsLogs;
};

}  // namespace Kestrel
