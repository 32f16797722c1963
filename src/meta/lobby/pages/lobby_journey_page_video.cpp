#include "meta/lobby/pages/lobby_journey_page_video.h"

#include "app/services/logger.h"
#include "engine/anim/tween.h"
#include "meta/journey/core/journey_services.h"
#include "meta/lobby/list/lobby_states.h"

namespace Kestrel {

// TODO(video): the render texture that the player draws into, of 960 × 960 with a 16-bit depth buffer, is made with
// the player and shown in videoTargetImg.

void LobbyJourneyPageVideoCtrl::PrepareToShow(bool prepareOnly, bool previousJourney, bool previousPage,
                                              bool currentPage) {
  FadeVideo(false);
  if (!previousJourney && !previousPage && !currentPage) return;
  if (!settings.enabled || (!settings.revealVideosEnabled && !settings.idleVideosEnabled)) return;
  if (previousJourney ? !settings.replayPreviousJourneyVideos : previousPage && !settings.replayCurrentJourneyVideos)
    return;
  if (!_pageData || !_pageData->associatedJourney) return;
  _isReveal = settings.revealVideosEnabled;
  PrepareVideo(prepareOnly);
}

void LobbyJourneyPageVideoCtrl::PrepareVideo([[maybe_unused]] bool prepareOnly) {
  if (!settings.enabled || !_pageData || !_pageData->paginationDataModels || !_pageData->associatedJourney) return;
  const PlayerSagaJourney& journey = *_pageData->associatedJourney;
  if (journey.assetBundleVideo.empty()) {
    HideSurface();
    ZentrioLogger::Log(fmt::format("There is no video asset bundle for journeyID: {0}", journey.journeyId));
    return;
  }
  // TODO(video): unless prepareOnly, the clip plays as soon as the player has prepared it.
  SetVideo(GetVideo());
}

std::shared_ptr<const VideoClip> LobbyJourneyPageVideoCtrl::GetVideo() const {
  const LobbyPaginationGridDataModel* page = _pageData ? _pageData->paginationDataModel() : nullptr;
  if (!page || !_pageData->associatedJourney) return nullptr;
  const std::string name = _isReveal ? GetVideoNameFromPageNameQry::GetVideoRevealName(page->journeyImageName)
                                     : GetVideoNameFromPageNameQry::GetVideoIdleName(page->journeyImageName);
  const std::string& bundle = _pageData->associatedJourney->assetBundleVideo;
  auto clip = GetVideoFromNameQry::Execute(bundle, name);
  if (!clip) ZentrioLogger::Log("No video found in bundle " + bundle + " for name " + name);
  return clip;
}

void LobbyJourneyPageVideoCtrl::SetVideo(std::shared_ptr<const VideoClip> clip) {
  if (!clip) {
    if (currentClip)
      FadeVideo(false);
    else
      HideSurface();
    return;
  }
  currentClip = std::move(clip);
  // TODO(video): the player takes the clip, looping it unless it is the reveal, and prepares it; `revealing_` holds
  // _isReveal from then until the reveal's last frame, which hands on to the idle clip when idle videos are on and
  // fades the surface out otherwise.
}

void LobbyJourneyPageVideoCtrl::PlayVideo(bool isFirstReveal) {
  if (isFirstReveal && (!settings.enabled || !settings.revealVideosEnabled)) return;
  if (!currentClip) return;
  // TODO(video): the player plays the clip from its second frame, the surface shows at alpha 0 and fades in.
}

void LobbyJourneyPageVideoCtrl::FadeVideo(bool fadeIn) {
  if (!videoCanvasGroup || !videoCanvasGroup->IsActiveAndEnabled() || !videoTargetImg) return;
  Tweens::Kill(*videoCanvasGroup);
  Tween fade = Tweens::Fade(*videoCanvasGroup, fadeIn ? 1.f : 0.f, fadeTime);
  if (!fadeIn) fade.OnComplete(*this, [this] { HideSurface(); });
}

void LobbyJourneyPageVideoCtrl::HideSurface() {
  if (videoTargetImg) videoTargetImg->GetNode().SetActive(false);
}

void LobbyJourneyPageVideoCtrl::ClearVideo() {
  FadeVideo(false);
  // TODO(video): the player stops and lets go of its clip.
  currentClip.reset();
  revealing_ = _isReveal = false;
}

void LobbyJourneyPageVideoCtrl::ClearData() {
  HideSurface();
  ClearVideo();
}

void RecyclingLobbyJourneyGridPageCompletedEffectsCtrl::OnEnable() {
  Listen(this, LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete, [this](const LobbyPageHandle& page) {
    if (page && page == pageCtrl) SetRevealedEffectsActive(true);
  });
}

void RecyclingLobbyJourneyGridPageCompletedEffectsCtrl::SetRevealedEffectsActive(bool active) {
  if (gridEffects) gridEffects->SetActive(active);
}

}  // namespace Kestrel
