/*
 * Turns a scoring move into a timed queue of pooled pop-ups. The drop position is stored first, in
 * container space; the score event then supplies the totals, and HandleScoreChanged compares them
 * with the remembered score and streak to decide which items to queue. RunQueue takes an object
 * from each item's pool and lets the item's own function fill it, pausing between items. The score
 * label is refreshed at once when no points are queued, and otherwise when the flying points
 * arrive. Word choice and voice use this controller's own random source.
 */
#include "gameplay/presentation/combo_popups.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/shape_data.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/block_looks.h"
#include "shared/data/config_providers.h"
#include "shared/data/game_settings.h"
#include "shared/services/settings_state.h"

namespace Kestrel {
namespace {

void SetTexts(const std::vector<Handle<Text>>& texts, const std::string& value) {
  for (const Handle<Text>& text : texts)
    if (text) text->text = value;
}

void PlaceInside(Node& popup, Vec2 position, const Handle<Text>& text, float margin) {
  popup.position = UiHelpers::MoveTextWithinHorizontalBounds(position, text.Get(), popup.Parent(), margin);
}

// A pooled object without that component is given back at once.
template <class Popup>
std::function<void(Node&)> Spawning(auto spawn) {
  // The returned function keeps its own copy of `spawn`, because the queue may run it long after
  // the move that made it has been handled.
  return [spawn](Node& pooled) {
    if (Popup* popup = pooled.Find<Popup>())
      spawn(*popup);
    else
      PoolCtrl::ReturnObject(pooled);
  };
}

void UpdateScoreHud() { ScoreEvents::Get().CurrentScoreChangedHudUpdate.Raise(); }

}  // namespace

void ComboTextCtrl::Spawn(Vec2 position, int streakCount) {
  PlaceInside(GetNode(), position, text, containerMargin);
  Spawn(streakCount);
}

void ComboTextCtrl::Spawn(int streakCount) {
  // A streak of 1 shows the text without a number, so the method ends after the first event and
  // the digit texts keep their old content.
  if (numberRoot) numberRoot->SetActive(streakCount != 1);
  onTextSpawned.Raise();
  if (streakCount == 1) return;
  // Each digit becomes a sprite tag of its own: 12 gives "<sprite=1><sprite=2>".
  SetTexts(countTexts, Join(ToText(streakCount), "", [](char digit) { return fmt::format("<sprite={}>", digit); }));
  onNumberSpawned.Raise();
}

void ComboPointsCtrl::Spawn(Vec2 position, int streakCount, int points) {
  GetNode().position = position;
  // A gain of 120 reads "+120" during a streak and plain "120" at streak 0; exactly one of the two
  // roots is visible.
  const bool hasStreak = streakCount >= 1;
  ShowRoots(!hasStreak, hasStreak);
  if (hasStreak) {
    SetTexts(plusPointsTexts, fmt::format("+{}", points));
    onPlusPointsSpawned.Raise();
  } else {
    SetTexts(pointsTexts, ToText(points));
    onPointsSpawned.Raise();
  }

  const UiManager* ui = UiManager::Instance();
  const Handle<Node> score = ui ? ui->GetHudTargetRectTransform(kHudTargetId) : nullptr;
  if (!score || !arcMover) return;
  // The mover works in the parent's space, where `position` already is, so the score's world
  // position is converted to match. On arrival the points are hidden before the label takes the
  // new score.
  arcMover->Execute(position, GetNode().Parent()->WorldToLocal(score->WorldPosition()), [this] {
    ShowRoots(false, false);
    UpdateScoreHud();
  });
}

void ComboPointsCtrl::ShowRoots(bool plain, bool plus) {
  if (pointsRoot) pointsRoot->SetActive(plain);
  if (plusPointsRoot) plusPointsRoot->SetActive(plus);
}

void FeedbackTextCtrl::Spawn(Vec2 position, const std::string& text, Color colour) {
  Dress(text, colour);
  // Only the first label decides how far the pop-up is shifted to fit; Dress has already given it
  // the new text.
  PlaceInside(GetNode(), position, texts.empty() ? nullptr : texts.front(), containerMargin);
  onTextSpawned.Raise();
}

void FeedbackTextCtrl::Spawn(const std::string& text, Color colour) {
  Dress(text, colour);
  onTextSpawned.Raise();
}

void FeedbackTextCtrl::Dress(const std::string& text, Color colour) {
  SetTexts(texts, text);
  for (const Handle<Text>& label : texts) label->color = label->outlineColor = colour;
  for (const Handle<ParticleSystem>& system : particleSystems) system->settings.startColor = colour;
}

void StreakComboSpawnCtrl::OnEnable() {
  // In the tutorial the score event is not listened to, so scoring there starts no pop-ups through
  // it.
  if (GameStates::Get().GameMode() == GameModes::Tutorial) return;
  Listen(this, ScoreEvents::Get().PointsScoredWithIData, &StreakComboSpawnCtrl::OnPointsScored);
}

// Takes the current values as the baseline. With 5000 points already on the score, a first move
// worth 30 counts as 30 and not as 5030.
void StreakComboSpawnCtrl::OnStart() {
  previousScore_ = ScoreState::GetCurrentScore();
  previousStreakCount_ = StreakState::ActiveStreakCount();
}

Vec2 StreakComboSpawnCtrl::StandingPoint(Vec2 worldPosition) const {
  if (board) {
    const Rect inside = board->WorldRect();
    // The lower and upper edges are pulled in by their reaches. On a board from 0 to 800 with both
    // reaches 100, a drop at 20 stands at 100 and one at 790 at 700.
    worldPosition = glm::clamp(worldPosition, inside.min + reachDown, inside.max - reachUp);
  }
  return popupContainer->WorldToLocal(worldPosition);
}

// Must run before the points event of the same move, which reads the stored position without
// converting it again.
void StreakComboSpawnCtrl::OnShapeDropped(Vec2 worldPosition) { lastDropPosition_ = StandingPoint(worldPosition); }

void StreakComboSpawnCtrl::OnPointsScored(const IData* shape, const PointsScoredDto& points) {
  const int score = ScoreState::GetCurrentScore();
  // Points without a shape appear at the container's centre plus the offset, in blue, since no
  // drop belongs to them.
  HandleScoreChanged(score, score - previousScore_, StreakState::ActiveStreakCount(),
                     BoardClearState::BoardWasCleared(), (shape ? lastDropPosition_ : Vec2()) + offsetFromDroppedShape,
                     shape ? shape->ShapeColor : ShapeColor::Blue, points.DisplayPoints,
                     GameStates::Get().LineClearsLastMove);
}

void StreakComboSpawnCtrl::HandleScoreChanged(int newScore, int scoredPoints, int streak, bool wasBoardCleared,
                                              Vec2 dropPosition, ShapeColor shapeColor, int displayPoints,
                                              int lineClearsLastMove) {
  // No pop-up will carry so small a gain to the score, so the label is refreshed here.
  if (scoredPoints < CurrentConfig<GameConfig>()->showScorePopupOnScoresGreaterThan) return UpdateScoreHud();
  previousScore_ = newScore;

  const ScoreStreakMechanicDataModel& switches = StreakState::ScoreStreakMechanicDataModel();
  constexpr auto isOn = GameHelpers::IsAvailableInCurrentGameMode;
  std::vector<SpawnableItem> queue;

  if ((!wasBoardCleared || BoardClearState::ShowComboText()) &&
      isOn(switches.ComboStreakTextEnabledInGameModes(), switches.ComboStreakTextEnabledInGoalTypes())) {
    const auto show = [=](ComboTextCtrl& combo) { combo.Spawn(dropPosition, streak); };
    // The text appears only when the streak has changed: going from 1 to 2 shows it, staying at 2
    // does not.
    if (streak > 0 && streak != previousStreakCount_)
      queue.push_back({comboTextPool, delayAfterComboText, true, Spawning<ComboTextCtrl>(show)});
    previousStreakCount_ = streak;
  }

  if (lineClearsLastMove > 0 &&
      isOn(switches.PointsNumberEnabledInGameModes(), switches.PointsNumberEnabledInGoalTypes())) {
    // The popup shows either the points the event names for display or the whole rise in score
    // since the remembered one.
    const int points =
        StreakState::ScoreStreakConfig()->pointsNumberPopupShowsClearScoreOnly ? displayPoints : scoredPoints;
    const auto show = [=](ComboPointsCtrl& popup) { popup.Spawn(dropPosition, streak, points); };
    // The points are never cut short: the score's label waits for them.
    queue.push_back({pointsPool, delayAfterPointsText, false, Spawning<ComboPointsCtrl>(show)});
  } else {
    // Nothing will fly to the score in this case, so nothing else would refresh its label later.
    UpdateScoreHud();
  }

  const bool earnsPraise = !wasBoardCleared && lineClearsLastMove >= 2 &&
                           isOn(switches.FeedbackTextEnabledInGameModes(), switches.FeedbackTextEnabledInGoalTypes());
  if (const ComboItemConfigDataModel* word = earnsPraise ? ChooseWord(scoredPoints) : nullptr) {
    const Vec2 position = dropPosition + Vec2(0, heightBetweenPointsTextAndMultilineText);
    const Color tint = colorPalette && shapeColor != ShapeColor::None ? colorPalette->GetTintColor(shapeColor) : kWhite;
    // The chosen word is copied, so the pop-up doesn't depend on the config's list when its turn
    // comes. The voice is started here to coincide with the text.
    const auto show = [this, position, tint, word = *word](FeedbackTextCtrl& popup) {
      popup.Spawn(position, Term(word.textToDisplay), tint);
      PlayVoiceOver(word.sfxName);
    };
    queue.push_back({feedbackTextPool, 0, true, Spawning<FeedbackTextCtrl>(show)});
  }

  if (!queue.empty()) RunQueue(std::move(queue));
}

const ComboItemConfigDataModel* StreakComboSpawnCtrl::ChooseWord(int scoredPoints) {
  if (!comboConfig) return nullptr;
  const std::vector<ComboItemConfigDataModel>& words = comboConfig->comboItems;
  // Ranges include their lower end and exclude the upper: 100 to 200 takes 100 and 199 but not
  // 200. The first match wins where ranges overlap.
  const auto fitting = std::ranges::find_if(
      words, [&](const auto& word) { return word.scoreRange.x <= scoredPoints && scoredPoints < word.scoreRange.y; });
  if (fitting == words.end()) return nullptr;
  // A word that would repeat the last one is replaced by a draw from the whole list, whatever the
  // ranges. With three words and index 1 twice running, the draw repeats until it gives 0 or 2. A
  // single-word list skips the loop, which could otherwise never end.
  int chosen = fitting - words.begin();
  while (chosen == previousWord_ && words.size() > 1) chosen = random_.Next(words.size());
  previousWord_ = chosen;
  return &words[chosen];
}

void StreakComboSpawnCtrl::PlayVoiceOver(const std::string& sfxName) {
  if (!SettingsState::Get().SettingsData.voiceEnabled || random_.Value() < comboConfig->playComboVoPercentange ||
      sfxName.empty())
    return;
  WithAudio(&AudioManager::PlayVoByName, sfxName);
}

// With the default delays a full queue shows the streak at 0 s, the points at 1 s and the praise
// at 1.15 s. The caller doesn't wait for it, so a later move can start another run meanwhile.
Routine StreakComboSpawnCtrl::RunQueue(std::vector<SpawnableItem> queue) {
  // Pop-ups that yield are handed back before the new ones are taken; points are not in this list
  // and finish their flight. The exchange empties the list for this run's own entries.
  for (const Handle<Node>& earlier : std::exchange(inProgress_, {}))
    if (earlier) PoolCtrl::ReturnObject(*earlier);
  for (const SpawnableItem& item : queue) {
    if (const Handle<Node> pooled = item.pool ? item.pool->GetPoolItem() : nullptr) {
      if (item.yieldsToNextMove) inProgress_.push_back(pooled);
      item.spawn(*pooled);
    }
    // The pause is kept even when the pool gave nothing, so the timing of later items stays the
    // same.
    co_await Seconds(item.length);
  }
}

}  // namespace Kestrel
