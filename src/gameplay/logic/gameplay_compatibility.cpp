#include "gameplay/core/gameplay_compatibility.h"

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/logic/layered/visual_replay.h"

namespace Kestrel {

// Only the layered engine supports the new features; the checker, which plays on the classic one, does not.
bool IGameplayCompatibility::NewGameplay() {
  const IGameplayCompatibility* engine = Instance().Get();
  return engine && engine->NewFeaturesSupported();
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
