// The player's picture-puzzle progress: one record in "iq-puzzle/iq-puzzle-progression.json", read on first use and
// handed to the file worker once at the end of each frame that changed it, to land behind the writes handed over
// before it. A file that cannot be read is set aside as `*.corrupt` and the player starts afresh; a section saved as
// null reads as its default. Every read answers 0, false or null, and every change does nothing, while no record is
// held.
#pragma once

#include "meta/puzzles/puzzle_random.h"
#include "prelude.h"
#include "shared/data/puzzles.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

class IQPuzzleProgressionService : public StaticState<IQPuzzleProgressionService> {
 public:
  static std::string LoadProgression() { return Get().file_.LoadData(); }
  static void SaveProgression(std::string text) { Get().file_.SaveDataAsync(std::move(text)); }
  static void SetAsideProgression() { Get().file_.SetAside(); }
  static void ClearProgression() { Get().file_.Clear(); }

 private:
  Palefern::PersistentJsonService file_{"iq-puzzle", "iq-puzzle-progression.json"};
};

class IQPuzzleProgressionState : public StaticState<IQPuzzleProgressionState> {
 public:
  static bool HasLoaded() { return Loaded().model_.has_value(); }
  static IQPuzzleProgressionDataModel* IQPuzzleProgressionDataModel();
  static int PuzzleUnlockValue();
  static bool FeatureRevealed();
  static bool InitialAssetsDownloaded();
  static bool HasPendingGachaResults() { return PendingGachaResults() != nullptr; }
  static std::shared_ptr<IQPuzzleGachaResultsDataModel> PendingGachaResults();
  static int TotalGachaReceived();
  static unsigned TotalClassicGachaReceived();
  static int PreviousGachaRewardedJourneyLevel();
  static int CumulativeScoreSinceLastClassicGachaReceived();
  static PuzzleProgressionDataModel* GetPuzzleProgressionData(std::string_view puzzleId);

  static void MarkSaveDirty();
  static void Save();
  static void SaveIfNeeded();
  static void OnIQPuzzleConfigSet();
  static void OnIQPuzzleConfigModified();
  static void CreateMissingPuzzleProgressions(const IQPuzzlePuzzleConfigDataModel& puzzleConfig);
  // Keeps the player's count of unlocked pieces when pieces get other ids, as far as locked ones remain.
  static void HandlePuzzlePiecesModified(const IQPuzzleDataModel& puzzle, Random& random = PuzzleRandom::Stream());
  static void HandleGachaConfigModified();

  static void UnlockPuzzlePiece(std::string_view puzzleId, std::string_view pieceId);
  static void SetPuzzleCompleted(std::string_view puzzleId);
  static void SetIQPuzzleOpened(std::string_view puzzleId);
  static void SetFeatureRevealed();
  static void SetInitialAssetsDownloaded();
  static void SetPuzzleUnlockValue(int value);
  static void SetReturnToLobbyNotificationActive(bool active);
  static void SetPendingGachaResults(std::shared_ptr<IQPuzzleGachaResultsDataModel> results);
  // Advances the counters for an opened chest; the pieces are given by whoever calls it.
  static void RewardGacha(const IQPuzzleGachaResultsDataModel& results);
  static void IncrementCumulativeScore(int scoreAdded);

 private:
  static IQPuzzleProgressionState& Loaded();
  // Null while no record is held.
  static Kestrel::IQPuzzleProgressionDataModel* Model() { return Loaded().model_ ? &*Loaded().model_ : nullptr; }
  void Load();
  void CreateNewSessionData();

  std::optional<Kestrel::IQPuzzleProgressionDataModel> model_;
  bool loaded_ = false, saveDirty_ = false;
};

}  // namespace Kestrel
