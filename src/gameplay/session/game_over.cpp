/*
 * Plays the end of a game that ran out of space. HandleGameOver waits for the engine's animations,
 * then for the message over the dimmed board, and in Journey finally shows the view that fits the
 * level's goals. GameResultsCtrl goes straight to the message. The message itself asks the tracker
 * to launch the end sequence once its text has faded.
 */
#include "gameplay/session/game_over.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/mechanics/level_goal_queries.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& node, bool shown = true) {
  if (node) node->SetActive(shown);
}

}  // namespace

// Shows the views for the level's goals and raises one of the two events. False means that the
// level has no goal, and then nothing is shown or raised.
bool ShowGoals(const Handle<Node>& score, const Event<>& onScore, const Handle<Node>& general,
               const Event<>& onGeneral) {
  std::vector<bool> areScoreGoals;
  for (const JourneyGoalTargetDataModel& goal : GetEnabledLevelGoalsQry::Execute().value_or(LevelGoals()))
    areScoreGoals.push_back(StartsWithIgnoreCase(goal.targetType, "score"));
  // Without enabled goals, the level's single goal type becomes a list of one, so the loop below
  // serves both cases.
  if (const JourneyGoalType single = JourneyLevel::Get().GoalType(); areScoreGoals.empty()) {
    if (single == JourneyGoalType::None) return false;
    areScoreGoals.push_back(single == JourneyGoalType::Score);
  }
  // Goals are taken in order up to the first score goal. A general goal followed by a score goal
  // shows both views but raises only onScore; with the score goal first, the general view is not
  // switched on.
  for (const bool isScore : areScoreGoals) {
    Show(isScore ? score : general);
    if (!isScore) continue;
    onScore.Raise();
    return true;
  }
  onGeneral.Raise();
  return true;
}

void GameResultsCtrl::HandleGameResults() {
  if (noSpaceLeftCtrl) noSpaceLeftCtrl->ShowNoSpaceLeft();
}

// Returns true if the engine is idle at the end, or if there is no engine, and false if it is
// still animating.
Task<bool> WaitForEngineAnimations(CancellationToken token) {
  const auto isAnimating = [] {
    const auto& engine = IGameplayCompatibility::Instance();
    return engine && engine->AreAnimationsPlaying();
  };
  // Bounds the wait, so an animation that doesn't end can't hold up the end of the game.
  const double deadline = Time::Get().now + kLongestAnimationWait;
  co_await While([=] { return isAnimating() && Time::Get().now < deadline; }, token);
  co_return !isAnimating();
}

void NoSpaceLeftCtrl::Inject(Container& container) { tracker_ = container.Resolve<IGameEndStateTracker>(); }

void NoSpaceLeftCtrl::OnCreate() {
  noSpaceLeftText->GetNode().SetActive(false);
  backGround->GetNode().SetActive(false);
}

Routine NoSpaceLeftCtrl::ShowNoSpaceLeft() {
  const float duration = GameStates::Get().GameMode() == GameModes::Classic
                             ? CurrentConfig<ClassicConfig>()->noSpaceLeftDuration
                             : noSpaceLeftDurationInJourneyMode;
  backGround->GetNode().SetActive(true);
  Node& text = noSpaceLeftText->GetNode().SetActive(true);
  onShown.Raise();
  // The hold is never shorter than the scale-in. With a scale-in of 0.5 and a duration of 2 it is
  // max(0.5, 1.5) = 1.5, so the fade starts after 2 seconds; with a duration of 0.6 it is 0.5, and
  // the fade starts after 1 second.
  const bool completed = co_await Tweens::Sequence(*this)
                             .Append(Tweens::Scale(text, 1, scaleInDuration).From(0).SetEase(scaleInEase))
                             .Join(Tweens::Fade(*backGround, 1, scaleInDuration).From(0))
                             .AppendInterval(std::max(scaleInDuration, duration - scaleInDuration))
                             .Append(Tweens::Fade(*noSpaceLeftText, 0, fadeOutDuration));
  // An interrupted sequence stops here, without asking the tracker for the end sequence.
  if (!completed) co_return;
  noSpaceLeftText->GetNode().SetActive(false);
  // The end screen fades in over the dimmed board, and so the dim goes no faster than that.
  if (tracker_->TryLaunchEndGameSequence()) Tweens::Fade(*backGround, 0, fadeOutDuration);
}

void GameOverCtrl::OnCreate() {
  Show(journeyScoreMode, false);
  Show(journeyGeneralGoalsMode, false);
}

Routine GameOverCtrl::HandleGameOver() {
  // The result is ignored: once the longest wait is over, the end goes ahead even if something
  // still moves.
  co_await WaitForEngineAnimations();
  const GameModes mode = GameStates::Get().GameMode();
  ZentrioLogger::Log(fmt::format("[GameOverCtrl][HandleGameOver] -> GameStates.GameMode: {}, PreviousGameMode: {}",
                                 mode, GameStates::Get().PreviousGameMode()));
  if (mode != GameModes::Classic && mode != GameModes::Journey) co_return;
  if (noSpaceLeftCtrl) co_await noSpaceLeftCtrl->ShowNoSpaceLeft();
  // The waits above can span many frames, so the component may have been disabled meanwhile.
  // Classic has nothing more to do here after the message.
  if (mode == GameModes::Journey && IsActiveAndEnabled()) HandleJourneyGameOver();
}

void GameOverCtrl::HandleJourneyGameOver() {
  ZentrioLogger::Log("[HandleJourneyGameOver]", LogContext::GameOverCtrl);
  // Used for the log alone. ShowGoals queries the goals again and handles an empty list itself.
  const bool hasMultiGoals = !GetEnabledLevelGoalsQry::Execute().value_or(LevelGoals()).empty();
  if (hasMultiGoals) ZentrioLogger::Log("[HandleMultiGoals]", LogContext::LevelGoalCtrl);
  ShowGoals(journeyScoreMode, onGameOverScoreMode, journeyGeneralGoalsMode, onGameOverGeneralGoalsMode);
  ZentrioLogger::Log("[GameOverCtrl][HandleJourneyGameOver] -> didHandleMultiGoals: " + ToText(hasMultiGoals));
}

}  // namespace Kestrel
