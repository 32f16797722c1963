// The top of the game screen: the score, the best to beat with its announcements, and the streak's heart.
#pragma once

#include "gameplay/scoring/top_score_banner.h"
#include "prelude.h"

namespace Kestrel {

void BuildScoreDisplay(Node& screen);

// The title, icon and colours of each period's best.
std::vector<TopScoreBannerData> TopScoreBannerStyles();

}  // namespace Kestrel
