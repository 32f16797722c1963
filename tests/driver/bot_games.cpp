/*
 * Plays classic games on masks alone: Play seeds the shared random generator, resets the shared
 * game state, then lets the player move, with a deal before every third move, until it returns no
 * move. That state is global, so two games must not be interleaved.
 */
#include "tests/driver/bot_games.h"

#include "engine/io/resources.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"

namespace Testing {

using namespace Kestrel;

BotGames::BotGames()
    : config(ParseJson<InvisibleHandConfigData>(Resources::Text("OfflineData/ClassicInvHand").value(),
                                                JsonFlags::Fields)) {
  ShapeState::InitOrSetToDefault();
  pool = ShapeState::AllShapes();
  // The special shapes are listed last.
  pool.erase(std::ranges::find(pool, "Cup_0", &ShapeData::name), pool.end());
}

ShapeList BotGames::Deal(BoardMask filled, int bankRefreshCount) const {
  GameStates& states = GameStates::Get();
  states.ResetBeforeRound();
  // The count reaches the query through the shared state, so it has to be in place before the
  // query runs.
  states.BankRefreshCount = bankRefreshCount;
  return GetShapesBasedOnScoresQry::Execute(pool, config, {filled}, std::popcount(~filled));
}

int BotGames::Play(const Player& player, std::uint64_t seed) {
  Random::Shared() = Random(seed);
  GameStates::Get().ResetBeforeGame();
  ResetAllShapesCmd::Execute(ResetWhen::BeforeGame);

  BotPosition position;
  for (int moves = 0;; ++moves) {
    DealIfDue(position, moves);
    const std::optional<BotMove> move = player(position);
    if (!move) return moves;
    position = position.After(*move);
  }
}

void BotGames::DealIfDue(BotPosition& position, int moves) {
  // Moves 0, 3, 6 and 9 deal with refresh counts 0, 0, 1 and 2.
  if (moves % 3 != 0) return;
  // The bank counts a refresh only after it has dealt, so the first two banks both see 0.
  const ShapeList bank = Deal(position.filled, std::max(0, moves / 3 - 1));
  OnDealt.Raise(position.filled, bank);
  // Added after the deal, so a bank is not yet in the history while it is being chosen.
  std::vector<std::string>& names = GameStates::Get().ShapeBankHistory.emplace_back();
  for (int slot = 0; slot < 3; ++slot) {
    position.bank[slot] = ShapeMask(*bank.at(slot));
    names.push_back(bank[slot]->name);
  }
}

}  // namespace Testing
