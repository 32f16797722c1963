// The pop-up that opens each pending chest, when the pop-up sequence gives it its turn. It shows over whatever scene it
// is built in, and closes itself.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildChestOpenPopup(Node& screen);

// The tooltip that shows what a chest holds, and its entries for the power-ups, as the views' catalogues hand them out.
Node& BuildRewardTooltip(Node& parent);
Node& BuildRewardEntry(Node& parent, std::string_view icon);

}  // namespace Kestrel
