// What a chest holds, drawn when it is earned: locked pieces, each by rolling a puzzle rarity from the chest's odds and
// then a piece of an available puzzle of that rarity, those of nearly finished puzzles weighted down. The pieces stay
// locked until the chest is opened and RewardPendingGachaResultsCmd gives them.
#pragma once

#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/puzzle_random.h"
#include "prelude.h"

namespace Kestrel {

struct GetGachaRewardsQry {
  // Fills "piecesAwarded" and "rewardedVideoPieces" of a chest whose rarity and source are set.
  static void Execute(IQPuzzleGachaResultsDataModel& results, Random& random = PuzzleRandom::Stream());
  // A rarity that still has a piece outside `excluded`, trying the others in the rolled one's fallback order; else "".
  static std::string GetPuzzleRarityToReward(const std::vector<RarityProbabilityContainer>& odds,
                                             const std::vector<std::string>& excluded, Random& random);
  // Odds that add up to less than the roll give the first rarity; no odds give "".
  static std::string RollPuzzleRarity(const std::vector<RarityProbabilityContainer>& odds, Random& random);
  // By weight, from among the candidates; null when none qualifies.
  static const IQPuzzlePieceDataModel* GetPieceFromPieceProbabilities(
      const std::vector<GachaPieceProbabilityContainer>& candidates, Random& random);
};

// The rarity to try after `current`, for a roll of `start`; "" after the last.
struct GetFallbackGachaPieceRewardRarityQry {
  static std::string Execute(std::string_view start, std::string_view current);
};

// The locked pieces outside `excluded`, puzzle after puzzle; those of a puzzle with at most "loweredProbabilityPieces"
// left weigh its "loweredProbabilityMultiplier", all others 1.
struct GetLockedPiecesWithProbabilitiesFromPuzzlesQry {
  static std::vector<GachaPieceProbabilityContainer> Execute(const PuzzleList& puzzles,
                                                             const std::vector<std::string>& excluded);
};

struct GetGachaDataModelFromRarityQry {
  static const IQPuzzleGachaDataModel* Execute(std::string_view gachaRarity);
};
struct GetAssetBundleIdForGachaRarityQry {
  static std::string Execute(std::string_view gachaRarity);
};

// When every available piece is unlocked (or excluded) while locked puzzles remain, opens the lowest locked tier.
struct UnlockNextPuzzleTierIfSoftLockedCmd {
  static void Execute(const std::vector<std::string>* excluded);
};

// Null clears it; a chest reveals the feature.
struct SetPendingGachaResultsCmd {
  static void Execute(std::shared_ptr<IQPuzzleGachaResultsDataModel> results);
};
// Gives the pending chest's pieces and the video pieces taken, advances the counters and clears it.
struct RewardPendingGachaResultsCmd {
  static void Execute();
};

}  // namespace Kestrel
