// The board's mechanics as the player sees them: crates, bunches and their bursts and flights, with their looks.
#pragma once

#include "prelude.h"

namespace Kestrel {

class BaseSpecialMechanicSpawnCtrl;
class GridCtrl;
struct BoxLutDataModel;

std::shared_ptr<const BoxLutDataModel> BoxLooks();
// The crate over a box block of a bank shape.
Node& BuildBankBox(Node& parent);
// The crates of box cells and their bursts, in the board's mechanics layer.
void BuildBoxViews(Node& board, Node& mechanics, GridCtrl& grid);
// The spawners of the firework crates and the balloon bunches, for the board's special mechanics.
std::vector<Handle<BaseSpecialMechanicSpawnCtrl>> AddFireworkAndBalloonSpawners(Node& board);

// What flies to the goals: a firework up and off the board, a balloon that rises and pops.
Node& BuildFlyingFirework(Node& parent);
Node& BuildRisingBalloon(Node& parent);

}  // namespace Kestrel
