// What the game scene shows once no shape fits: the offer to carry on, the "no space left" banner and the end screens.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GameEndScreen;
class GameOverCtrl;
class GameReviveCtrl;
class NoSpaceLeftCtrl;
class WellDoneScreen;

// A card of a level's score over its target, whose term has the parameter SCORE. Drawn at a smaller scale, its quiet
// lines grow to keep the least size of the type.
struct TargetCard {
  Node& root;
  Text& score;
  Text& target;
};
TargetCard BuildTargetCard(Node& parent, std::string name, float scale = 1);

GameReviveCtrl& BuildReviveOffer(Node& parent);
NoSpaceLeftCtrl& BuildNoSpaceBanner(Node& parent);
// The end of a lost journey level: the score against the target, or the goals left, with Retry and Home.
void BuildLostLevelScreen(Node& parent, GameOverCtrl& gameOver);
GameEndScreen& BuildEndScreen(Node& parent);
WellDoneScreen& BuildWellDoneBanner(Node& parent);

}  // namespace Kestrel
