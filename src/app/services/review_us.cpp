/*
 * Works out whether the rating prompt is due, runs its row of stars and acts on the player's
 * answer. The WillShow checks combine the config, the stored preferences and the current app
 * state, and ShowIfDue turns a yes into a change of app state. In the pop-up, ReviewStarsCtrl
 * writes the chosen stars to the shared Rating, and ReviewCtrl reads it to enable its button and
 * to pick between the system dialog and a support mail. The missed moments, the last-seen time and
 * the reviewed mark are kept in Preferences, while SawThisPlaySession is held in memory only.
 */
#include "app/services/review_us.h"

#include <charconv>

#include "app/services/analytics_state.h"
#include "app/services/support.h"
#include "engine/io/preferences.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/scoring/score_state.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/lifecycle.h"
#include "kit/core/native_popups.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_state.h"
#include "platform/system.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

// ClearShouldHaveShown walks this list, so the key of a new moment must be added here or its flag
// is never cleared.
constexpr const char* kShouldHaveShownKeys[] = {ReviewUsState::ShouldHaveShownMainMenu,
                                                ReviewUsState::ShouldHaveShownClassic,
                                                ReviewUsState::ShouldHaveShownJourney};

bool Contains(const std::vector<int>& list, int value) { return std::ranges::find(list, value) != list.end(); }

// Online the moment counts; offline it is remembered for the next one.
bool DueNowOrLater(std::string_view offlineKey) {
  // This reads like a test but can write a preference, so callers put it last in their && chains.
  // Evaluated earlier, it would remember moments that did not qualify.
  if (!IsOfflineQry::Execute()) return true;
  ReviewUsState::SetShouldHaveShown(offlineKey, true);
  return false;
}

std::int64_t LastSeenTicks() {
  const std::string text = Preferences::GetString(ReviewUsState::LastSeenKey);
  std::int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text must be a number: "12x" parses as 12 but stops short of the end, so it gives 0.
  // HasSeenRecently takes 0 as a time long past, and the prompt is not held back.
  return error == std::errc() && end == text.data() + text.size() ? ticks : 0;
}

// The game type only in the game scene. The payload is "source", "details" and then, for an interaction, "type".
void SendEvent(const char* name, const char* screenName, Tracking::Label argumentType, Tracking::Label argumentValue,
               std::string source, std::optional<Json> type = {}) {
  const std::string scene = AnalyticsState::SceneNameToEventName(GetActiveSceneNameQry::Execute());
  JsonObject payload{{"source", std::move(source)},
                     {"details", fmt::format("rate_us_app_start_{}", Corvane::SDK::Stats().AppStartCount())}};
  // A close passes a default Json, so its payload still has the "type" key. A shown event passes
  // nothing and has no such key.
  if (type) payload["type"] = std::move(*type);
  Corvane::SDK::Analytics().LogEvent(
      {.Name = name,
       .GameType = scene == AnalyticsState::ScreenNameGame ? Tracking::Label(AnalyticsState::GameType()) : std::nullopt,
       .ScreenName = screenName,
       .ArgumentType = std::move(argumentType),
       .ArgumentValue = std::move(argumentValue),
       .Payload = std::move(payload)});
}

void SendShown() {
  const std::string scene = AnalyticsState::SceneNameToEventName(GetActiveSceneNameQry::Execute());
  SendEvent(Corvane::AnalyticEvents::ScreenShown, "Rate_US", {}, {}, scene);
}

void SendInteraction(std::string argumentValue, Json type) {
  SendEvent(Corvane::AnalyticEvents::ScreenInteraction, AnalyticsState::ScreenNameReview,
            AnalyticsState::ArgumentType_ScreenElement, std::move(argumentValue), "Rate_Us", std::move(type));
}

void OpenSupportEmail() {
  const GameSettingsDataModel& settings = GameServerState::Get().GameServerConfig;
  // The subject is configured text placed inside a URL, where a character such as "&" would
  // otherwise start a new field.
  Platform::System::OpenUrl(fmt::format("mailto:{}?subject={}&body={}", settings.SupportEmail.GetValue(),
                                        GetSupportEmailBodyQry::EscapeUrl(settings.SupportSubject.GetValue()),
                                        GetSupportEmailBodyQry::Execute()));
}

}  // namespace

std::shared_ptr<ReviewUsConfig> ReviewUsState::Config() { return CurrentConfig<ReviewUsConfig>(); }

bool ReviewUsState::HasReviewed() { return Preferences::GetInt(HasReviewedKey) == 1; }

void ReviewUsState::SetHasReviewed(bool reviewed) {
  Preferences::SetInt(HasReviewedKey, reviewed ? 1 : 0);
  Preferences::Save();
}

bool ReviewUsState::HasSeenRecently() {
  const auto config = Config();
  // With 60 minutes configured, 59 minutes ago is recent and exactly 60 is not. A device clock
  // that was set back makes the span negative, which also counts as recent.
  const TimeSpan since = DateTime::Now() - DateTime{LastSeenTicks()};
  return config && since < TimeSpan::FromMinutes(config->minutesBetweenReviewUsPopups);
}

