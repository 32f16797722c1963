/*
 * Builds a short list of standings and moves it as `value` changes. SetAsync fills in colours and
 * scores, then awaits the player's entry and the rows, laid out by a ClimbRows plan, and only at
 * its end lets Update react. From then on each change of `value` goes to OnValueChanged, which
 * resizes the rows, runs the layout and scrolls between the plan's two indexes. The two tick
 * methods use numbers that SetAsync works out, so they belong after it.
 */
#include "meta/leagues/views/league_climb.h"

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/core/league_providers.h"
#include "gameplay/core/sound_cues.h"
#include "kit/ui/asset_source.h"
#include "meta/leagues/views/leaderboard.h"
#include "shared/palefern/audio_utils.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/widgets.h"

namespace Kestrel::LeaderboardsModule {
namespace {

constexpr float kSettle = 1;  // Longer than any of a row's looks takes.

}  // namespace

// From place 10 to 7 among 30 players: steps 3, above 3 and below 3 give 10 rows, places 4 to 13.
// Place 7 is at index 3 and place 10 at index 6. Near the ends the margins shrink: a new place of
// 1 has nothing above. The sums assume that start is not a better place than target.
ClimbRows ClimbRows::Plan(int start, int target, int players) {
  ClimbRows plan;
  plan.steps = start - target;
  plan.above = std::min(target - 1, MaxOffset);
  plan.below = std::min(players - start, MaxOffset);
  plan.rows = plan.above + plan.steps + plan.below + 1;
  plan.startIndex = plan.above + plan.steps;
  plan.targetIndex = plan.above;
  return plan;
}

void ElementLeaguesScrollAnimation::Inject(Container& container) {
  appViewSources_ = container.Resolve<IAppViewSources>();
  activeLeagueDataProvider_ = container.Resolve<IActiveLeagueDataProvider>();
  leaguesPlayerDataSaveManager_ = container.Resolve<ILeaguesPlayerDataSaveManager>();
  leaderboardGameScoreCalculator_ = container.Resolve<ILeaderboardGameScoreCalculator>();
}

void ElementLeaguesScrollAnimation::Update() {
  if (value == previousValue_) return;
  // Remembered even while set_ is false, so a change made during loading is not replayed; the next
  // change is the first to show.
  previousValue_ = value;
  if (set_) OnValueChanged();
}

Task<> ElementLeaguesScrollAnimation::SetAsync() {
  const Handle self(*this);
  // Keeps Update from moving the list while rows are being added across the awaits.
  set_ = false;
  const std::string colour = activeLeagueDataProvider_->ActiveLeagueColour();
  if (flyingTileColour) {
    flyingTileColour->SetColor(colour);
    std::shared_ptr<Material> material;
    // The renderer is set apart from the controller's own images, so it is given the same material
    // directly.
    if (flyingTileRenderer && flyingTileColour->TryGetMaterial(colour, material))
      flyingTileRenderer->material = material;
  }
  if (userTileColour) userTileColour->SetColor(colour);
  // Fetched now because the row setup below either destroys the dummy node or sizes it through
  // this element.
  if (dummyTransform) dummyLayoutElement_ = dummyTransform->Get<LayoutElement>();

  const int collected = leaderboardGameScoreCalculator_->ScoreCollectedInGameplay();
  const int toAnimate = leaderboardGameScoreCalculator_->ScoreToAnimate();
  plusPoints_ = collected + toAnimate;
  Log::Warning("ScoreCollectedInGameplay: {} ScoreToAnimate: {}", collected, toAnimate);
  const int previousScore = leaguesPlayerDataSaveManager_->PreviousScore();
  if (plusScoreText) plusScoreText->text = fmt::format("+{}", plusPoints_);
  // With a previous score of 400, 120 collected and 30 to animate, the text reads +150 and the
  // number runs from 400 to 550.
  if (playerScoreTextLerp) playerScoreTextLerp->Setup(previousScore, previousScore + plusPoints_);

  content_ = scrollRect->content;
  viewHeight_ = scrollRect->GetNode().RectSize().y;
  co_await SetupPlayerEntriesAsync(colour);
  if (!self || !content_) co_return;

  // A short list stands in the middle.
  Layout::UpdateAll();
  // Half the spare height goes on each side: 600 for a list of 400 gives 100. A longer list gets
  // 0. The layout runs before this to measure the list and again afterwards to apply the padding.
  const int padding = TruncateToInt(std::max(0.f, (GetNode().RectSize().y - content_->RectSize().y) / 2));
  if (Layout* layout = content_->Get<Layout>())
    layout->padding = {0, 0, static_cast<float>(padding), static_cast<float>(padding)};
  Layout::UpdateAll();
  scrollRect->SetVerticalPosition(GetPositionAtIndex(plan_.startIndex));
  // Comes last, when rows, padding and starting position are all in place.
  set_ = true;
}

Task<> ElementLeaguesScrollAnimation::SetupPlayerEntriesAsync(std::string colour) {
  ParticipantViewData row = activeLeagueDataProvider_->GetPlayerEntry();
  const int newPlace = row.LeaguePosition;
  const int oldPlace = activeLeagueDataProvider_->GetPreviousPlayerPosition();
  if (playerPositionLerp) playerPositionLerp->Setup(oldPlace, newPlace);
  if (player) {
    player->VisualComponent().Initialize();
    // The entry shows its old place number but, further down, takes the look of the new place. The
    // row is a local copy, and newPlace was read before this overwrites it.
    row.LeaguePosition = oldPlace;
    player->Initialize({colour, row});
    player->Show();
    player->SetLeaguePositionBasedVisualState(newPlace);
    player->VisualComponent().Tick(0);
  }
  if (userInitialScore) userInitialScore->text = std::to_string(leaguesPlayerDataSaveManager_->PreviousScore());
  co_await InstantiateAndSetupPlayerListAsync(std::move(colour), oldPlace, newPlace);
}

Task<> ElementLeaguesScrollAnimation::InstantiateAndSetupPlayerListAsync(std::string colour, int start, int target) {
  const Handle self(*this);
  plan_ = ClimbRows::Plan(start, target, activeLeagueDataProvider_->GetPlayersCount());
  std::vector<ParticipantViewData> list;
  // Asks for the rows on both sides of the new place; in the example of 10 to 7, that is 3 above
  // and 6 below.
  activeLeagueDataProvider_->GetPlayerList(list, target, plan_.above, plan_.below + plan_.steps);
  const bool one = std::abs(plan_.steps) == 1;
  if (!one && dummyTransform) {
    dummyTransform->Destroy();
    dummyTransform = nullptr;
  }
  bool spacerInserted = false;
  // The provider may return fewer rows than planned, so the shorter count bounds the loop.
  const int rows = std::min<int>(plan_.rows, static_cast<int>(list.size()));
  for (int i = 0; i < rows; ++i) {
    const Handle<LeaderboardPlayerEntryView> row =
        co_await appViewSources_->LeaderboardPlayerEntryView->GetInstanceAsync(Corvane::Ui::AssetScope::Transient);
    if (!self || !content_) co_return;
    row->GetNode().SetParent(*content_);
    row->VisualComponent().Initialize();
    row->Initialize({colour, list[i]});
    row->Show();
    // Nothing ticks the rows afterwards, so their looks settle at once.
    row->VisualComponent().Tick(kSettle);
    // The row at the new place keeps its full height in height_ and is then closed to 0, for
    // OnValueChanged to open. A negative preferred height counts as unset, and the measured one is
    // used instead.
    if (i == plan_.targetIndex) {
      targetElement_ = row->GetNode().GetOrAdd<LayoutElement>();
      height_ = targetElement_->preferred.y >= 0 ? targetElement_->preferred.y : row->GetNode().RectSize().y;
      targetElement_->preferred.y = 0;
      row->Hide();
      row->VisualComponent().Tick(kSettle);
    }
    // In a climb of one place the target is the row just before, so height_ is already known. The
    // spacer goes below the old place and becomes the new startIndex. If that moves it from 4 to
    // 5, the next pass matches again, and spacerInserted stops a second insertion.
    if (i == plan_.startIndex && one && dummyTransform && !spacerInserted) {
      dummyTransform->SetParent(*content_);
      dummyTransform->SetSiblingIndex(row->GetNode().SiblingIndex() + 1);
      if (dummyLayoutElement_) dummyLayoutElement_->preferred.y = height_;
      plan_.startIndex = dummyTransform->SiblingIndex();
      spacerInserted = true;
    }
  }
}

// Also sets the scroll to the top when everything fits or the index is out of range. Otherwise it
// only measures, and the result is not clamped. The view's height is scaled to world units to
// match the content's rectangle.
float ElementLeaguesScrollAnimation::GetPositionAtIndex(int index) const {
  const Rect content = content_->WorldRect();
  const float view = viewHeight_ * scrollRect->GetNode().WorldScale().y;
  if (content.Height() <= view || index < 0 || index >= content_->ChildCount()) {
    scrollRect->SetVerticalPosition(1);
    return 1;
  }
  return CentringScrollPosition(content.max.y - content_->Child(index).WorldRect().Center().y, content.Height(), view);
}

void ElementLeaguesScrollAnimation::OnValueChanged() {
  if (!content_) return;
  const float scroll = scrollCurve.Evaluate(value);
  if (player) player->GetNode().scale = Vec2(playerCurve.Evaluate(value));
  if (targetElement_) targetElement_->preferred.y = height_ * targetElementCurve.Evaluate(value);
  // The spacer shrinks as the target row opens. With the default linear curves, a value of 0.25
  // gives 0.75 and 0.25 of height_, so the list's length stays the same.
  if (dummyTransform && dummyLayoutElement_) dummyLayoutElement_->preferred.y = height_ * (1 - scroll);
  // The rows' new heights first, so that the list ends with the player's row in the middle.
  Layout::UpdateAll();
  // Both ends are measured anew because the heights have just changed. From 0.2 to 0.6 at scroll
  // 0.5 gives 0.4, and the clamp keeps an overshooting curve between the two.
  const float from = GetPositionAtIndex(plan_.startIndex), to = GetPositionAtIndex(plan_.targetIndex);
  scrollRect->SetVerticalPosition(from + (to - from) * Clamp01(scroll));
}

// The count is the number of places climbed, taken from the plan, so it is 0 until SetAsync has
// made one.
void ElementLeaguesScrollAnimation::PlayPlayerMovementTicks() {
  Palefern::AudioUtils::InvokeSoundsEvenlyWithinTimeAmount(
      *this, [] { WithAudio(&AudioManager::PlayLeaderboardScrollTickWithHaptics); }, plan_.steps, ScrollSoundTime, 10);
}

void ElementLeaguesScrollAnimation::PlayScoreIncreaseTicks() {
  Palefern::AudioUtils::InvokeSoundsEvenlyWithinTimeAmount(
      *this, [] { WithAudio(&AudioManager::PlayLeaguesRandomPlayer); }, plusPoints_, ScoreIncreaseTime, 5);
}

}  // namespace Kestrel::LeaderboardsModule
