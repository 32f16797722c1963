/*
 * Decides what a puzzle chest contains, keeps it pending, and later pays it out. A draw repeatedly
 * rolls a rarity and then a piece, with a growing list of excluded ids standing in for the pieces
 * already drawn, because those stay locked in the progression state until payment. Drawing can
 * itself change that state: when the available pieces run out, the next tier is opened in the
 * middle of a draw. Payment unlocks the pieces first, then advances the counters, clears the
 * pending chest, checks again for a tier to open, and reports to analytics last.
 */
#include "meta/puzzles/chests/gacha_rewards.h"

#include "kit/analytics/analytics.h"
#include "kit/core/sdk.h"
#include "meta/journey/chests/chest_rarity.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_chests.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::ranges::find(ids, id) != ids.end();
}

// Turns of one rarity roll and one piece each, at least one and at most 101, until `wanted` pieces are drawn.
std::vector<std::string> Draw(const std::vector<RarityProbabilityContainer>& odds, int wanted,
                              std::vector<std::string>& excluded, Random& random) {
  std::vector<std::string> drawn;
  // The exit test sits at the bottom, so a `wanted` of 0 still gets one turn. A turn without a
  // piece uses up the count too, which bounds the loop.
  for (int turnsLeft = 100;; --turnsLeft) {
    // Checked before every roll because the previous turn may have excluded the last available
    // piece. The tier opens in the progression state at once, not when the chest is paid.
    UnlockNextPuzzleTierIfSoftLockedCmd::Execute(&excluded);
    const std::string rarity = GetGachaRewardsQry::GetPuzzleRarityToReward(odds, excluded, random);
    if (rarity.empty()) break;
    const auto candidates = GetLockedPiecesWithProbabilitiesFromPuzzlesQry::Execute(
        GetAvailablePuzzlesForRarityQry::Execute(rarity), excluded);
    if (const auto* piece = GetGachaRewardsQry::GetPieceFromPieceProbabilities(candidates, random)) {
      // Excluding the id prevents a second draw of it, here and in a later Draw that is passed the
      // same list.
      excluded.push_back(piece->id);
      drawn.push_back(piece->id);
    }
    // cmp_greater_equal compares the unsigned size with the signed `wanted` by value, so a
    // negative `wanted` ends the loop instead of turning into a huge number.
    if (turnsLeft == 0 || std::cmp_greater_equal(drawn.size(), wanted)) break;
  }
  return drawn;
}

void SendChestOpened(const IQPuzzleGachaResultsDataModel& chest) {
  // Awarded pieces plus those of watched videos: with 3 awarded and 2 rewarded this holds 5 ids,
  // and "extraPieces" below is 5 - 3 = 2.
  std::vector<std::string> given = chest.piecesAwarded;
  for (const auto& video : chest.rewardedVideoPieces)
    if (video.rewarded) given.push_back(video.piece);
  std::map<std::string, int> pieces, completed;
  // An id without a puzzle is skipped, so the counts per rarity can add up to less than the
  // totals.
  for (const auto& id : given)
    if (const auto puzzle = GetPuzzleFromPieceQry::Execute(id)) ++pieces[puzzle->rarity];
  // Counts every finished puzzle in this list, not just those that this chest finished, so the
  // chest's pieces have to be unlocked before this runs.
  for (const auto& puzzle : GetAvailablePuzzlesQry::Execute(false))
    if (GetLockedPiecesForPuzzleQry::Execute(puzzle).empty()) ++completed[puzzle->rarity];
  JsonObject payload{{"currentLevel", SagaState::GetLevelIdx()},
                     {"rarity", ChestRarityMapper::GetTier(chest.gachaRarity)},
                     {"pieces", static_cast<int>(chest.piecesAwarded.size())},
                     {"extraPieces", static_cast<int>(given.size() - chest.piecesAwarded.size())}};
  // operator[] yields 0 for a rarity without an entry, so the payload carries a key for each of
  // the three rarities every time.
  for (const char* rarity : {PuzzleRarities::Common, PuzzleRarities::Rare, PuzzleRarities::Legendary})
    payload[fmt::format("{}Pieces", rarity)] = pieces[rarity];
  for (const char* rarity : {PuzzleRarities::Common, PuzzleRarities::Rare, PuzzleRarities::Legendary})
    payload[fmt::format("{}PuzzlesCompleted", rarity)] = completed[rarity];
  payload["iqPuzzleId"] = IQPuzzleConfigState::Get().IqPuzzleConfigUrl;
  Corvane::SDK::Analytics().LogEvent({.Name = "Item_Transaction",
                                      .GameType = EnumName(chest.gachaSource),
                                      .ScreenName = "end_game_chest_collection",
                                      .Payload = std::move(payload)});
}

}  // namespace