bool ReviewUsState::WillShowReview() {
  // These tests must come before the rules for each moment. Those rules dereference Config(), and
  // they may store an offline flag, which a player who has already rated should not collect.
  if (!Config() || HasReviewed() || HasSeenRecently() || Get().SawThisPlaySession) return false;
  const std::string state = AppState::GetState(AppState::DefaultContent);
  if (state == MainMenuState) return WillShowAppStartReview();
  if (state == GameSuccessState || state == AppStateConstants::GameFailed) return WillShowInGameReview();
  return false;
}

bool ReviewUsState::WillShowAppStartReview() {
  // A remembered moment overrides the list. With starts {3, 10} configured, start 3 offline sets
  // the flag and returns false; start 4 online then returns true although 4 is not listed.
  if (CheckShouldHaveShown(ShouldHaveShownMainMenu)) return true;
  return Contains(Config()->showReviewUsPopupAppStarts, Corvane::SDK::Stats().AppStartCount()) &&
         DueNowOrLater(ShouldHaveShownMainMenu);
}

bool ReviewUsState::WillShowInGameReview() {
  // The switch has no default, so a compiler can warn when a mode is added without a rule. A value
  // outside the listed modes reaches the throw.
  switch (GameStates::Get().GameMode()) {
    case GameModes::Classic: return WillShowClassicReview();
    case GameModes::Journey: return WillShowJourneyReview();
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: return false;
  }
  throw std::logic_error("No review rule for this game mode");
}

bool ReviewUsState::WillShowClassicReview() {
  if (CheckShouldHaveShown(ShouldHaveShownClassic)) return true;
  // The session count is a threshold and not a list: with 5 configured, games 5, 6 and 7 all pass,
  // provided that the best-score type is not None.
  return ScoreState::CurrentBestScoreType() != ScoreTypes::None &&
         GameStats::Get().PlayerTotalClassicPlaySessions >= Config()->showReviewUsPopupAfterClassicGames &&
         DueNowOrLater(ShouldHaveShownClassic);
}

bool ReviewUsState::WillShowJourneyReview() {
  if (CheckShouldHaveShown(ShouldHaveShownJourney)) return true;
  // The configured numbers are compared with the index plus one, so index 9 matches a listed 10.
  return Contains(Config()->showReviewUsPopupAfterJourneyLevels, JourneyState::LastCompletedLevelIndex() + 1) &&
         DueNowOrLater(ShouldHaveShownJourney);
}

bool ReviewUsState::CheckShouldHaveShown(std::string_view key) {
  // Reading the flag does not clear it, so repeated checks agree until the pop-up is answered.
  return !IsOfflineQry::Execute() && GetShouldHaveShown(key);
}

bool ReviewUsState::GetShouldHaveShown(std::string_view key) { return Preferences::GetInt(key) > 0; }

void ReviewUsState::SetShouldHaveShown(std::string_view key, bool value) {
  Preferences::SetInt(key, value ? 1 : 0);
  Preferences::Save();
}

void ReviewUsState::ClearShouldHaveShown() {
  // Only flags that are set are written, because each write also saves the preferences.
  for (const char* key : kShouldHaveShownKeys)
    if (GetShouldHaveShown(key)) SetShouldHaveShown(key, false);
}

void ReviewUsState::SetLastSeenTime() {
  Preferences::SetString(LastSeenKey, ToText(DateTime::Now().ticks));
  Preferences::Save();
}

void ShowReviewCmd::Execute() { Corvane::NativeReviewRequest::RequestReview(); }

Routine TriggerReviewUsCtrl::ShowIfDue(bool markSeenBeforeDelay) {
  if (!ReviewUsState::WillShowReview()) co_return;
  // The check is not repeated after the delay. Marking the session first makes a second request
  // during the wait fail in WillShowReview.
  if (markSeenBeforeDelay) ReviewUsState::Get().SawThisPlaySession = true;
  co_await Seconds(timeDelayBeforeShow);
  ChangeAppStateCmd::Execute(appContext, appState);
  ReviewUsState::Get().SawThisPlaySession = true;
}

void TriggerReviewUsOnAppStartCtrl::OnEnable() {
  Listen(this, ReviewUsEvents::Get().OnShowReviewUs, [this] { ShowIfDue(true); });
}

void StarButtonImageCtrl::OnEnable() {
  Listen(this, button->OnClicked, [this] { OnClicked.Raise(); });
}

void StarButtonImageCtrl::SetShown(bool shown) {
  if (starImage) starImage->SetActive(shown);
  if (glowImage) glowImage->SetActive(shown);
}

void StarButtonImageCtrl::PlayAnimation() {
  if (!starImage) return;
  Tweens::Kill(*starImage);
  // A killed punch can leave the star at an in-between size. The punch starts from the current
  // scale, so without this reset repeated taps could change the star's resting size.
  starImage->scale = Vec2(1);
  Tweens::Punch(*starImage, starImage->scale, Vec2(0.35f), 0.3f);
}

