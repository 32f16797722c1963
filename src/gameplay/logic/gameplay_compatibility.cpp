#include "gameplay/core/gameplay_compatibility.h"

#include "gameplay/logic/layered/runtime/gameplay_runtime.h"

namespace Kestrel {

bool IGameplayCompatibility::NewGameplay() {
  return dynamic_cast<const Layered::GameplayRuntime*>(Instance().Get()) != nullptr;
}

// Only the layered engine has tiles and replays; callers ask NewFeaturesSupported or NewGameplay first.
std::vector<Layered::TileIndex> IGameplayCompatibility::NEW_EnumerateTilesOfType(MechanicBlockTypes) const {
  throw std::logic_error("This engine has no tiles to enumerate");
}

Layered::TileState IGameplayCompatibility::NEW_GetTileStateCopy(Layered::TileIndex) const {
  throw std::logic_error("This engine has no tiles to copy");
}

void IGameplayCompatibility::TryReplay(std::optional<Layered::VisualReplayData>) {
  throw std::logic_error("This engine plays no replays");
}

}  // namespace Kestrel
