// What a crash report tells about the moment of failure: caught exceptions, breadcrumbs and keys. No failure of the
// reporter itself reaches a caller.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct CrashlyticsLogExceptionCmd {
  static void Execute(const std::exception& exception);
};
// A breadcrumb; nothing in this game leaves one.
struct CrashlyticsLogCmd {
  static void Execute(std::string message);
};

struct SetCrashMetadataCmd {
  static void Execute(const std::string& key, const std::string& value);
};
struct SetCrashMetadataJourneyIdCmd {
  static void Execute(const std::string& journeyId) { SetCrashMetadataCmd::Execute("journeyId", journeyId); }
};
struct SetCrashMetadataSagaLevelIdxCmd {
  static void Execute(int sagaLevelIdx) { SetCrashMetadataCmd::Execute("sagaLevelIdx", ToText(sagaLevelIdx)); }
};
struct SetCrashMetadataJourneyLevelURLCmd {
  // An empty address leaves the key as it is.
  static void Execute(const std::string& journeyLevelsUrl);
};

// Says whether this build talks to the production servers.
class SetCrashlyticsMetaDataCtrl : public Component {
  void OnStart() override;
};

}  // namespace Kestrel
