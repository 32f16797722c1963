/*
 * Builds the list of award banners, one for each award set, and paints them. The list clears its
 * old banners over several frames, then makes each new one from a template, gives it the set's
 * colours, title and dates, and fills it with rows of page pictures; those past the last page
 * collected give way to a page number. Pictures come from the set's own names or, failing that,
 * from the current journey's pages. Colours pass from the banner to the colour controls below it,
 * which each use the main or the highlight colour.
 */
#include "meta/journey/awards/award_views.h"

#include "engine/ui/layout.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/data/journey.h"
#include "shared/palefern/utils.h"
#include "shared/services/logger.h"

namespace Kestrel {

// Looked up on first use and only while unset, so one assigned beforehand is kept.
void AwardColorCtrl::FindGraphics() {
  if (!Image) Image = GetNode().Get<Engine::Image>();
}

void AwardBgColorCtrl::SetColors(Color mainColor, Color /*highlightColor*/) {
  FindGraphics();
  if (Image) Image->color = mainColor;
}

void AwardOverlayColorCtrl::SetColors(Color /*mainColor*/, Color highlightColor) {
  FindGraphics();
  // The highlight's own alpha counts only when the override is off.
  if (Image) Image->color = highlightColor.WithAlpha(overrideAlphaWithDefault ? DefaultOverlayAlpha : highlightColor.a);
}

void AwardOutlineColorCtrl::FindGraphics() {
  AwardColorCtrl::FindGraphics();
  if (!_outline) _outline = GetNode().Get<Text>();
}

void AwardOutlineColorCtrl::SetColors(Color /*mainColor*/, Color highlightColor) {
  FindGraphics();
  if (_outline) _outline->outlineColor = highlightColor;
}

void AwardImageCtrl::CollectImages() {
  if (!_images.empty() || !mainImage) return;
  // Inactive ones count too, since the picture's node may be switched off. The result is kept, so
  // images added below it later are not found.
  _images = mainImage->FindAll<Engine::Image>(Search::IncludeInactive);
}

void AwardImageCtrl::SetAwardImages(const Sprite& sprite) {
  CollectImages();
  for (const Handle<Engine::Image>& image : _images)
    if (image) image->sprite = sprite;
  if (Engine::Image* own = GetNode().Get<Engine::Image>()) own->sprite = sprite;
}

void AwardImageCtrl::SetImageActive(bool active) {
  if (mainImage) mainImage->SetActive(active);
}

void AwardImageCtrl::ShowLocked(int page) {
  SetImageActive(false);
  // The page is counted from 1 here, while the loops that call this count from 0.
  if (lockedPage) lockedPage->SetTerm("Awards/Locked").SetParameter({"NUM", page}).GetNode().SetActive(true);
}

void AwardImageCtrl::DeconfigureImages() {
  CollectImages();
  for (const Handle<Engine::Image>& image : _images)
    if (image) image->sprite = {};
  SetImageActive(false);
}

void AwardVisualCtrl::FindColorCtrls() {
  if (_colorCtrls.empty()) _colorCtrls = GetNode().FindAll<AwardColorCtrl>(Search::IncludeInactive);
}

void AwardVisualCtrl::OnEnable() {
  Listen(this, ActiviationJourneyEvents::Get().PlayerStartedActivationJourney,
         &AwardVisualCtrl::PlayerStartedActivationJourney);
}

void AwardVisualCtrl::Init(const AwardSet& awardSet, bool showDate) {
  _showDate = showDate;
  FindColorCtrls();
  const Color main = Palefern::Utils::HtmlStringToColor(awardSet.bannerMainColor);
  const Color highlight = Palefern::Utils::HtmlStringToColor(awardSet.bannerHighlightColor);
  for (const Handle<AwardColorCtrl>& control : _colorCtrls)
    if (control) control->SetColors(main, highlight);
  if (awardSet.journeyTitle.empty()) {
    ZentrioLogger::LogError("awardSet.journeyTitle IsNullOrEmpty !!!!", LogContext::AwardVisualCtrl);
    if (journeyTitle) journeyTitle->text = "JourneyTitleNotSet!";
  } else if (journeyTitle) {
    journeyTitle->text = awardSet.journeyTitle;
  }
  ShowDates(DateTime{awardSet.journeyStart}, DateTime{awardSet.journeyEnd});
  if (journeyDate) journeyDate->GetNode().SetActive(showDate);
}

void AwardVisualCtrl::ShowDates(DateTime start, DateTime end) {
  // The third of May to the seventeenth of June 2024 reads 3 May 2024 - 17 June 2024.
  if (_showDate && journeyDate)
    journeyDate->text = fmt::format("{} - {}", start.Format("d MMMM yyyy"), end.Format("d MMMM yyyy"));
}

// The checks all come before the text is touched, so a failed one leaves the earlier dates
// standing.
void AwardVisualCtrl::PlayerStartedActivationJourney() {
  ZentrioLogger::Log("[PlayerStartedActivationJourney]", LogContext::AwardVisualCtrl);
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey)
    return ZentrioLogger::LogError("[JQ][AwardVisualCtrl][PlayerStartedActivationJourney] -> currentJourney == null");
  if (journey->JourneyType != JourneyTypes::Activation)
    return ZentrioLogger::LogError(
        "[JQ][AwardVisualCtrl][PlayerStartedActivationJourney] -> currentJourney.JourneyType != "
        "JourneyTypes.Activation");
  const auto start = ActivationJourneyState::GetStartTime(), end = ActivationJourneyState::GetEndTime();
  if (!start || !end)
    return ZentrioLogger::LogError(
        "[JQ][AwardVisualCtrl][PlayerStartedActivationJourney] -> startTime == null || endTime == null");
  ShowDates(*start, *end);
}

