/*
 * Opens a puzzle, shows it once its art is in, and closes it again, with the bank layout and the
 * visit's report alongside. LoadAndShowPuzzleCmd makes the puzzle current and asks for its bundle;
 * the callback stores the art and raises the show events, provided that puzzle is still open.
 * ClearCurrentPuzzle undoes this: it returns misplaced pieces to the bank, drops the puzzle and
 * gives up the bundle. The placement checks work on the current record, which SetConfig clears, so
 * they have to run before it.
 */
#include "meta/puzzles/images/puzzle_game_state.h"

#include "engine/io/resources.h"
#include "engine/ui/terms.h"
#include "kit/analytics/analytics.h"
#include "kit/core/sdk.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/images/puzzle_progress_image.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {

void PuzzleGameState::SetConfig(PuzzlePtr puzzle) {
  // The blank progress image is made first because the move on the next line leaves this pointer
  // null.
  if (puzzle) PuzzleProgressImageState::GenerateEmptyImage(*puzzle);
  Get().iqPuzzleDataModel_ = std::move(puzzle);
  PuzzlePiecesPersistentDataState::ClearCurrent();
}

void PuzzleGameState::CheckAndOpenPuzzle() {
  // Without art no show event is raised, so listeners of ShowPuzzle reached this way can count on
  // the art being set.
  if (!Get().puzzleVisualDataRuntimeAssets_)
    return ZentrioLogger::LogError(
        "[JQ][PuzzleGameState][CheckAndOpenPuzzle] => _puzzleVisualDataRuntimeAssets is null");
  TriggerShowPuzzleEvents();
}

void PuzzleGameState::TriggerShowPuzzleEvents() {
  ZentrioLogger::Log("[TriggerShowPuzzleEvents]", LogContext::PuzzleGameState);
  PuzzleEvents::Get().ShowPuzzle.Raise();
  PuzzleEvents::Get().PuzzleConfigChanged.Raise();
}

void PuzzleGameState::ClearCurrentPuzzle() {
  ZentrioLogger::Log("[ClearCurrentPuzzle]", LogContext::PuzzleGameState);
  // Has to come before SetConfig, which clears the placement record that this step edits.
  ResetPlacedIfNotCompleted();
  SetConfig(nullptr);
  auto& self = Get();
  // The exchange empties the field as the use is given back, so closing a second time does not
  // give it back twice.
  if (!self.assetsInUse_.empty())
    VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(self, std::exchange(self.assetsInUse_, {}));
  self.puzzleVisualDataRuntimeAssets_ = nullptr;
  PuzzleProgressImageState::ForgetPieces();
}

// With one piece on its right spot, one on wrong cells and one in the bank, only the second
// changes: it goes to the bank. Null entries are skipped.
void PuzzleGameState::ResetPlacedIfNotCompleted() {
  if (IsAllPiecePlacementCorrect()) return;
  auto* record = PuzzlePiecesPersistentDataState::GetCurrentPuzzlePlacementProgressDto();
  if (!record) return;
  for (const auto& piece : record->pieces)
    if (piece && piece->puzzlePiecePlacementState != PuzzlePiecePlacementStates::OnBoardAndCorrectSpot)
      piece->puzzlePiecePlacementState = PuzzlePiecePlacementStates::InBank;
}

// A null entry counts as not correct, so a record that holds one is never reported as fully
// placed.
bool PuzzleGameState::IsAllPiecePlacementCorrect() {
  const auto* record = PuzzlePiecesPersistentDataState::GetCurrentPuzzlePlacementProgressDto();
  return record && std::ranges::all_of(record->pieces, [](const auto& piece) {
           return piece && piece->puzzlePiecePlacementState == PuzzlePiecePlacementStates::OnBoardAndCorrectSpot;
         });
}

// Goes by the stored progression, not by the placements that IsAllPiecePlacementCorrect looks at;
// a puzzle without progression is not complete.
bool PuzzleGameState::IsPuzzleCompleted() {
  const auto& puzzle = Get().iqPuzzleDataModel_;
  const auto* progression = GetPuzzleProgressionQry::Execute(puzzle ? puzzle->id : "");
  return progression && progression->Complete;
}

