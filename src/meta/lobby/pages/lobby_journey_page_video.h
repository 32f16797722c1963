// A finished page's videos over its picture: the reveal once, just after the page is revealed, then an idle loop. They
// come in the journey's video bundle, named after the page's picture. The lobby's video settings decide whether any
// plays; as the game ships they are off, and then the surface only fades out and hides.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "engine/media/video_player.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "shared/data/presentation.h"

namespace Kestrel {

class LobbyJourneyPageVideoCtrl : public Component {
 public:
  Handle<Image> videoTargetImg;  // Its node is hidden while no video shows.
  float fadeTime = 0.15f;
  Handle<Group> videoCanvasGroup;
  Handle<VideoPlayer> videoPlayer;  // Beside the surface.
  LobbyJourneyVideoConfig settings = LobbyJourneyVideoConfig::Default();

  void Configure(LobbyPagePtr pageData) { _pageData = std::move(pageData); }
  // previousJourney: a page of an earlier journey; previousPage: a page of this journey shown as revealed; currentPage:
  // this journey's page that is finished but not yet revealed.
  void PrepareToShow(bool prepareOnly, bool previousJourney, bool previousPage, bool currentPage);
  void PlayVideo(bool isFirstReveal);
  void ClearData();
  // While the reveal video plays to its end: the list waits for it before it scrolls on.
  bool Revealing() const { return revealing_; }
  const std::shared_ptr<const VideoClip>& CurrentClip() const { return currentClip; }

 private:
  void OnDestroy() override { ClearData(); }
  void PrepareVideo(bool prepareOnly);
  std::shared_ptr<const VideoClip> GetVideo() const;
  void SetVideo(std::shared_ptr<const VideoClip> clip, bool playAfterPrepare);
  void OnRevealFinished();
  void FadeVideo(bool fadeIn);
  void ClearVideo();
  void HideSurface();

  LobbyPagePtr _pageData;
  std::shared_ptr<const VideoClip> currentClip;
  bool _isReveal = false, revealing_ = false;
};

// Around a finished page's grid once the page is revealed.
class RecyclingLobbyJourneyGridPageCompletedEffectsCtrl : public Component {
 public:
  Handle<Node> gridEffects;
  Handle<LobbyJourneyPageCtrl> pageCtrl;

  void SetRevealedEffectsActive(bool active);
  // For a scene to wire to its controls or view events; no scene of this game does.
  void AlreadyRevealed() { SetRevealedEffectsActive(true); }

 private:
  void OnEnable() override;
};

}  // namespace Kestrel