void ReviewStarsCtrl::OnStart() {
  // With five stars, a configured 7 becomes 5 and a negative value becomes 0.
  startRating_ = std::clamp(ReviewUsState::Config()->startingStarRating, 0, static_cast<int>(stars.size()));
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    stars[i]->OnClicked.Subscribe(*this, [this, i] { SetRating(i + 1); });
  // Rating is shared state that outlives the pop-up, so this also replaces what was chosen at an
  // earlier showing.
  SetRating(startRating_, false);
}

void ReviewStarsCtrl::SetRating(int rating, bool notify) {
  // A running animation would go on showing and hiding stars over the player's choice.
  animation_.Stop();
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) stars[i]->SetShown(i < rating);
  ReviewUsState::Get().Rating.SetValue(rating, notify);
}

// The routine is kept so that a tap on a star can stop it through SetRating.
void ReviewStarsCtrl::AnimateStarsToStartRating() { animation_ = Animate(); }

// Only the look of the row changes here, never Rating. With five stars and a start rating of 3,
// all five fill, then index 4 hides while 3 plays, then 3 hides while 2 plays, which leaves three
// shown.
Routine ReviewStarsCtrl::Animate() {
  for (const auto& star : stars) star->SetShown(false);
  co_await Seconds(starAnimStartDelay);
  for (size_t i = 0; i < stars.size(); ++i) {
    if (i > 0) co_await Seconds(perStarAnimDelay);
    stars[i]->SetShown(true);
    stars[i]->PlayAnimation();
  }
  const int count = static_cast<int>(stars.size());
  if (startRating_ == count) co_return;
  // Down from the top star: each step hides the star above the current one and plays the current one.
  for (int current = count - 1; current >= startRating_; --current) {
    co_await Seconds(perStarAnimDelay);
    stars[current]->SetShown(false);
    // With a start rating of 0 the last step hides index 0, and no star is left below it to play.
    if (current > 0) stars[current - 1]->PlayAnimation();
  }
}

void ReviewCtrl::OnEnable() {
  Listen(this, ReviewUsState::Get().Rating.ValueChanged, [this] { UpdateSubmit(); });
}

void ReviewCtrl::OnStart() {
  submitButton->OnClick(*this, &ReviewCtrl::Submit);
  closeButton->OnClick(*this, &ReviewCtrl::Close);
  // The listener hears only changes, so the state at opening has to be set once by hand.
  UpdateSubmit();
}

void ReviewCtrl::UpdateSubmit() const {
  const bool rated = ReviewUsState::Get().Rating.GetValue() > 0;
  submitButton->interactable = rated;
  if (submitIcon) submitIcon->SetActive(rated);
}

void ReviewCtrl::OnScreenShown() {
  SendShown();
  // The configured minutes count from the moment the pop-up is really shown, whichever road opened
  // it.
  ReviewUsState::SetLastSeenTime();
  ReviewUsState::Get().SawThisPlaySession = true;
}

void ReviewCtrl::Close() {
  SendInteraction(AnalyticsState::ArgumentValue_Close, Json());
  // A close settles the remembered moments but does not mark the player as having rated, so a
  // later moment can ask again.
  ReviewUsState::ClearShouldHaveShown();
  Finished.Raise();
}

void ReviewCtrl::Submit() {
  const int rating = ReviewUsState::Get().Rating.GetValue();
  const auto config = ReviewUsState::Config();
  // Set for every rating, so a player who is sent to support is not asked again either.
  ReviewUsState::SetHasReviewed(true);
  // The two limits can leave a gap. With support at 3 or less and the system dialog at 5 or more,
  // 3 opens the mail, 5 opens the dialog, and 4 does neither.
  const bool happy = rating > config->sendSupportIfStarsLessOrEqualTo;
  SendInteraction(fmt::format("{}_stars", rating), happy ? "no_redirect" : "redirect");
  if (happy) {
    if (rating >= config->showSystemRatePopupIfStarsGreaterOrEqualTo) ShowReviewCmd::Execute();
  } else {
    OpenSupportEmail();
  }
  // When the pop-up sequence opened the prompt, this context is not at "show" and must be left
  // alone; Finished then does the closing.
  if (AppState::GetState(ReviewUsState::AppContext) == ReviewUsState::ShowState)
    ChangeAppStateCmd::Execute(ReviewUsState::AppContext, AppState::BackStateName);
  // After a support mail the flags stay set, but WillShowReview already stops at HasReviewed.
  if (happy) ReviewUsState::ClearShouldHaveShown();
  Finished.Raise();
}

void ReviewBtnVisibilityHandlerCtrl::OnStart() {
  const auto config = ReviewUsState::Config();
  // Without a config the button is hidden.
  SetReviewBtnObj(config && config->showReviewButtonInSettings);
}

void ReviewBtnVisibilityHandlerCtrl::SetReviewBtnObj(bool shown) const {
  if (reviewBtnObj) reviewBtnObj->SetActive(shown);
}

}  // namespace Kestrel