// The caller's gachaRarity picks the chest unless the forced first chest replaces it. Both lists
// are emptied up front, so no early return leaves pieces of an earlier draw behind.
void GetGachaRewardsQry::Execute(IQPuzzleGachaResultsDataModel& results, Random& random) {
  results.piecesAwarded.clear();
  results.rewardedVideoPieces.clear();
  if (!GetIQPuzzleGachaConfigQry::Execute()) return;
  const auto ftue = GetFtueConfigQry::Execute();
  if (ftue && ftue->enabled && IQPuzzleProgressionState::PuzzleUnlockValue() == 0 &&
      ftue->ftueFirstGachaForcedResults) {
    const auto& forced = *ftue->ftueFirstGachaForcedResults;
    // Only pieces of the configuration, each once: one that it does not name would be paid as nothing.
    std::vector<std::string> taken;
    // Captures `taken` by reference, so both copies below share one memory of ids. Forced pieces
    // {a, b, a} with video pieces {b, c} become {a, b} and {c}, and the size check then logs the
    // error.
    const auto take = [&](const std::string& id) {
      if (!GetPieceFromIdQry::Execute(id) || Contains(taken, id)) return false;
      taken.push_back(id);
      return true;
    };
    std::ranges::copy_if(forced.piecesAwarded, std::back_inserter(results.piecesAwarded), take);
    std::ranges::copy_if(forced.rewardedVideoPieces, std::back_inserter(results.rewardedVideoPieces),
                         [&](const RewardedVideoPieceContainer& video) { return take(video.piece); });
    if (results.piecesAwarded.size() != forced.piecesAwarded.size() ||
        results.rewardedVideoPieces.size() != forced.rewardedVideoPieces.size())
      ZentrioLogger::LogError(
          "[GetGachaRewardsQry] -> the first chest's forced pieces name pieces that no puzzle has, or twice");
    if (!results.piecesAwarded.empty()) {
      results.gachaRarity = forced.gachaRarity;
      return;
    }
    results.rewardedVideoPieces.clear();  // Without forced pieces, the chest is drawn as any other.
  }
  const auto* chest = GetGachaDataModelFromRarityQry::Execute(results.gachaRarity);
  if (!chest) return;
  // One list serves both draws, so a video piece never repeats a piece that the chest awards
  // outright.
  std::vector<std::string> excluded;
  results.piecesAwarded = Draw(chest->pieceProbabilities, chest->rewardAmount, excluded, random);

  const auto& video = chest->rewardedVideoConfig;
  // With chestsBeforeRvEnabled at 3, totals of 0, 1 and 2 get no video pieces and a total of 3
  // can. The config is dereferenced unchecked because its absence already returned at the top.
  if (IQPuzzleProgressionState::TotalGachaReceived() < GetIQPuzzleGachaConfigQry::Execute()->chestsBeforeRvEnabled ||
      !video || !video->enabled)
    return;
  for (auto& piece :
       Draw(video->rewardedVideoPieceProbabilities, video->rewardedVideoAvailablePieces, excluded, random))
    results.rewardedVideoPieces.push_back({.piece = std::move(piece)});
}

// Walks the fallback order until a rarity has a locked piece outside `excluded`. A roll of Rare
// tries Rare, Common, then Legendary, and the empty string that follows ends the loop. A rolled
// rarity without a fallback row is the only one tried.
std::string GetGachaRewardsQry::GetPuzzleRarityToReward(const std::vector<RarityProbabilityContainer>& odds,
                                                        const std::vector<std::string>& excluded, Random& random) {
  const std::string start = RollPuzzleRarity(odds, random);
  std::string rarity = start;
  do {
    for (const auto& puzzle : GetAvailablePuzzlesForRarityQry::Execute(rarity))
      for (const auto& piece : GetLockedPiecesForPuzzleQry::Execute(puzzle))
        if (!Contains(excluded, piece->id)) return rarity;
    rarity = GetFallbackGachaPieceRewardRarityQry::Execute(start, rarity);
  } while (!rarity.empty() && rarity != start);
  return {};
}

// Adds the odds up until they reach the roll: with 0.6, 0.3 and 0.1, a roll of 0.75 passes 0.6 and
// stops at 0.9, the second rarity.
std::string GetGachaRewardsQry::RollPuzzleRarity(const std::vector<RarityProbabilityContainer>& odds, Random& random) {
  if (odds.empty()) return {};
  const float roll = random.Value();
  float sum = 0;
  for (const auto& rarity : odds)
    if (roll <= (sum += rarity.probability)) return rarity.puzzleRarity;
  return odds.front().puzzleRarity;
}

const IQPuzzlePieceDataModel* GetGachaRewardsQry::GetPieceFromPieceProbabilities(
    const std::vector<GachaPieceProbabilityContainer>& candidates, Random& random) {
  float total = 0;
  for (const auto& candidate : candidates) total += candidate.Probability;
  const float roll = random.Range(0.0f, total);
  float sum = 0;
  for (const auto& candidate : candidates)
    if (roll <= (sum += candidate.Probability)) return &candidate.Piece;
  return nullptr;
}

