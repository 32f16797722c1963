// Wipes what the app keeps, for the developer menu. Each clear catches and reports its own failure, so one that fails
// leaves the others to run. A wipe that is to last ends the app through EndAfterWipe: from then on nothing reaches the
// disk, so what the running app still holds in memory is never saved over the wipe.
#pragma once

#include "prelude.h"

namespace Kestrel {

class ClearDataHelper {
 public:
  // The one preference that clearing the preferences keeps.
  static constexpr std::string_view DebugLogsKey = "CRV_Debug_Logs_Enabled";

  // The downloaded bundles and files.
  void ClearCache();
  void ClearPlayer();
  // The persistent data folder, with all that is in it.
  void ClearDataFolder();
  // The three, then the app ends.
  void ClearAllData();

  // Saves the preferences as they are now and quits; nothing written after this reaches the disk.
  static void EndAfterWipe();
};

}  // namespace Kestrel
