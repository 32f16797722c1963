/*
 * Serves running clips from the cycle's context: a tile lookup also stamps the tile with
 * SequenceIndex, and messages pass on only while VerboseLogging is set.
 */
#include "gameplay/presentation/visuals/clip_behaviour.h"

#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "shared/services/logger.h"

namespace Kestrel::Visuals {

Tile& PlaybackContext::GetTile(TileId id) const {
  Tile& tile = BoardFacade->GetTile(id);
  tile.ActiveSequenceIndex = SequenceIndex;
  return tile;
}

void PlaybackContext::LogVerbose(std::string_view message) const {
  if (VerboseLogging) ZentrioLogger::Log(message, LogContext::Gameplay, LogContext::VisualLayer);
}

}  // namespace Kestrel::Visuals