void AwardsCtrl::OnEnable() {
  AwardsEvents& events = AwardsEvents::Get();
  Listen(this, events.AwardsServiceReady, &AwardsCtrl::Generate);
  Listen(this, events.CurrentAwardsSetChanged, &AwardsCtrl::Generate);
}

void AwardsCtrl::OnStart() {
  if (generateOnStart) Generate();
}

Routine AwardsCtrl::BuildList() {
  // The flag spans all the waits below; a request that comes in the meantime is dropped, not
  // queued.
  if (_isGenerating) co_return;
  _isGenerating = true;
  const std::vector<AwardSetPtr>* sets = AwardsState::GetAwardSets();
  // With no sets the banners already shown stay, and the flag has to be released before leaving.
  if (!sets || sets->empty()) {
    _isGenerating = false;
    co_return;
  }
  co_await ClearList();
  co_await NextFrame();
  // Read again, since the sets may have changed while the old banners went, and copied, since building wakes views.
  if ((sets = AwardsState::GetAwardSets()))
    for (const AwardSetPtr& set : std::vector<AwardSetPtr>(*sets))
      if (set) BuildAwardForSet(*set);
  Layout::UpdateAll();
  co_await NextFrame();
  _isGenerating = false;
}

Routine AwardsCtrl::ClearList() {
  co_await NextFrame();
  while (awardsListContainer && awardsListContainer->ChildCount() > 0) {
    awardsListContainer->Child(0).Destroy();
    // One banner goes per frame, and the wait lets it leave the container before the children are
    // counted again.
    co_await NextFrame();
  }
}

void AwardsCtrl::BuildAwardForSet(const AwardSet& awardSet) {
  if (!BuildFromAwardNames(awardSet)) BuildFromCurrentJourneyPages(awardSet);
}

AwardImageCtrl* AwardsCtrl::AddImage(Node& banner, Node*& row, int index) {
  // With three images a row, indexes 0, 3 and 6 start rows; with a limit of 0 or less all images
  // share the first. The caller keeps the row between calls and starts it at null.
  const bool rowDue = maxImagesPerRow > 0 ? index % maxImagesPerRow == 0 : index == 0;
  if ((rowDue || !row) && awardRowTemplate) row = &Instantiate(banner, awardRowTemplate);
  if (!row || !awardImageCtrlTemplate) return nullptr;
  return &Instantiate<AwardImageCtrl>(*row, awardImageCtrlTemplate);
}

AwardVisualCtrl* AwardsCtrl::NewBanner(const AwardSet& awardSet) {
  if (!awardsListContainer || !awardVisualControlTemplate) return nullptr;
  try {
    auto& banner = Instantiate<AwardVisualCtrl>(*awardsListContainer, awardVisualControlTemplate);
    banner.Init(awardSet, showDateInAwardBanners);
    return &banner;
  } catch (const std::logic_error& error) {
    // A logic error costs only this attempt: it is logged, and the null returned lets the list go
    // on.
    ZentrioLogger::LogError(fmt::format("[BuildAwardForSet] -> {}", error.what()), LogContext::AwardVisualCtrl);
    return nullptr;
  }
}

bool AwardsCtrl::BuildFromAwardNames(const AwardSet& awardSet) {
  if (awardSet.awardNames.empty() || awardSet.assetBundleRewards.empty()) return false;
  AwardVisualCtrl* banner = NewBanner(awardSet);
  if (!banner) return false;
  Node* row = nullptr;
  for (int i = 0; i < std::ssize(awardSet.awardNames); ++i) {
    // Added before the picture is looked up, so a page without one still takes its place in the
    // row.
    AwardImageCtrl* image = AddImage(banner->GetNode(), row, i);
    const Sprite sprite = AssetBundleState::GetSpriteByName(awardSet.assetBundleRewards, awardSet.awardNames[i]);
    if (!image || !sprite) continue;
    image->SetAwardImages(sprite);
    // With 1 as the last collected index of four pages, the first two keep their pictures and the
    // others show 3 and 4; -1 locks each page that gets here.
    if (i > awardSet.lastCollectedIndex) image->ShowLocked(i + 1);
  }
  // True even when no picture was found, since the fallback would add a second banner for the set.
  return true;
}

// Always from the current journey's pages, even for the set of an earlier journey.
void AwardsCtrl::BuildFromCurrentJourneyPages(const AwardSet& awardSet) {
  // Made before the checks, so a set still gets its titled banner when there are no pages to read.
  AwardVisualCtrl* banner = NewBanner(awardSet);
  if (!banner) return;
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  const auto record = JourneyState::GetGameServerJourneyDataModel();
  if (!journey || !record || record->lobbyPaginationGridData.empty() || journey->AssetBundleRewards.empty()) return;
  Node* row = nullptr;
  for (int i = 0; i < std::ssize(record->lobbyPaginationGridData); ++i) {
    AwardImageCtrl* image = AddImage(banner->GetNode(), row, i);
    const std::string& name = record->lobbyPaginationGridData[i].awardImageName;
    const Sprite sprite = AssetBundleState::GetSpriteByName(journey->AssetBundleRewards, name);
    if (!sprite)
      ZentrioLogger::LogError("[BuildAwardForSet] -> awardSprite is null for " + name + " in " +
                              journey->AssetBundleRewards);
    if (!image) continue;
    // A missing sprite does not skip the page here, so its number is still shown when it is
    // locked.
    if (sprite) image->SetAwardImages(sprite);
    if (i > awardSet.lastCollectedIndex) image->ShowLocked(i + 1);
  }
}

}  // namespace Kestrel
