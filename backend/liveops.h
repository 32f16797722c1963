// The stand-in for the live-operations server: its seven POST calls over the folder `liveops/` of the content.
// A campaign names the trigger that unlocks it and may ask one of the trigger's counters to have reached a value; each
// campaign is answered once for each install, until the stand-in restarts. The creatives' own triggers unlock nothing,
// or a client that reports every creative it receives would never stop asking.
#pragma once

#include "engine/net/http.h"
#include "prelude.h"

namespace Backend {

using namespace Engine;

class LiveOpsServer {
 public:
  // Throws when the folder's JSON files are damaged.
  explicit LiveOpsServer(const std::filesystem::path& content);

  // Nothing for a request that is none of its calls.
  std::optional<HttpResponse> Answer(const std::string& origin, std::string_view path, const HttpRequest& request);

  Json campaigns;  // [{"name", "trigger", "condition": {"argument", "at_least"}, "creatives", "lasting_creatives"}]
  Json events;     // The current events besides the weekly league, which start empty.
  // The weekly league: each week from Monday 00:00 UTC is one event, and this week's and next week's are current.
  Json weeklyLeague;
  Json catalog;    // The shop, or null.
  Json piggyBank;  // The piggy bank offered to every install, or null.
  Json rewards;    // The rewards held for every install, which consuming does not change.

 private:
  // The events and the weekly leagues of now, by the engine's clock.
  Json CurrentEvents() const;
  Json Campaigns(const std::string& installId, const Json& triggers);

  std::filesystem::path publicFolder_;                     // Where the creatives' files are served from.
  std::map<std::string, std::set<std::string>> answered_;  // The campaigns that each install has had.
};

}  // namespace Backend