// `start` picks the row and stays fixed while `current` moves along it. Picking the row by
// `current` instead would go from Common to Rare and straight back, never reaching Legendary.
std::string GetFallbackGachaPieceRewardRarityQry::Execute(std::string_view start, std::string_view current) {
  using R = PuzzleRarities;
  static const std::map<std::string_view, std::vector<std::string_view>> kOrders{
      {R::Common, {R::Common, R::Rare, R::Legendary}},
      {R::Rare, {R::Rare, R::Common, R::Legendary}},
      {R::Legendary, {R::Legendary, R::Rare, R::Common}}};
  const auto order = kOrders.find(start);
  if (order == kOrders.end()) return {};
  const auto& row = order->second;
  const auto at = std::ranges::find(row, current);
  // The second test keeps `at + 1` from being read past the row. A `current` that is not in the
  // row gives the same empty answer as the last one.
  return at == row.end() || at + 1 == row.end() ? std::string() : std::string(*(at + 1));
}

std::vector<GachaPieceProbabilityContainer> GetLockedPiecesWithProbabilitiesFromPuzzlesQry::Execute(
    const PuzzleList& puzzles, const std::vector<std::string>& excluded) {
  std::vector<GachaPieceProbabilityContainer> candidates;
  for (const auto& puzzle : puzzles) {
    auto locked = GetLockedPiecesForPuzzleQry::Execute(puzzle);
    std::erase_if(locked, [&](const PuzzlePiecePtr& piece) { return Contains(excluded, piece->id); });
    // Excluded pieces are gone before the count is compared, so a puzzle's weight can change
    // within one chest. With loweredProbabilityPieces at 2, four locked pieces weigh 1 each; once
    // two are excluded, 2 >= 2 holds and the other two weigh the multiplier.
    const float weight = puzzle->loweredProbabilityPieces >= static_cast<int>(locked.size())
                             ? puzzle->loweredProbabilityMultiplier
                             : 1.0f;
    for (const auto& piece : locked) candidates.push_back({.Piece = *piece, .Probability = weight});
  }
  return candidates;
}

// Null means no config or no chest of that rarity; the first of several equal entries wins. The
// pointer leads into the config's own list and owns nothing.
const IQPuzzleGachaDataModel* GetGachaDataModelFromRarityQry::Execute(std::string_view gachaRarity) {
  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  if (!config) return nullptr;
  const auto found = std::ranges::find(config->gachaDataModels, gachaRarity, &IQPuzzleGachaDataModel::rarity);
  return found == config->gachaDataModels.end() ? nullptr : &*found;
}

std::string GetAssetBundleIdForGachaRarityQry::Execute(std::string_view gachaRarity) {
  const auto* chest = GetGachaDataModelFromRarityQry::Execute(gachaRarity);
  return chest ? chest->assetBundleId : std::string();
}

void UnlockNextPuzzleTierIfSoftLockedCmd::Execute(const std::vector<std::string>* excluded) {
  const auto lockedPuzzles = GetAllLockedPuzzlesQry::Execute(false);
  if (lockedPuzzles.empty()) return;
  auto lockedPieces = GetAllLockedPuzzlePiecesQry::Execute(true);
  // Draw passes its list so that pieces drawn but still locked count as gone. With null, only
  // pieces really unlocked do.
  if (excluded) std::erase_if(lockedPieces, [&](const std::string& id) { return Contains(*excluded, id); });
  if (!lockedPieces.empty()) return;
  ZentrioLogger::Log("<color=red>IQPuzzles were soft locked. Unlocking next puzzle tier.");
  // The lowest unlock value among the locked puzzles becomes the new one: values 5, 3 and 3 give
  // 3. min_element has an element to point at because an empty list returned above.
  IQPuzzleProgressionState::SetPuzzleUnlockValue(
      (*std::ranges::min_element(lockedPuzzles, {}, [](const PuzzlePtr& puzzle) {
        return puzzle->UnlockValue;
      }))->UnlockValue);
}

void SetPendingGachaResultsCmd::Execute(std::shared_ptr<IQPuzzleGachaResultsDataModel> results) {
  // Read before the move, which leaves `results` null.
  const bool chest = results != nullptr;
  IQPuzzleProgressionState::SetPendingGachaResults(std::move(results));
  if (chest) SetPuzzleFeatureRevealedCmd::Execute();
}

bool HasPendingGachaResultQry::Execute() { return IQPuzzleProgressionState::HasPendingGachaResults(); }

// A second call finds nothing pending and returns, so a chest is not paid twice. The results are
// read again after the state is cleared, so `pending` has to keep them alive until the report.
void RewardPendingGachaResultsCmd::Execute() {
  const auto pending = IQPuzzleProgressionState::PendingGachaResults();
  if (!pending) return;
  for (const auto& id : pending->piecesAwarded) UnlockPuzzlePieceCmd::Execute(id);
  for (const auto& video : pending->rewardedVideoPieces)
    if (video.rewarded) UnlockPuzzlePieceCmd::Execute(video.piece);
  IQPuzzleProgressionState::RewardGacha(*pending);
  SetPendingGachaResultsCmd::Execute(nullptr);
  // Needs no exclusion list, since the chest's pieces are unlocked by now.
  UnlockNextPuzzleTierIfSoftLockedCmd::Execute(nullptr);
  SendChestOpened(*pending);
}

}  // namespace Kestrel
