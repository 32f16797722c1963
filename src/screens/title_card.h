// The picture that the splash and the loading scene share, so that the change from one to the other cannot be seen.
#pragma once

#include "prelude.h"

namespace Kestrel {

// How long the title takes to arrive.
inline constexpr float kTitleSeconds = 1;

// The sky, the logo and its motto, which either arrive or are simply there. Gives the screen, for all else.
Node& BuildTitleCard(Node& root, std::string name, bool arriving);
// In a scene that follows the title card: its title, fading away over the scene's own fade-in.
void FadeOutTitleCard(Node& root);

}  // namespace Kestrel
