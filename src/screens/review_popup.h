// The pop-up that asks for a rating. It shows over whatever scene it is built in, and closes itself.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildReviewPopup(Node& screen);

}  // namespace Kestrel
