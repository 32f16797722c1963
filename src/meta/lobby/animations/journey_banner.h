// The banner over the lobby's pages: the viewed journey's title in its colours. When a new journey starts the banner
// makes its entrance (it unfurls, the title pops in, the page dots appear one after another and the title glows once),
// and it slides out before a journey change. All timings are the screen's.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"
#include "shared/palefern/tweenable_ctrls.h"

namespace Kestrel {

struct AwardSet;

// One on each page dot, which the entrance grows.
class JourneyPaginationItemAnimationCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Handle<Group> canvasGroup;

  void SetCanvasGroupActive(bool active) {
    if (canvasGroup) canvasGroup->alpha = active ? 1 : 0;
  }
  void SetScale(float x, float y, float /*z*/) { GetNode().scale = {x, y}; }
};

class RecyclingLobbyJourneyRevealAnimationCtrl : public Component {
 public:
  Handle<Node> bannerMovementRoot, bannerImage;
  float startingBannerWidth = 0, unfurlDelay = 0, unfurlDuration = 0;
  Ease unfurlEase = Ease::Linear;
  Handle<Node> bannerText;
  Handle<Palefern::TweenableUiRectScaleCtrl> textScaleInCtrl;
  float bannerTextDuration = 0;
  Handle<Node> paginationContainer;
  float pageIndicatorDuration = 0;
  Ease pageIndicatorEase = Ease::Linear;
  float delayBetweenPageIndicators = 0, glowDelay = 0;
  Handle<Text> normalText, glowText;
  float glowDuration = 0;
  Ease glowEase = Ease::Linear;
  Handle<Palefern::TweenableUiRectCtrl> bannerOut, paginationIndicatorsOut;

  // Ends by raising LobbyJourneyRevealBannerInComplete. Another call meanwhile runs beside this one.
  void TransitionIn();
  void TransitionOut();
  static void Show(const Handle<Node>& target);
  static void Hide(const Handle<Node>& target);
  static void ResetPosition(const Handle<Node>& target);
  static void ResetPositionAndHide(const Handle<Node>& target);
  int PageIndicatorCount() const { return _pageIndicatorCount; }

 private:
  void OnStart() override;
  Routine DoTransitionIn();
  Task<> DoBannerAnimation();
  Task<> DoTextPopIn();
  Task<> DoPageIndicators();
  Task<> DoTextHighlight();
  void SetGlowAlpha(float alpha);

  float _unfurledBannerWidth = 0;
  std::vector<Handle<JourneyPaginationItemAnimationCtrl>> _paginationAnimCtrls;
  int _pageIndicatorCount = 0;
};

// The banner's colours from the journey's award set.
class RecyclingLobbyJourneyBannerColorCtrl : public Component {
 public:
  Handle<Image> bannerImage, bannerHighlightImage;
  // Journeys' highlight colours tend to be bright, so the highlight keeps the opacity that the screen gave it.
  bool keepExistingHighlightImageAlpha = true;

  void SetJourneyId(int journeyId);
  void RefreshBannerColour();
  static Color GetMainColor(const AwardSet& set);
  Color GetHighlightColor(const AwardSet& set) const;
  static void SetImageColor(const Handle<Image>& image, Color colour) {
    if (image) image->color = colour;
  }

 private:
  void OnEnable() override;
  void SetBannerColors(const AwardSet& set);

  int _journeyId = -1;
  std::shared_ptr<const AwardSet> _awardSet;
};

class RecyclingLobbyJourneyBannerTextCtrl : public Component {
 public:
  Handle<Text> journeyTitleLocalize;

  // An unknown title leaves the one before.
  void SetBannerText(int journeyId);
  void SetJourneyId(int journeyId) { SetBannerText(journeyId); }
};

class RecyclingLobbyJourneyBannerCtrl : public Component {
 public:
  Handle<Node> bannerParent;
  Handle<RecyclingLobbyJourneyBannerColorCtrl> _bannerColorCtrl;
  Handle<RecyclingLobbyJourneyBannerTextCtrl> _bannerTextCtrl;

  void SetJourneyId(int journeyId);
  void SetContainerVisibility(bool visible) {
    if (bannerParent) bannerParent->SetActive(visible);
  }
  void Hide() { SetContainerVisibility(false); }
};

}  // namespace Kestrel
