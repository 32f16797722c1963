// Two board events, a tile removed from its cells and a tile collected, passed to the receivers that the game scene
// registered. The board tells the broadcaster of every tile it deletes; clearing tells it of every tile collected.
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "shared/data/enums.h"

namespace Kestrel {
struct ILeaderboardGameScoreCalculator;
}

namespace Kestrel::Layered {

struct IGameplayTelemetryReceiver {
  virtual ~IGameplayTelemetryReceiver() = default;
  virtual void OnCellChanged(CellPosition position, TileSize size) = 0;
  virtual void OnCellCollected(ShapeColor shapeColor, MechanicBlockTypes blockType) = 0;
};

// Tells every receiver, in order.
class TelemetryBroadcaster : public IGameplayTelemetryReceiver {
 public:
  explicit TelemetryBroadcaster(std::vector<std::shared_ptr<IGameplayTelemetryReceiver>> receivers = {})
      : receivers_(std::move(receivers)) {}

  void OnCellChanged(CellPosition position, TileSize size) override {
    for (const auto& receiver : receivers_) receiver->OnCellChanged(position, size);
  }
  void OnCellCollected(ShapeColor shapeColor, MechanicBlockTypes blockType) override {
    for (const auto& receiver : receivers_) receiver->OnCellCollected(shapeColor, blockType);
  }

 private:
  std::vector<std::shared_ptr<IGameplayTelemetryReceiver>> receivers_;
};

// Counts every plain tile collected by the layered engine under its colour's name, for the game's report and for the
// league in progress, as the classic engine's own collectors do.
class LeaderboardsTelemetryReceiver : public IGameplayTelemetryReceiver {
 public:
  // Without leagues there is no calculator, and only the game's report counts.
  explicit LeaderboardsTelemetryReceiver(Container& container);
  explicit LeaderboardsTelemetryReceiver(std::shared_ptr<ILeaderboardGameScoreCalculator> scoreCalculator)
      : scoreCalculator_(std::move(scoreCalculator)) {}

  void OnCellChanged(CellPosition, TileSize) override {}
  void OnCellCollected(ShapeColor shapeColor, MechanicBlockTypes blockType) override;

 private:
  std::shared_ptr<ILeaderboardGameScoreCalculator> scoreCalculator_;
};

// Raises the game's cell-change event for the developer overlays. Collections it leaves alone.
struct DebugTelemetryReceiver : IGameplayTelemetryReceiver {
  void OnCellChanged(CellPosition position, TileSize size) override;
  void OnCellCollected(ShapeColor, MechanicBlockTypes) override {}
};

}  // namespace Kestrel::Layered
