// Whole classic games between a bot and shape selection, with no scene around them.
#pragma once

#include "gameplay/classic/shape_selection.h"
#include "tests/driver/bot.h"

namespace Testing {

// Needs a running App. It loads the shipped catalogue, without its special shapes, and the shipped difficulty.
class BotGames {
 public:
  using Player = std::function<std::optional<BotMove>(const BotPosition&)>;

  BotGames();

  Kestrel::ShapeList Deal(BoardMask filled, int bankRefreshCount) const;
  // The number of moves made before no shape fitted.
  int Play(const Player& player, std::uint64_t seed);
  // Deals a bank before every third move, as the game does, and records it where selection looks for what it dealt.
  void DealIfDue(BotPosition& position, int moves);

  Kestrel::InvisibleHandConfigData config;
  Kestrel::ShapeList pool;
  // With the board that each bank was chosen for.
  Engine::Event<BoardMask, const Kestrel::ShapeList&> OnDealt;
};

}  // namespace Testing
