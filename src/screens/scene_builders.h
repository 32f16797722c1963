// The five scenes, and the root that outlives them. Each is built in a file of its own.
#pragma once

#include "prelude.h"

namespace Kestrel {

void BuildSplashScene(Node& root);
void BuildLoadingScene(Node& root);
void BuildAssetsLoadingScene(Node& root);
void BuildLobbyScene(Node& root);
void BuildGameScene(Node& root);

// Holds the app-wide scope and all else that survives scene loads.
Node& BuildPersistentRoot(Node& parent);

}  // namespace Kestrel
