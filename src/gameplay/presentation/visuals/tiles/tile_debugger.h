// A developer overlay of the layered board: under each tile of the debugged kinds, a label with its id, kind,
// initialisation count, movement state and flags, which flashes when any of them changes. It shows only with the
// "ShowTileDebug" option on in debug mode; labels are kept while it is hidden, but not refreshed.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
struct IDebugConfig;
}

namespace Kestrel::Visuals {

class TileDebugElement : public Component {
 public:
  Handle<Text> Text;
  Handle<Tile> Tile;
  std::shared_ptr<const TileContext> TileContext;
  TileStateType LastState = TileStateType::None;
};

class VisualTileDebugger {
 public:
  static constexpr float YOffset = -48;

  // `elementTemplate`'s node carries a TileDebugElement with its text.
  VisualTileDebugger(Template elementTemplate, Node& parentT, std::shared_ptr<IDebugConfig> debugConfig);
  VisualTileDebugger(const VisualTileDebugger&) = delete;
  ~VisualTileDebugger() { Dispose(); }

  void OnDebugConfigUpdated();
  void AddTile(Tile& tile, std::shared_ptr<const TileContext> context);
  void RemoveTile(const Tile& tile);
  void Tick();
  void Dispose();
  bool IsShown() const { return show_; }

  static std::string_view GetStateName(TileStateType type);

 private:
  void Refresh(TileDebugElement& element, bool forced);

  Template elementTemplate_;
  Handle<Node> parentT_;
  std::shared_ptr<IDebugConfig> debugConfig_;
  SubscriptionId subscription_ = SubscriptionId::None;
  std::vector<Handle<TileDebugElement>> elements_;
  bool show_ = false;
};

}  // namespace Kestrel::Visuals
