// The one owner of the player's score: that of the game in play, the best of each period, and the latest classic
// scores, from which the difficulty of later classic games is chosen. Only classic games change a best or write the
// file.
#pragma once

#include "prelude.h"
#include "shared/data/scores.h"
#include "shared/palefern/persistence.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

inline constexpr std::array kScorePeriods{ScoreTypes::Daily, ScoreTypes::Weekly, ScoreTypes::Monthly,
                                          ScoreTypes::Yearly, ScoreTypes::BestEver};

class ScoreState : public StaticState<ScoreState> {
 public:
  // Reads the file. Bests expire only here, so a run that crosses midnight keeps them.
  void Init();

  static int GetCurrentScore() { return Get().currentScore_; }
  // Every best that the value passes follows it.
  static void SetCurrentScore(int value, bool notifyChange);
  // Enters the score into the latest classic scores and starts again from 0.
  static void RestCurrentScore(bool notifyChange);
  // Scores one evaluation of the board. `iData` is the placed shape, if there is one.
  static void IncScore(int numberOfBlocks, int filledRows, int filledCols, bool streakInc, const IData* iData,
                       int multiplierValue);
  // Of the journey level's score goal; -1 without one.
  static float GetCompletionPercentage();

  // None stands for the best ever, in these four.
  static int GetScoreForType(ScoreTypes type) { return Get().Best(type).amount; }
  static void SetScoreForType(ScoreTypes type, int amount);
  static Event<>& ChangedEvent(ScoreTypes type);
  static std::string LabelFor(ScoreTypes type);

  static int DailyScore() { return GetScoreForType(ScoreTypes::Daily); }
  static int WeeklyScore() { return GetScoreForType(ScoreTypes::Weekly); }
  static int MonthlyScore() { return GetScoreForType(ScoreTypes::Monthly); }
  static int YearlyScore() { return GetScoreForType(ScoreTypes::Yearly); }
  static int BestEverScore() { return GetScoreForType(ScoreTypes::BestEver); }

  // The most recent record, and the highest period that it beat.
  static int LastScore() { return Get().record_.lastScore.amount; }
  static void SetLastScore(int amount);
  static ScoreTypes LastScoreType() { return Get().record_.lastScoreType; }
  static void SetLastScoreType(ScoreTypes type) { Get().record_.lastScoreType = type; }
  // The highest period that the latest change of a classic score raised, or None.
  static ScoreTypes CurrentBestScoreType() { return Get().currentBestScoreType_; }
  // The best to beat: the period last beaten, or a shorter one that has expired since.
  static ScoreTypes BestLastScoreType();

  static bool IsGameModeValid();
  // Hands the record to the file worker, to land behind the writes handed over before it: the move that beats a best
  // waits for no disk.
  static void Save();

 private:
  Score& Best(ScoreTypes type);
  bool Load();
  bool ExpireBests();
  void BeatBests();
  void AddScoreToPreviousScores(int score);
  void CalculateDdaScore() const;

  Palefern::PersistentJsonService file_{"", "user-score.json"};
  ScoreDataModel record_;
  ScoreTypes currentBestScoreType_ = ScoreTypes::None;
  int currentScore_ = 0;
};

struct AddToScoreCmd {
  static void Execute(int points);
};

}  // namespace Kestrel
