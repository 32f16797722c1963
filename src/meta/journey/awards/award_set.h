// One journey's award set: an award a page, which of them was collected last, and enough of the journey (title,
// dates, banner colours, bundles) to show its medals long after the journey has gone. The sets of every journey played
// are kept in "user-awards.json", each found by its journey's id.
#pragma once

#include "prelude.h"
#include "shared/data/journey.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct AwardSet {
  std::string journeyTitle;  // Already translated.
  // Date ticks of the activation journey's start and end; 0 while unknown.
  std::int64_t journeyStart = 0, journeyEnd = 0;
  std::string bannerMainColor, bannerHighlightColor;  // HTML colours.
  std::string bannerTextColor, bannerTextUnderlayColor;
  std::string assetBundleMain, assetBundleRewards;  // The rewards bundle's atlas holds the award pictures.
  int lastCollectedIndex = -1;                      // The page of the last award collected.
  int gameServerJourneyVariantId = 0;
  std::int64_t gameServerJourneyPriority = 0;
  int gameServerJourneyType = 0;
  int totalAwards = 0;  // -1 for a set made without award pictures.
  // By page: the award's picture, empty for a page without one, and the page's levels.
  std::vector<std::string> awardNames;
  std::vector<int> pages;
  std::string appVersion;

  void Members(JsonMembers& m);
};

using AwardSetPtr = std::shared_ptr<AwardSet>;

// The root of the awards file.
struct AwardsDataModel {
  static constexpr const char* kVersion = "2024-06-21";

  std::string version = kVersion;  // Nothing compares it.
  std::vector<AwardSetPtr> awardSets;

  void Members(JsonMembers& m);
};

// Null when the current journey has no pages.
struct CreateNewAwardSetCmd {
  static AwardSetPtr Execute(JourneyDataModel& journeyData);
};

// Takes the award names and page sizes of the server's pages; a page without an award counts no levels.
struct SetAwardSetDataFromPaginationDataCmd {
  static void Execute(AwardSet* awardSet, const std::vector<LobbyPaginationGridDataModel>* pages);
};

// Missing or transparent banner colours become the fallback; a colour without "#" gets one.
struct ValidateAndFixAwardsCmd {
  static constexpr const char* BannerMainColorFallback = "#BF3449";
  static constexpr const char* BannerHighlightColorFallback = "#BF3449";

  static void Execute(AwardSet* awardSet);
};

}  // namespace Kestrel
