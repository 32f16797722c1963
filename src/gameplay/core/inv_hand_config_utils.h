// Downloads difficulty (invisible-hand) files through the download queue. Offline, nothing happens.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct InvHandConfigUtils {
  using Callback = std::function<void(const std::string&)>;

  // Ahead of all other downloads. The callbacks get the file's text, or the reason of the failure.
  static void LoadInvHandConfig(const std::string& url, Callback successCb, Callback failedCb);
  // Queues the files that are not cached, to be stored as they arrive. Stops, and answers false, at one that the queue
  // already knows.
  static bool DownloadConfigs(const std::vector<std::string>& urls);
  // The files that the settings name for each range of classic scores.
  static void LoadInvHandOverridesOnline();
};

}  // namespace Kestrel
