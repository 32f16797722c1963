/*
 * Shows the player which best to beat next and celebrates when one falls. TopScoreCtrl leads: on
 * start it fills the HUD and perhaps a goal popup, and when a score is beaten it moves the HUD on
 * to the next period and triggers the notify popup. The popups share one routine that waits,
 * grows, holds and fades, and a new trigger ends the one in progress. Scores are read from
 * ScoreState and never changed here.
 */
#include "gameplay/scoring/top_score.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/config_providers.h"

namespace Kestrel {
namespace {

ScoreTypes PeriodAfter(ScoreTypes period) {
  // Relies on the periods having consecutive enum values. None and BestEver both lead to BestEver.
  const bool hasNext = period >= ScoreTypes::Daily && period < ScoreTypes::BestEver;
  return hasNext ? static_cast<ScoreTypes>(static_cast<int>(period) + 1) : ScoreTypes::BestEver;
}

}  // namespace

void TopScoreHudCtrl::OnCreate() {
  BaseScoreTextCtrl::OnCreate();
  if (!icon) Log::Warning("{} needs an icon image reference", GetNode().name);
}

// Once the player has passed the best, it counts up in step with the score's own label.
void TopScoreHudCtrl::OnEnable() {
  Listen(this, ScoreEvents::Get().CurrentScoreChangedHudUpdate, [this] {
    if (period_) TweenValue(ScoreState::GetScoreForType(*period_));
  });
}

void TopScoreHudCtrl::Set(ScoreTypes period, const TopScoreDto& topScore) {
  if (period_ == period) return;
  if (icon) icon->sprite = topScore.icon;
  if (header) header->text = topScore.header;
  // The first period appears at once and raises no event; a later one counts to its score and
  // announces the change.
  if (!std::exchange(period_, period)) return Show(topScore.score);
  TweenValue(topScore.score);
  onPeriodChanged.Raise();
}

void TopScorePopupBase::TriggerPopupIn() {
  Interrupt();
  showing_ = ShowIn();
}

void TopScorePopupBase::TriggerPopupOut() {
  Interrupt();
  showing_ = ShowOut();
}

void TopScorePopupBase::Interrupt() {
  // The routine is stopped first, or finishing the tween that it awaits could let it run on.
  showing_.Stop();
  Tweens::Complete(*popup);
  Tweens::Kill(popup->GetOrAdd<Group>());
}

Routine TopScorePopupBase::ShowIn() {
  if (showDelay > 0) co_await Seconds(showDelay);
  // An earlier fade may have left the alpha at 0, which would keep the popup invisible.
  popup->SetActive(true).GetOrAdd<Group>().alpha = 1;
  const Tween growing = Tweens::Scale(*popup, 1, 0.3f).From(0).SetEase(Ease::OutBack);
  // Raised as the growth begins, not when it ends.
  onShown.Raise();
  co_await growing;
  co_await Seconds(popupDuration);
  co_await ShowOut();
}

Routine TopScorePopupBase::ShowOut() {
  co_await Tweens::Fade(popup->GetOrAdd<Group>(), 0, 0.25f);
  popup->SetActive(false);
}

void TopScoreGoalPopupCtrl::Set(const TopScoreDto& topScore) {
  if (headerText) headerText->text = topScore.header;
  if (scoreText) scoreText->text = WithThousands(topScore.score);
  if (icon) icon->sprite = topScore.icon;
}

void TopScoreCelebration::SetBanner(ScoreTypes type, int score) {
  const auto style = std::ranges::find(bannerData, type, &TopScoreBannerData::scoreType);
  // A type without a style leaves the banner as it was.
  if (topScoreBanner && style != bannerData.end()) topScoreBanner->Set(&*style, score);
}

Handle<Node>* TopScoreCelebration::VfxFor(ScoreTypes type) {
  // Indexed by the enum's value, so the order must match it. None has the empty first place, and a
  // value beyond the last makes at() throw.
  const std::array<Handle<Node>*, 6> effects{nullptr,         &bestDailyVfx,  &bestWeeklyVfx,
                                             &bestMonthlyVfx, &bestYearlyVfx, &bestEverVfx};
  return effects.at(static_cast<std::size_t>(type));
}

void TopScoreCelebration::HideAllVfx(const Node& owner) {
  for (const ScoreTypes period : kScorePeriods) {
    if (const Handle<Node> effect = *VfxFor(period))
      effect->SetActive(false);
    else
      Log::Warning("{} missing effect for o", owner.name);
  }
}

void TopScoreCelebration::EnableVfx(ScoreTypes type, const Node& owner) {
  const Handle<Node>* effect = VfxFor(type);
  // None has no effect to show and is logged, whereas a period whose effect isn't assigned is
  // passed over silently.
  if (!effect) return Log::Error("{} missing ScoreType scoreType: {}", owner.name, type);
  if (*effect) (*effect)->SetActive(true);
}

void TopScoreNotifyPopupCtrl::OnCreate() {
  TopScorePopupBase::OnCreate();
  HideAllVfx(GetNode());
}

void TopScoreNotifyPopupCtrl::TriggerVfxForLastScoreType() { EnableVfx(ScoreState::LastScoreType(), GetNode()); }

void TopScoreCtrl::OnEnable() { Listen(this, ScoreEvents::Get().ScoreBeaten, &TopScoreCtrl::OnScoreBeaten); }

void TopScoreCtrl::OnStart() {
  lastSeenScoreType_ = ScoreState::BestLastScoreType();
  // Straight after a tutorial the popup counts as seen, so beating the period shown at the start
  // brings none. Beating a different one still does.
  popupSeen_ = GameStates::Get().PreviousGameMode() == GameModes::Tutorial;
  const TopScoreDto toBeat = TopScoreOf(lastSeenScoreType_);
  if (hud) hud->Set(lastSeenScoreType_, toBeat);
  if (!goalPopup || !CurrentConfig<ClassicConfig>()->showTopScorePopupOnStart) return;
  goalPopup->Set(toBeat);
  goalPopup->TriggerPopupIn();
}

void TopScoreCtrl::OnScoreBeaten(ScoreTypes type) {
  // A best that nobody has set yet is no achievement.
  const GameStats& stats = GameStats::Get();
  // In the first session of a day, from the second session overall, only a new best ever gets
  // through.
  if (stats.PlayerTotalPlaySessions < 2 || (type != ScoreTypes::BestEver && stats.PlayerTotalPlaySessionsToday < 2))
    return;

  const ScoreTypes beaten = ScoreState::LastScoreType();
  // Passing the same best again with later moves stays quiet; reaching another period allows one
  // more popup.
  if (std::exchange(lastSeenScoreType_, beaten) != beaten) popupSeen_ = false;
  // After the daily best falls, the HUD turns to the weekly one. After the best ever it stays
  // there, and its listener counts along with the score.
  if (hud) hud->Set(PeriodAfter(beaten), TopScoreOf(PeriodAfter(beaten)));
  if (std::exchange(popupSeen_, true) || !notifyPopup) return;
  notifyPopup->SetBanner(beaten, ScoreState::GetScoreForType(beaten));
  notifyPopup->TriggerPopupIn();
  Log::Info("Top score banner: {}", ScoreState::LabelFor(beaten));
}

TopScoreDto TopScoreCtrl::TopScoreOf(ScoreTypes period) {
  return {ScoreState::GetScoreForType(period), ScoreState::LabelFor(period), icons[period]};
}

}  // namespace Kestrel
