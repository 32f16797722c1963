// What the game scene shows once no shape fits: the offer to carry on, the "no space left" banner and the end screen.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GameEndScreen;
class GameReviveCtrl;
class NoSpaceLeftCtrl;
class WellDoneScreen;

GameReviveCtrl& BuildReviveOffer(Node& parent);
NoSpaceLeftCtrl& BuildNoSpaceBanner(Node& parent);
GameEndScreen& BuildEndScreen(Node& parent);
WellDoneScreen& BuildWellDoneBanner(Node& parent);

}  // namespace Kestrel
