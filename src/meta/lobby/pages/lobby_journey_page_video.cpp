/*
 * Finds, prepares and plays a finished page's clip on a surface over its picture. PrepareToShow
 * filters by the settings, PrepareVideo looks the clip up by name, and SetVideo hands it to the
 * player; PlayVideo starts it and fades the surface in. When a reveal clip ends, OnRevealFinished
 * swaps in the idle loop or fades out. `_isReveal` picks between the two clips, so it must be set
 * before GetVideo runs. A second, small component turns on the effects around a grid after its
 * page's reveal.
 */
#include "meta/lobby/pages/lobby_journey_page_video.h"

#include "engine/anim/tween.h"
#include "meta/journey/core/journey_services.h"
#include "meta/lobby/list/lobby_states.h"
#include "shared/services/logger.h"

namespace Kestrel {

void LobbyJourneyPageVideoCtrl::PrepareToShow(bool prepareOnly, bool previousJourney, bool previousPage,
                                              bool currentPage) {
  FadeVideo(false);
  if (!previousJourney && !previousPage && !currentPage) return;
  if (!settings.enabled || (!settings.revealVideosEnabled && !settings.idleVideosEnabled)) return;
  // A page of an earlier journey answers to its own replay setting, a revealed page of this
  // journey to the other; a page awaiting its reveal passes both.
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
  SetVideo(GetVideo(), !prepareOnly);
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

void LobbyJourneyPageVideoCtrl::SetVideo(std::shared_ptr<const VideoClip> clip, bool playAfterPrepare) {
  if (!clip) {
    if (currentClip)
      FadeVideo(false);
    else
      HideSurface();
    return;
  }
  currentClip = std::move(clip);
  // Revealing() turns true here, before playback starts, and falls back in OnRevealFinished or
  // ClearVideo.
  revealing_ = _isReveal;
  if (!videoPlayer) return;
  // Setting a reveal clip twice would otherwise leave two handlers, and OnRevealFinished would run
  // twice at one end.
  videoPlayer->loopPointReached.Unsubscribe(*this);
  videoPlayer->url.clear();
  videoPlayer->clip = currentClip;
  videoPlayer->isLooping = !_isReveal;
  if (_isReveal) videoPlayer->loopPointReached.Subscribe(*this, [this] { OnRevealFinished(); });
  videoPlayer->Prepare();
  if (!videoPlayer->IsPrepared()) return;
  // The player draws into a texture of the clip's own size, which the surface fits to itself.
  if (videoTargetImg) videoTargetImg->sprite = Sprite::Of(videoPlayer->texture);
  if (playAfterPrepare) PlayVideo(false);
}

void LobbyJourneyPageVideoCtrl::OnRevealFinished() {
  if (videoPlayer) videoPlayer->loopPointReached.Unsubscribe(*this);
  // Cleared before GetVideo, so that it asks for the idle name.
  _isReveal = revealing_ = false;
  if (!settings.idleVideosEnabled) return FadeVideo(false);
  if (auto idle = GetVideo()) {
    ClearVideo();
    SetVideo(std::move(idle), true);
  } else {
    FadeVideo(false);
  }
}

void LobbyJourneyPageVideoCtrl::PlayVideo(bool isFirstReveal) {
  if (isFirstReveal && (!settings.enabled || !settings.revealVideosEnabled)) return;
  if (!currentClip || !videoPlayer) return;
  if (videoTargetImg && !videoTargetImg->GetNode().IsActiveSelf()) {
    // Starts from transparent so that the clip fades in; the node goes active first because
    // FadeVideo ignores an inactive group.
    if (videoCanvasGroup) videoCanvasGroup->alpha = 0;
    videoTargetImg->GetNode().SetActive(true);
  }
  videoPlayer->SetFrame(1);
  videoPlayer->Play();
  FadeVideo(true);
}

void LobbyJourneyPageVideoCtrl::FadeVideo(bool fadeIn) {
  if (!videoCanvasGroup || !videoCanvasGroup->IsActiveAndEnabled() || !videoTargetImg) return;
  // A fade-out still running would keep pulling alpha to 0 and then hide the surface under the new
  // clip.
  Tweens::Kill(*videoCanvasGroup);
  Tween fade = Tweens::Fade(*videoCanvasGroup, fadeIn ? 1.f : 0.f, fadeTime);
  if (!fadeIn) fade.OnComplete(*this, [this] { HideSurface(); });
}

void LobbyJourneyPageVideoCtrl::HideSurface() {
  if (videoTargetImg) videoTargetImg->GetNode().SetActive(false);
}

void LobbyJourneyPageVideoCtrl::ClearVideo() {
  FadeVideo(false);
  if (videoPlayer) {
    videoPlayer->loopPointReached.Unsubscribe(*this);
    videoPlayer->Stop();
    videoPlayer->clip.reset();
  }
  currentClip.reset();
  revealing_ = _isReveal = false;
}

// Hides at once; waiting for the fade would leave the old clip over the emptied page.
void LobbyJourneyPageVideoCtrl::ClearData() {
  HideSurface();
  ClearVideo();
}

void RecyclingLobbyJourneyGridPageCompletedEffectsCtrl::OnEnable() {
  // Completions of other pages arrive on this shared event too, so only that of pageCtrl counts.
  Listen(this, LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete, [this](const LobbyPageHandle& page) {
    if (page && page == pageCtrl) SetRevealedEffectsActive(true);
  });
}

void RecyclingLobbyJourneyGridPageCompletedEffectsCtrl::SetRevealedEffectsActive(bool active) {
  if (gridEffects) gridEffects->SetActive(active);
}

}  // namespace Kestrel
