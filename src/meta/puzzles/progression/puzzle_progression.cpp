/*
 * Owns the player's puzzle record: loads it, answers reads from it, applies changes and schedules
 * its saving. Access goes through Model(), whose first call loads the file or starts a new record.
 * Changes edit the record in place and then call MarkSaveDirty, which gathers the changes of a
 * frame into one Save. Entries for puzzles are created when the configuration is set, and until
 * then unlocking, completing or opening a puzzle without one does nothing. When the configuration
 * is modified, the saved pieces and the chest stage are fitted to it.
 */
#include "meta/puzzles/progression/puzzle_progression.h"

#include "gameplay/core/game_states.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/palefern/singletons.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using Record = Kestrel::IQPuzzleProgressionDataModel;

// Stays at the largest int, since going past it would be undefined behaviour.
int AddOneCapped(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

IQPuzzleProgressionState& IQPuzzleProgressionState::Loaded() {
  IQPuzzleProgressionState& state = Get();
  // The flag is set before loading, so the file is read once even if the load fails, and a nested
  // call would not start a second load.
  if (!std::exchange(state.loaded_, true)) {
    state.Load();
    if (!state.model_) state.CreateNewSessionData();
  }
  return state;
}

void IQPuzzleProgressionState::Load() {
  if (model_) return;
  const std::string text = IQPuzzleProgressionService::LoadProgression();
  // Leaves model_ unset, which Loaded answers with a new record.
  if (text.empty()) return;
  try {
    model_ = ParseJson<Record>(text);
  } catch (const JsonError& error) {
    LogBadJson("the puzzle progression", error);
    // The pieces in it are worth more than the fresh record that would overwrite them.
    IQPuzzleProgressionService::SetAsideProgression();
  }
}

void IQPuzzleProgressionState::CreateNewSessionData() {
  model_ = Record();
  // A new record is written even if the player changes nothing.
  MarkSaveDirty();
}

Record* IQPuzzleProgressionState::IQPuzzleProgressionDataModel() { return Model(); }

int IQPuzzleProgressionState::PuzzleUnlockValue() { return Model() ? Model()->puzzleUnlockValue : 0; }
bool IQPuzzleProgressionState::FeatureRevealed() { return Model() && Model()->ftueProgression.featureRevealed; }
bool IQPuzzleProgressionState::InitialAssetsDownloaded() { return Model() && Model()->initialAssetsDownloaded; }

std::shared_ptr<IQPuzzleGachaResultsDataModel> IQPuzzleProgressionState::PendingGachaResults() {
  return Model() ? Model()->gachaProgression.pendingGachaResults : nullptr;
}

int IQPuzzleProgressionState::TotalGachaReceived() {
  return Model() ? Model()->gachaProgression.totalGachaReceived : 0;
}
unsigned IQPuzzleProgressionState::TotalClassicGachaReceived() {
  return Model() ? Model()->gachaProgression.totalClassicGachaReceived : 0;
}
int IQPuzzleProgressionState::PreviousGachaRewardedJourneyLevel() {
  return Model() ? Model()->gachaProgression.lastRewardedGachaJourneyLevel : 0;
}
int IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived() {
  return Model() ? Model()->gachaProgression.cumulativeScoreSinceLastClassicGachaReceived : 0;
}

// The pointer leads into the vector of entries. CreateMissingPuzzleProgressions may grow that
// vector and move them, so do not keep the pointer across that call.
PuzzleProgressionDataModel* IQPuzzleProgressionState::GetPuzzleProgressionData(std::string_view puzzleId) {
  if (!Model()) return nullptr;
  auto& entries = Model()->puzzleProgressions;
  const auto found = std::ranges::find(entries, puzzleId, &PuzzleProgressionDataModel::PuzzleID);
  return found == entries.end() ? nullptr : &*found;
}

void IQPuzzleProgressionState::MarkSaveDirty() {
  IQPuzzleProgressionState& state = Get();
  // Only the first change since the last save subscribes; later ones find the flag set and are
  // covered by the same save.
  if (std::exchange(state.saveDirty_, true)) return;
  Palefern::FrameEventManager::Instance();
  Palefern::FrameEventManager::OnLateFrame().Subscribe(state, [] {
    // Unsubscribing first makes this a single run. Save then clears the flag, so the next change
    // can subscribe again.
    Palefern::FrameEventManager::OnLateFrame().Unsubscribe(Get());
    Save();
  });
}

// Writes at once without looking at saveDirty_; SaveIfNeeded is the variant that checks it.
void IQPuzzleProgressionState::Save() {
  IQPuzzleProgressionState& state = Get();
  if (!state.model_) return;
  std::string text = ToJsonText(*state.model_);
  // An empty text is not handed over, so it cannot replace the saved progress.
  if (text.empty()) return;
  IQPuzzleProgressionService::SaveProgression(std::move(text));
  state.saveDirty_ = false;
}

void IQPuzzleProgressionState::SaveIfNeeded() {
  if (Get().saveDirty_) Save();
}

void IQPuzzleProgressionState::OnIQPuzzleConfigSet() {
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  if (!section) return;
  CreateMissingPuzzleProgressions(*section);
  MarkSaveDirty();
}

void IQPuzzleProgressionState::CreateMissingPuzzleProgressions(const IQPuzzlePuzzleConfigDataModel& puzzleConfig) {
  Record* record = Model();
  if (!record) return;
  // An existing entry is left as it is, so running this again with the same configuration keeps
  // progress and adds no duplicates.
  const auto add = [&](const IQPuzzleDataModel& puzzle, bool seen) {
    if (!GetPuzzleProgressionData(puzzle.id))
      record->puzzleProgressions.push_back({.PuzzleID = puzzle.id, .SeenBefore = seen});
  };
  for (const auto& puzzle : puzzleConfig.grandPrizePuzzles) add(puzzle, false);
  // A puzzle there from the start never shows the new-puzzle dot.
  for (const auto& puzzle : puzzleConfig.puzzles) add(puzzle, puzzle.UnlockValue == 0);
}

void IQPuzzleProgressionState::OnIQPuzzleConfigModified() {
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  if (!section || !Model()) return;
  for (const auto& puzzle : section->grandPrizePuzzles) HandlePuzzlePiecesModified(puzzle);
  for (const auto& puzzle : section->puzzles) HandlePuzzlePiecesModified(puzzle);
  HandleGachaConfigModified();
  // Saved directly, not at the end of the frame.
  Save();
}

// Drops saved ids the puzzle no longer has and draws as many locked pieces in their place. If a, b
// and c were unlocked and the puzzle now has a, x, y and z, then b and c go, `removed` is 2, and
// two of x, y and z are drawn, which brings the count back to 3.
void IQPuzzleProgressionState::HandlePuzzlePiecesModified(const IQPuzzleDataModel& puzzle, Random& random) {
  PuzzleProgressionDataModel* entry = GetPuzzleProgressionData(puzzle.id);
  if (!entry) return;
  const auto isPiece = [&](const std::string& id) {
    return std::ranges::find(puzzle.pieces, id, &IQPuzzlePieceDataModel::id) != puzzle.pieces.end();
  };
  auto& unlocked = entry->PiecesUnlocked;
  const auto removed = static_cast<int>(std::erase_if(unlocked, [&](const std::string& id) { return !isPiece(id); }));
  // Nothing is owed if no id was dropped, or if the remaining ones already fill a puzzle that has
  // become smaller.
  if (removed == 0 || unlocked.size() == puzzle.pieces.size()) return;
  std::vector<std::string> candidates;
  for (const auto& piece : puzzle.pieces)
    if (!Contains(unlocked, piece.id)) candidates.push_back(piece.id);
  // The loop also ends when the candidates run out, so a puzzle with fewer pieces than before
  // gives back only what fits.
  for (int i = 0; i < removed && !candidates.empty() && unlocked.size() < puzzle.pieces.size(); ++i) {
    const auto pick = candidates.begin() + random.Next(static_cast<int>(candidates.size()));
    // Copied before the erase below, which invalidates `pick`.
    unlocked.push_back(*pick);
    candidates.erase(pick);
  }
}

void IQPuzzleProgressionState::HandleGachaConfigModified() {
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  Record* record = Model();
  if (!record || !chests || !chests->classicGachaConfig) return;
  const auto stages = static_cast<int>(chests->classicGachaConfig->probabilities.size());
  int& index = record->gachaProgression.classicProbabilityIndex;
  // An index of 5 with 3 stages left becomes 2, the last stage. With no stages the index is kept,
  // as there is nothing to fit it to.
  if (stages > 0 && index >= stages) index = stages - 1;
}

void IQPuzzleProgressionState::UnlockPuzzlePiece(std::string_view puzzleId, std::string_view pieceId) {
  PuzzleProgressionDataModel* entry = GetPuzzleProgressionData(puzzleId);
  // Refusing a piece that is already there keeps PiecesUnlocked free of duplicates, which the
  // comparisons with the puzzle's piece count depend on.
  if (!entry || Contains(entry->PiecesUnlocked, pieceId)) return;
  entry->PiecesUnlocked.emplace_back(pieceId);
  entry->NewPieces = true;
  const std::string puzzle(puzzleId), piece(pieceId);
  IQPuzzleEvents::Get().PuzzleProgressionUpdated.Raise(puzzle);
  IQPuzzleEvents::Get().PieceUnlocked.Raise(piece);
  MarkSaveDirty();
}

// Does not check for an earlier completion; SetPuzzleCompletedCmd does that before it calls this.
void IQPuzzleProgressionState::SetPuzzleCompleted(std::string_view puzzleId) {
  PuzzleProgressionDataModel* entry = GetPuzzleProgressionData(puzzleId);
  if (!entry) return;
  entry->Complete = true;
  IQPuzzleEvents::Get().PuzzleProgressionUpdated.Raise(std::string(puzzleId));
  MarkSaveDirty();
}

void IQPuzzleProgressionState::SetIQPuzzleOpened(std::string_view puzzleId) {
  PuzzleProgressionDataModel* entry = GetPuzzleProgressionData(puzzleId);
  if (!entry) return;
  entry->SeenBefore = true;
  entry->NewPieces = false;
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  // Opening the puzzle with 8 of 9 pieces leaves the flag false, so the all-pieces dot can still
  // light when the ninth arrives.
  if (puzzle && entry->PiecesUnlocked.size() == puzzle->pieces.size()) entry->SeenSinceAllPiecesReceived = true;
  IQPuzzleEvents::Get().PuzzleProgressionUpdated.Raise(std::string(puzzleId));
  MarkSaveDirty();
}

void IQPuzzleProgressionState::SetFeatureRevealed() {
  if (!Model()) return;
  Model()->ftueProgression.featureRevealed = true;
  MarkSaveDirty();
}

void IQPuzzleProgressionState::SetInitialAssetsDownloaded() {
  // The exchange returns the old value, so a second call asks for no save.
  if (!Model() || std::exchange(Model()->initialAssetsDownloaded, true)) return;
  MarkSaveDirty();
}

// Replaces the value outright, where RewardGacha raises it by one. The event is raised even if the
// value is the same.
void IQPuzzleProgressionState::SetPuzzleUnlockValue(int value) {
  if (!Model()) return;
  ZentrioLogger::Log(
      fmt::format("[JQ][QAV-2606][IQPuzzleProgressionState][SetPuzzleUnlockValue] -> receivedVal: {}", value));
  Model()->puzzleUnlockValue = value;
  IQPuzzleEvents::Get().PuzzleUnlockValueChanged.Raise();
  MarkSaveDirty();
}

void IQPuzzleProgressionState::SetReturnToLobbyNotificationActive(bool active) {
  // The exchange stores the new value and returns the old one; if they are equal, there is nothing
  // to save.
  if (!Model() || std::exchange(Model()->returnToLobbyBreadcrumbActive, active) == active) return;
  MarkSaveDirty();
}

void IQPuzzleProgressionState::SetPendingGachaResults(std::shared_ptr<IQPuzzleGachaResultsDataModel> results) {
  if (!Model()) return;
  // Null clears the pending results. That is saved too, but raises no event.
  Model()->gachaProgression.pendingGachaResults = results;
  if (results) IQPuzzleEvents::Get().PendingGachaResultsSet.Raise(*results);
  MarkSaveDirty();
}

void IQPuzzleProgressionState::RewardGacha(const IQPuzzleGachaResultsDataModel& results) {
  Record* record = Model();
  if (!record) return;
  GachaProgressionDataModel& chests = record->gachaProgression;
  // Classic and Journey chests have counters of their own; the other listed modes advance only the
  // shared ones below.
  switch (results.gachaSource) {
    case GameModes::Classic:
      chests.cumulativeScoreSinceLastClassicGachaReceived = 0;
      ++chests.totalClassicGachaReceived;
      break;
    case GameModes::Journey:
      ++chests.totalJourneyGachaReceived;
      chests.lastRewardedGachaJourneyLevel = results.journeyLevelRewardedAt;
      break;
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: break;
    // Thrown before any counter has moved, so an unknown mode leaves the record unchanged.
    default: throw std::out_of_range(fmt::format("A chest from game mode {}", static_cast<int>(results.gachaSource)));
  }
  chests.totalGachaReceived = AddOneCapped(chests.totalGachaReceived);
  // Each chest raises the unlock value by one, so starting from 0 a puzzle that asks for 4 opens
  // with the fourth chest.
  record->puzzleUnlockValue = AddOneCapped(record->puzzleUnlockValue);
  record->ftueProgression.firstChestOpened = true;

  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  const auto* classic = config && config->classicGachaConfig ? &*config->classicGachaConfig : nullptr;
  const auto stages = classic ? static_cast<int>(classic->probabilities.size()) : 0;
  // The last stage has no successor, so neither the index nor its chest count moves once it is
  // reached.
  if (stages > 0 && chests.classicProbabilityIndex >= 0 && chests.classicProbabilityIndex < stages - 1) {
    unsigned received = chests.classicCurrentProbabilityGachaReceived + 1;
    // If the stage allows 3 chests and 2 were received, this one makes 3, so the index moves on
    // and the count restarts at 0. cmp_greater_equal compares by value even where the signedness
    // differs, which a plain >= would not.
    if (std::cmp_greater_equal(received, classic->probabilities[chests.classicProbabilityIndex].maxChests)) {
      ++chests.classicProbabilityIndex;
      received = 0;
    }
    chests.classicCurrentProbabilityGachaReceived = received;
  }
  // The query looks at the pieces unlocked so far, so pieces given after this call are not
  // reflected. In mode None the saved flag is left alone.
  if (GameStates::Get().GameMode() != GameModes::None)
    SetReturnToLobbyNotificationActive(GetReturnToLobbyBreadcrumbActive::Execute());
  // Raised after the counters have changed, so listeners read the new values.
  IQPuzzleEvents::Get().GachaRewarded.Raise(results);
  IQPuzzleEvents::Get().PuzzleUnlockValueChanged.Raise();
  MarkSaveDirty();
}

void IQPuzzleProgressionState::IncrementCumulativeScore(int scoreAdded) {
  if (!Model()) return;
  // Grows until RewardGacha resets it to 0 for a Classic chest.
  Model()->gachaProgression.cumulativeScoreSinceLastClassicGachaReceived += scoreAdded;
  MarkSaveDirty();
}

}  // namespace Kestrel
