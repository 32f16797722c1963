// The stand-in for the live-operations server: its seven POST calls over the folder `liveops/` of the content.
// A campaign names the trigger that unlocks it and may ask one of the trigger's counters to have reached a value, the
// install to have been known for a while, to have been away for a while before this visit (calls with less than half
// an hour between them), or one of its attributes to have grown during this visit, the latest rise with this call. A
// campaign is answered once for each install, or again after its `every` seconds; one campaigns call unlocks one
// campaign at most, so that a player meets one pop-up at a time. The creatives' own triggers unlock nothing, or a
// client that reports every creative it receives would never stop asking. What the stand-in knows of each install it
// keeps in memory, and in a file once it is given one.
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

  // Reads what an earlier run knew of the installs from this file, and writes it there after each campaigns call. A
  // damaged file, unreadable, empty or not what the stand-in writes, is logged and set aside, and it starts afresh.
  void RememberIn(std::filesystem::path file);

  // [{"name", "trigger", "condition": {"argument", "at_least"}, "known_at_least", "away_at_least",
  //   "grown": {"attribute", "by"}, "every", "creatives", "lasting_creatives"}], the times in seconds.
  Json campaigns;
  Json events;  // The current events besides the weekly league, which start empty.
  // The weekly league: each week from Monday 00:00 UTC is one event, and this week's and next week's are current.
  Json weeklyLeague;
  Json catalog;    // The shop, or null.
  Json piggyBank;  // The piggy bank offered to every install, or null.
  Json rewards;    // The rewards held for every install, which consuming does not change.

 private:
  // The events and the weekly leagues of now, by the engine's clock.
  Json CurrentEvents() const;
  Json Campaigns(const std::string& installId, const Json& triggers);
  bool Unlocks(const Json& campaign, const Json& trigger, const Json& install) const;
  // Notes the call's time, and the latest of each attribute that it carries.
  void Hear(Json& install, const Json& attributes) const;

  std::filesystem::path publicFolder_;  // Where the creatives' files are served from.
  // For each install: its "first" and "last" call times, the "away" before this visit, "answered" {name: time}, the
  // "attributes" heard, the "visit_attributes" that the visit began with and those "raised" by the latest call.
  Json installs_ = JsonObject();
  std::filesystem::path memoryFile_;
};

}  // namespace Backend
