/*
 * Plays a lobby page's award from the medallion's appearance to the reaction of its dot. The
 * page-reveal event starts a routine that scales the medallion up, then sends it off and shrinks
 * it at the same time. Landing raises the shared lobby events, and these are the sole link to the
 * dot's component, which compares the page's index with its own. Where the medallion, the arc or
 * the dot is missing, the same events are raised without a flight, so listeners are not left
 * waiting.
 */
#include "meta/lobby/animations/award_reveals.h"

#include "engine/ui/particles.h"
#include "gameplay/presentation/goal_movers.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_list_ctrl.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/palefern/math_utils.h"

namespace Kestrel {
namespace {

// The page's place in its journey; none for a cell without a record, such as the offline page's.
std::optional<int> JourneyPageIndexOf(const LobbyPageHandle& page) {
  if (!page || !page->GetData()) return std::nullopt;
  return page->GetData()->journeyPageIndex;
}

// The dot of the page among those of its primary viewed journey; null past the dots, or without them.
Node* DotOf(const LobbyPageHandle& page) {
  const std::optional<int> index = JourneyPageIndexOf(page);
  if (!index) return nullptr;
  const auto& viewed = page->GetData()->primaryViewedJourneyCtrl;
  if (!viewed || !viewed->paginationIndicatorCtrl) return nullptr;
  const auto& dots = viewed->paginationIndicatorCtrl->JourneyPaginationItemCtrls();
  // With five dots the valid indexes are 0 to 4; a page at index 5 gets null, and Fly then lands
  // at once.
  if (*index < 0 || *index >= std::ssize(dots) || !dots[*index]) return nullptr;
  return &dots[*index]->GetNode();
}

// What the lobby waits for before it goes on.
void RaiseProgressionEvents(const LobbyPageHandle& page) {
  LobbyJourneyEvents& events = LobbyJourneyEvents::Get();
  events.LobbyAwardLanded.Raise(page);
  events.OnAwardRevealSequenceCompleted.Raise();
  events.LobbyGridRevealComplete.Raise(page);
}

}  // namespace

void NewLobbyAwardRevealCtrl::OnEnable() {
  Listen(this, LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete, &NewLobbyAwardRevealCtrl::OnPageRevealed);
  // Hiding this component's own node would stop it hearing the reveal it waits for, and the lobby with it.
  SetMedallionActive(false);
}

void NewLobbyAwardRevealCtrl::SetMedallionActive(bool active) {
  if (awardImageCtrl) awardImageCtrl->GetNode().SetActive(active);
}

// Prefers the sprite of the last collected award. Without one it looks up the first grid entry's
// image in the current journey's reward bundle; if that fails too, the empty sprite is still
// passed on.
void NewLobbyAwardRevealCtrl::SetAwardImage() {
  if (!awardImageCtrl) return;
  Sprite sprite = AwardsState::GetLastCollectedSpriteForCurrentAwardSet();
  if (!sprite) {
    const auto journey = JourneyGameServerState::GetCurrentJourney();
    const auto record = JourneyState::GetGameServerJourneyDataModel();
    if (journey && record && !record->lobbyPaginationGridData.empty())
      sprite = AssetBundleState::GetSpriteByName(journey->AssetBundleRewards,
                                                 record->lobbyPaginationGridData.front().awardImageName);
  }
  awardImageCtrl->SetAwardImages(sprite);
}

void NewLobbyAwardRevealCtrl::OnPageRevealed(LobbyPageHandle page) {
  if (!awardImageCtrl) return RaiseProgressionEvents(page);
  SetMedallionActive(true);
  RevealAward(std::move(page));
}

// The page is taken by value because the routine outlives the call that started it. With the
// default timings the pop-out ends at 0.2 s, flight and shrinking start at 0.4 s, the silhouette
// fades from 0.7 to 0.95 s, and the shrinking ends at 1.2 s.
Routine NewLobbyAwardRevealCtrl::RevealAward(LobbyPageHandle page) {
  LobbyJourneyEvents::Get().AwardPending.Raise();
  Node& rect = GetUiRect();
  rect.scale = Vec2(0);
  co_await Tweens::Scale(rect, targetScale, scaleDuration).SetEase(scaleEase);
  onAwardRevealed.Raise();
  // Not awaited, so its delay runs alongside the wait before the flight instead of adding to it.
  if (fadeSilhouette && awardSilhouetteImage)
    Tweens::Fade(*awardSilhouetteImage, 0, silhouetteFadeDuration).SetDelay(silhouetteFadeDelay);
  co_await Seconds(moveToHudDelay);
  if (trailEffect) trailEffect->Play();
  Fly(page);
  Tweens::Scale(rect, scaleToHudTarget, scaleToHudDuration).SetEase(scaleToHudEase);
}

void NewLobbyAwardRevealCtrl::Fly(const LobbyPageHandle& page) {
  Node* dot = DotOf(page);
  if (!dot || !collectAwardArcCtrl) return Land(page);
  // The target is worked out relative to this rect's parent, to match the start position given to
  // the arc.
  const Vec2 to = Palefern::VectorUtils::GetRelativePosition(dot, GetUiRect().Parent());
  // The callback holds its own copies of the page and of a handle: if the component is destroyed
  // in flight, it neither lands nor raises the events.
  collectAwardArcCtrl->Execute(GetUiRect().position, to, [this, handle = Handle(this), page] {
    if (handle) Land(page);
  });
}

void NewLobbyAwardRevealCtrl::Land(const LobbyPageHandle& page) {
  RaiseProgressionEvents(page);
  SetMedallionActive(false);
}

void NewLobbyAwardLandedCtrl::OnEnable() {
  Listen(this, LobbyJourneyEvents::Get().LobbyAwardLanded, &NewLobbyAwardLandedCtrl::OnAwardLanded);
}

void NewLobbyAwardLandedCtrl::OnAwardLanded(const LobbyPageHandle& page) {
  // A page without a record gives an empty optional, which equals no index, so no dot reacts. The
  // landing effect is required as well: without it the flash and the pop are skipped too.
  if (JourneyPageIndexOf(page) != _pageIndex || !awardLandedEffect) return;
  awardLandedEffect->Play();
  if (awardFlashEffectSilhouetteImage) {
    awardFlashEffectSilhouetteImage->color.a = 1;
    Tweens::Fade(*awardFlashEffectSilhouetteImage, 0, flashFadeDuration).SetEase(flashEase);
  }
  Node& rect = GetUiRect();
  // The second loop returns to the size the tween began at, so it must begin at full size. With
  // the defaults the dot goes from 1 to 1.3 and back in 0.6 s.
  rect.scale = Vec2(1);
  Tweens::Scale(rect, targetScale, scaleDuration).SetEase(scaleEase).SetLoops(2, LoopType::Yoyo);
}

// The tweens are killed before the values are reset; one still running would overwrite them on its
// next step.
void NewLobbyAwardLandedCtrl::Deconfigure() {
  Tweens::Kill(GetUiRect());
  GetUiRect().scale = Vec2(1);
  if (awardFlashEffectSilhouetteImage) {
    Tweens::Kill(*awardFlashEffectSilhouetteImage);
    awardFlashEffectSilhouetteImage->color.a = 0;
  }
}

}  // namespace Kestrel
