/*
 * Makes the lasting record of the current journey's awards. The pagination gives the page sizes,
 * the journey's own data or the server's record gives the colours and pictures, and the server's
 * journey gives the title, bundles and ids. When a server record exists, its pages then replace
 * the names and sizes, provided one of them has a picture, and the banner colours are checked
 * last. The journey has to be current throughout, since much of this is read from shared state.
 */
#include "meta/journey/awards/award_set.h"

#include "engine/ui/terms.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "platform/device.h"
#include "shared/palefern/utils.h"
#include "shared/services/logger.h"

namespace Kestrel {

void AwardSet::Members(JsonMembers& m) {
  JSON_FIELDS(m, journeyTitle, journeyStart, journeyEnd, bannerMainColor, bannerHighlightColor, bannerTextColor,
              bannerTextUnderlayColor, assetBundleMain, assetBundleRewards, lastCollectedIndex,
              gameServerJourneyVariantId, gameServerJourneyPriority, gameServerJourneyType, totalAwards, awardNames,
              pages, appVersion);
}

void AwardsDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, version, awardSets); }

AwardSetPtr CreateNewAwardSetCmd::Execute(JourneyDataModel& journeyData) {
  const auto record = JourneyState::GetGameServerJourneyDataModel();
  // Only journeys from before the server sent pages bring their award pictures and colours themselves.
  AwardImagesData* images =
      !record && !journeyData.awardImagesData.awardImages.empty() ? &journeyData.awardImagesData : nullptr;
  // With a server record that has no colours, these stay at their defaults and are what the set
  // gets.
  JourneyBannerColors colors;
  if (!record && journeyData.journeyBannerColors) colors = *journeyData.journeyBannerColors;

  JourneyPaginationState::SetCurrentJourneyPagination();
  const auto pagination = JourneyPaginationState::CurrentJourneyPagination();
  if (!pagination) return nullptr;
  auto set = std::make_shared<AwardSet>();
  for (const auto& page : *pagination) set->pages.push_back(page.levelCount);

  if (images) {
    // The last image of each page, numbered by the level that collects it.
    auto& old = images->awardImages;
    // Counts back from the end of the images. With five images and pages of 10, 10 and 5 levels,
    // the last three are kept and numbered 10, 20 and 25.
    const std::size_t count = std::min(old.size(), pagination->size());
    std::vector<AwardImage> renumbered(old.end() - count, old.end());
    int levels = 0;
    for (std::size_t i = 0; i < count; ++i)
      renumbered[i].levelNumber =
          pagination->size() == 1 ? (*pagination)[0].levelCount : (levels += (*pagination)[i].levelCount);
    // Writes into the caller's journey data, not a copy. A second run gives the same images and
    // numbers as long as the pages are the same.
    old = std::move(renumbered);
    // Sprites here carry no name, so an award picture of such a journey is known by its page alone.
    set->awardNames.assign(old.size(), "");
    set->totalAwards = static_cast<int>(old.size());
  } else {
    // Raised to the page count further down if the server's pages bring an award.
    set->totalAwards = -1;
  }

  set->journeyStart = GetCurrentStartDateQry::Execute().value_or(DateTime()).ticks;
  set->journeyEnd = GetCurrentEndDateQry::Execute().value_or(DateTime()).ticks;
  if (const auto journey = JourneyGameServerState::GetCurrentJourney()) {
    set->gameServerJourneyVariantId = journey->ID;
    set->gameServerJourneyType = static_cast<int>(journey->JourneyType);
    set->gameServerJourneyPriority = journey->Priority;
    set->assetBundleMain = journey->AssetBundleMain;
    set->assetBundleRewards = journey->AssetBundleRewards;
    if (!journey->TitleTranslationKey.empty()) set->journeyTitle = Term(journey->TitleTranslationKey);
  }
  if (record && record->journeyBannerColors) {
    set->bannerMainColor = record->journeyBannerColors->mainColor;
    set->bannerHighlightColor = record->journeyBannerColors->highlightColor;
  } else {
    set->bannerMainColor = Palefern::Utils::ColorToHtmlString(colors.main);
    set->bannerHighlightColor = Palefern::Utils::ColorToHtmlString(colors.highlight);
  }
  set->appVersion = Platform::Device::Get().appVersion;
  if (record) SetAwardSetDataFromPaginationDataCmd::Execute(set.get(), &record->lobbyPaginationGridData);
  ValidateAndFixAwardsCmd::Execute(set.get());
  return set;
}

void SetAwardSetDataFromPaginationDataCmd::Execute(AwardSet* awardSet,
                                                   const std::vector<LobbyPaginationGridDataModel>* pages) {
  if (!awardSet || !pages || pages->empty()) return;
  // Both lists keep one entry per page, so an index is the page's whether or not it has an award.
  // Pages of 10, 8 and 12 levels with no picture on the second give the counts 10, 0 and 12.
  std::vector<std::string> names(pages->size());
  std::vector<int> counts(pages->size());
  int awards = 0;
  for (std::size_t i = 0; i < pages->size(); ++i) {
    const auto& page = (*pages)[i];
    if (page.awardImageName.empty()) continue;
    names[i] = Trim(page.awardImageName);
    counts[i] = page.levelCount;
    ++awards;
  }
  ZentrioLogger::Log(
      fmt::format("[SetAwardSetDataFromPaginationDataCmd] -> lastCollectedIndex: {}, awardNames: {}, pages: {}, ",
                  awardSet->lastCollectedIndex, awardSet->awardNames.size(), awardSet->pages.size()));
  // Without a picture on any page the set keeps the page sizes it came with.
  if (awards == 0) return;
  awardSet->awardNames = std::move(names);
  awardSet->pages = std::move(counts);
  // Counts pages, not pictures: from -1, three pages with two pictures give 3.
  awardSet->totalAwards = std::max(awardSet->totalAwards, static_cast<int>(pages->size()));
}

void ValidateAndFixAwardsCmd::Execute(AwardSet* awardSet) {
  if (!awardSet) return;
  const auto fix = [](std::string& color, const char* fallback) {
    // The order matters: a missing colour is filled first, and the hash sign goes on before the
    // comparison, so that 00000000 is caught as well.
    if (color.empty()) color = fallback;
    if (!color.starts_with('#')) color.insert(0, "#");
    if (color == "#00000000") color = fallback;
  };
  fix(awardSet->bannerMainColor, BannerMainColorFallback);
  fix(awardSet->bannerHighlightColor, BannerHighlightColorFallback);
}

}  // namespace Kestrel
