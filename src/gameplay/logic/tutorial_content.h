// The tutorial's content, read from its bundle's record against the shape catalogue.
#pragma once

#include "prelude.h"
#include "shared/data/presentation.h"

namespace Kestrel {

// The tutorial's rounds as the "tutorial" bundle carries them, with its shapes named from the shipped catalogue. Throws
// BadData for a record that does not read, names an unknown shape or has a round without a board.
std::shared_ptr<const TutorialDataModel> ReadTutorialDataModel(const Json& record);

}  // namespace Kestrel
