/*
 * Animates the banner that announces a journey and dresses it with that journey's colours and
 * title. The entrance first puts the parts back to their hidden start, then runs four steps one
 * after another: the banner unfurls, the text pops in, the page dots appear and the title glows.
 * An event marks its end. Separately, a journey id is passed to the colour and text components,
 * and the colour component keeps it so that it can look up the award set again when award data
 * arrives or changes.
 */
#include "meta/lobby/animations/journey_banner.h"

#include "gameplay/core/sound_cues.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/palefern/utils.h"

namespace Kestrel {

// Records the full width before any entrance narrows the image; read later, it could be the
// narrowed width, and the banner would no longer unfurl fully.
void RecyclingLobbyJourneyRevealAnimationCtrl::OnStart() {
  if (bannerImage) _unfurledBannerWidth = bannerImage->size.x;
  SetGlowAlpha(0);
}

void RecyclingLobbyJourneyRevealAnimationCtrl::SetGlowAlpha(float alpha) {
  if (glowText) glowText->color.a = alpha;
}

void RecyclingLobbyJourneyRevealAnimationCtrl::Show(const Handle<Node>& target) {
  if (target) target->SetActive(true);
}

void RecyclingLobbyJourneyRevealAnimationCtrl::Hide(const Handle<Node>& target) {
  if (target) target->SetActive(false);
}

void RecyclingLobbyJourneyRevealAnimationCtrl::ResetPosition(const Handle<Node>& target) {
  if (target) target->position = {};
}

void RecyclingLobbyJourneyRevealAnimationCtrl::ResetPositionAndHide(const Handle<Node>& target) {
  ResetPosition(target);
  Hide(target);
}

// Both movers leave by their "In" tween. Neither is awaited, and no event tells when they are
// done.
void RecyclingLobbyJourneyRevealAnimationCtrl::TransitionOut() {
  if (bannerOut) bannerOut->TweenAnchoredPositionIn();
  if (paginationIndicatorsOut) paginationIndicatorsOut->TweenAnchoredPositionIn();
}

// The dots are gathered afresh each time, so just those active now take part. The pagination
// container is moved back but not hidden: its dots are made invisible through their canvas groups,
// which leaves their nodes active for the tweens.
void RecyclingLobbyJourneyRevealAnimationCtrl::TransitionIn() {
  _paginationAnimCtrls.clear();
  if (paginationContainer)
    for (const Handle<JourneyPaginationItemAnimationCtrl>& dot :
         paginationContainer->FindAll<JourneyPaginationItemAnimationCtrl>())
      if (dot->IsActiveAndEnabled()) _paginationAnimCtrls.push_back(dot);
  ResetPositionAndHide(bannerMovementRoot);
  ResetPositionAndHide(bannerText);
  ResetPosition(paginationContainer);
  for (const auto& dot : _paginationAnimCtrls) dot->SetCanvasGroupActive(false);
  SetGlowAlpha(0);
  DoTransitionIn();
}

// Each step copes with its own missing parts by ending early or doing less, so the completion
// event is still reached on a banner that lacks, say, an image or a glow.
Routine RecyclingLobbyJourneyRevealAnimationCtrl::DoTransitionIn() {
  co_await DoBannerAnimation();
  co_await DoTextPopIn();
  co_await DoPageIndicators();
  co_await DoTextHighlight();
  LobbyJourneyEvents::Get().LobbyJourneyRevealBannerInComplete.Raise();
}

Task<> RecyclingLobbyJourneyRevealAnimationCtrl::DoBannerAnimation() {
  if (!bannerImage) co_return;
  Show(bannerMovementRoot);
  Node& image = *bannerImage;
  // Only the width is animated; the height is the image's own at this moment.
  const Vec2 target{_unfurledBannerWidth, image.size.y};
  image.size.x = startingBannerWidth;
  WithAudio(&AudioManager::PlayNewJourneyBannerReveal);
  co_await Seconds(unfurlDelay);
  // The image may have been destroyed during the delay, so it is checked again before it is
  // resized.
  if (bannerImage) co_await Tweens::Resize(*bannerImage, target, unfurlDuration).SetEase(unfurlEase).AsTask();
}

// The scaling is not awaited: the step lasts bannerTextDuration whether the tween is shorter,
// longer or absent.
Task<> RecyclingLobbyJourneyRevealAnimationCtrl::DoTextPopIn() {
  if (textScaleInCtrl) {
    Show(bannerText);
    textScaleInCtrl->TweenScale({1, 1});
  }
  co_await Seconds(bannerTextDuration);
}

Task<> RecyclingLobbyJourneyRevealAnimationCtrl::DoPageIndicators() {
  _pageIndicatorCount = 0;
  const Tween sequence = Tweens::Sequence(*this);
  for (const Handle<JourneyPaginationItemAnimationCtrl>& dot : _paginationAnimCtrls) {
    // A missing dot is passed over before the count goes up, so it leaves no gap. With a delay of
    // 0.1 s and the second of three dots missing, the others start at 0.1 and 0.2 s; the first dot
    // also waits one full delay.
    if (!dot) continue;
    // Dot k starts k × the delay into the step.
    const float start = static_cast<float>(++_pageIndicatorCount) * delayBetweenPageIndicators;
    dot->SetScale(0, 0, 0);
    Node& node = dot->GetNode();
    // Each dot becomes visible when its own tween starts, not when the sequence is built, so later
    // dots stay unseen until their turn.
    sequence.Insert(start,
                    Tweens::Scale(node, 1, pageIndicatorDuration).SetEase(pageIndicatorEase).OnStart(*dot, [dot] {
                      dot->SetCanvasGroupActive(true);
                    }));
  }
  // The sound is given the number of dots actually animated and their spacing, and is left out
  // when there are none.
  if (_pageIndicatorCount > 0)
    WithAudio(&AudioManager::PlayNewJourneyAwardReveal, _pageIndicatorCount, delayBetweenPageIndicators);
  co_await sequence.AsTask();
}

Task<> RecyclingLobbyJourneyRevealAnimationCtrl::DoTextHighlight() {
  // Without a glow the entrance still ends, where it would otherwise wait for ever.
  if (!glowText) co_return;
  // The glow is a second text, so it copies the title now, in case the title has changed since the
  // last entrance.
  if (normalText) glowText->text = normalText->text;
  // Two yoyo loops take the alpha from 0 to 1 and back to 0, so the glow ends invisible after two
  // passes of glowDuration.
  co_await Tweens::Value(*this, 0.f, 1.f, glowDuration, [this](float alpha) { SetGlowAlpha(alpha); })
      .SetEase(glowEase)
      .SetDelay(glowDelay)
      .SetLoops(2, LoopType::Yoyo)
      .AsTask();
}

void RecyclingLobbyJourneyBannerColorCtrl::OnEnable() {
  Listen(this, AwardsEvents::Get().AwardsServiceReady, [this] { RefreshBannerColour(); });
  Listen(this, AwardsEvents::Get().CurrentAwardsSetChanged, [this] { RefreshBannerColour(); });
}

// The id is kept even when no award set is found, so a later refresh can try again; until then the
// banner keeps the colours it has.
void RecyclingLobbyJourneyBannerColorCtrl::SetJourneyId(int journeyId) {
  _journeyId = journeyId;
  _awardSet = GetAwardSetForJourneyIdQry::Execute(journeyId);
  if (_awardSet) SetBannerColors(*_awardSet);
}

// An id of -1 counts as no journey yet, and award events are then ignored.
void RecyclingLobbyJourneyBannerColorCtrl::RefreshBannerColour() {
  if (_journeyId != -1) SetJourneyId(_journeyId);
}

Color RecyclingLobbyJourneyBannerColorCtrl::GetMainColor(const AwardSet& set) {
  return Palefern::Utils::HtmlStringToColor(set.bannerMainColor);
}

// When the existing alpha is kept, an image at alpha 0.5 takes the set's red, green and blue but
// stays at 0.5, and repeated refreshes do not change that.
Color RecyclingLobbyJourneyBannerColorCtrl::GetHighlightColor(const AwardSet& set) const {
  const Color highlight = Palefern::Utils::HtmlStringToColor(set.bannerHighlightColor);
  return keepExistingHighlightImageAlpha && bannerHighlightImage ? highlight.WithAlpha(bannerHighlightImage->color.a)
                                                                 : highlight;
}

void RecyclingLobbyJourneyBannerColorCtrl::SetBannerColors(const AwardSet& set) {
  SetImageColor(bannerImage, GetMainColor(set));
  SetImageColor(bannerHighlightImage, GetHighlightColor(set));
}

// While the reload flag is set the title is left as it is, and a missing or empty key likewise
// keeps the previous term rather than blanking it.
void RecyclingLobbyJourneyBannerTextCtrl::SetBannerText(int journeyId) {
  if (!journeyTitleLocalize || SagaState::Get().HACK_IsReloadWhenNewJourney) return;
  const std::optional<std::string> key = GetJourneyTitleTranslationKeyQry::Execute(journeyId);
  if (key && !key->empty()) journeyTitleLocalize->SetTerm(*key);
}

// Colours and title are applied before the container is shown, so it does not appear with the
// previous journey's look.
void RecyclingLobbyJourneyBannerCtrl::SetJourneyId(int journeyId) {
  if (_bannerColorCtrl) _bannerColorCtrl->SetJourneyId(journeyId);
  if (_bannerTextCtrl) _bannerTextCtrl->SetBannerText(journeyId);
  SetContainerVisibility(true);
}

}  // namespace Kestrel