void LoadAndShowPuzzleCmd::Execute(PuzzlePtr puzzle) {
  if (!puzzle) return;
  ZentrioLogger::Log(
      fmt::format("[JQ][LoadAndShowPuzzleCmd] -> VisualDataID: {}, id: {}", puzzle->visualDataID, puzzle->id));
  // Set before the art is requested, because the callback compares its puzzle's id with the open
  // one and would drop art that came first.
  PuzzleGameState::SetConfig(puzzle);
  auto& state = PuzzleGameState::Get();
  // The art of a puzzle shown before is not this one's.
  state.puzzleVisualDataRuntimeAssets_ = nullptr;
  // Reopening a puzzle from the same bundle keeps the use already held. Going from bundle "a" to
  // bundle "b" gives up "a" and records "b", which ClearCurrentPuzzle later releases.
  if (state.assetsInUse_ != puzzle->assetBundleId) {
    if (!state.assetsInUse_.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(state, state.assetsInUse_);
    state.assetsInUse_ = puzzle->assetBundleId;
  }
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      state, puzzle->assetBundleId,
      [puzzleId = puzzle->id](std::shared_ptr<PuzzleVisualDataRuntimeAssets> puzzleAssets) {
        ZentrioLogger::Log("[OnRuntimeAssetLoaded]", LogContext::LoadAndShowPuzzleCmd);
        // The player may have closed this puzzle or opened another while the art loaded. Only the
        // id is captured, so the comparison is with whatever is open now.
        const auto open = PuzzleGameState::GetConfig();
        if (!open || open->id != puzzleId) return;
        if (!puzzleAssets)
          return ZentrioLogger::LogError(
              "[JQ][LoadAndShowPuzzleCmd][OnRuntimeAssetLoaded] - unable to cast to PuzzleVisualDataRuntimeAssets");
        PuzzleGameState::SetPuzzleVisualDataRuntimeAssets(std::move(puzzleAssets));
        PuzzleGameState::CheckAndOpenPuzzle();
      });
  // Outside the callback, so the puzzle counts as opened even if its art never arrives.
  IQPuzzleOpenedCmd::Execute(puzzle->id);
}

// Reads the open puzzle, so it must run before ClearCurrentPuzzle; a reward of zero or less
// unlocks nothing.
void RewardGrandPuzzlePiecesCmd::Execute() {
  const auto puzzle = PuzzleGameState::GetConfig();
  if (puzzle && puzzle->completionRewardAmount > 0) UnlockGrandPrizePiecesCmd::Execute(puzzle->completionRewardAmount);
}

const PuzzlePiecesBankConfig& PuzzleGameGridState::GetPuzzlePiecesBankConfig() {
  auto& loaded = Get().puzzlePiecesBankConfig_;
  if (loaded) return *loaded;
  if (const auto config = GetIQPuzzleConfigQry::Execute();
      config && config->puzzleGameConfig && config->puzzleGameConfig->puzzlePiecesBankConfig) {
    ZentrioLogger::Log("[LoadFromIqConfig]", LogContext::PuzzleGameGridState);
    // Keeps its own copy, so the returned reference outlives a replaced configuration. A
    // configuration set after the first call therefore does not change the layout.
    return loaded.emplace(*config->puzzleGameConfig->puzzlePiecesBankConfig);
  }
  const std::string shipped = Resources::Text("JsonData/Puzzles/DefaultPuzzlePiecesBankConfig").value_or("");
  if (!shipped.empty()) ZentrioLogger::Log("[LoadFromResources]", LogContext::PuzzleGameGridState);
  // The empty braces are the fallback layout for a text that does not parse, so the caller gets a
  // reference in either case.
  return loaded.emplace(
      ParseJsonOr<PuzzlePiecesBankConfig>(shipped, "DefaultPuzzlePiecesBankConfig", {}, JsonFlags::Fields));
}

// Also restarts the clock, so the gameLength that FinishPuzzle reports runs from the last Clear.
void PuzzleGameAnalyticsState::Clear() {
  auto& self = Get();
  self.correctPlacements = self.incorrectPlacements = 0;
  self.timeStarted = DateTime::UtcNow();
}

void PuzzleGameAnalyticsState::FinishPuzzle(const PuzzlePtr& puzzle) {
  if (!puzzle) return Clear();
  const auto& self = Get();
  JsonObject payload;
  // The name is sent only when its key has a term with text; otherwise the field is left out and
  // the id identifies the puzzle.
  if (!puzzle->titleLocalizationKey.empty() && HasTerm(puzzle->titleLocalizationKey))
    if (std::string name = Term(puzzle->titleLocalizationKey); !name.empty()) payload["name"] = std::move(name);
  const auto* progression = GetPuzzleProgressionQry::Execute(puzzle->id);
  payload["id"] = puzzle->id;
  payload["rarity"] = puzzle->rarity;
  payload["piecesUnlocked"] = static_cast<int>(GetUnlockedPiecesForPuzzleQry::Execute(puzzle->id).size());
  payload["totalPieces"] = static_cast<int>(puzzle->pieces.size());
  payload["correctPlacements"] = self.correctPlacements;
  payload["incorrectPlacements"] = self.incorrectPlacements;
  payload["isCompleted"] = progression && progression->Complete;
  payload["gameLength"] = (DateTime::UtcNow() - self.timeStarted).TotalSeconds();
  payload["iqPuzzleId"] = IQPuzzleConfigState::Get().IqPuzzleConfigUrl;
  Corvane::SDK::Analytics().LogEvent(Corvane::Tracking::Event{.Name = "Screen_Interaction",
                                                              .ScreenName = "iq_puzzle",
                                                              .ArgumentValue = "close",
                                                              .Payload = std::move(payload)});
}

}  // namespace Kestrel
