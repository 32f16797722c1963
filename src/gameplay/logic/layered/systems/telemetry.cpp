#include "gameplay/logic/layered/systems/telemetry.h"

#include "gameplay/session/game_events.h"
#include "shared/data/board.h"

namespace Kestrel::Layered {

void DebugTelemetryReceiver::OnCellChanged(CellPosition position, TileSize size) {
  // The board is the classic one, 8 wide.
  GameEvents::Get().OnCellChange.Raise(Vec2i(position.value % kBoardSize, position.value / kBoardSize),
                                       Vec2i(size.Width, size.Height));
}

}  // namespace Kestrel::Layered
