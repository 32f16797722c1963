/*
 * Turns the layered logic's cells and tile ids into nodes on the canvas, and screen points back
 * into cells. Initialize sets the cell centres and builds the layer containers and previews, so it
 * must run before cells, layers or previews are asked for. A tile is popped from the pool,
 * initialised with the one set of actions that the board's tiles share, and kept in the lookup
 * under its id until KillTile or the next Initialize pushes it back. Through those actions tiles
 * call back here to change container, start flights and play feedback.
 */
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"

#include "gameplay/classic/grid_tile.h"
#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "shared/shell/feedback.h"

namespace Kestrel::Visuals {

namespace {

constexpr float kWarmUpMsPerFrame = 4;

Node& AddStretched(Node& parent, std::string name) { return parent.AddChild(std::move(name)).Stretch(); }

}  // namespace

VisualBoardFacade::VisualBoardFacade(std::shared_ptr<const VisualBoardConfig> config, TilePool& tilePool,
                                     VisualBoardNodes nodes, Handle<IndicatorSpawner> indicatorSpawner,
                                     Handle<FeedbackManager> feedbackManager,
                                     std::shared_ptr<VisualTileDebugger> tileDebugger,
                                     std::function<void(Tile&, std::optional<TrackId>)> readyToAdvance,
                                     std::function<void(Tile&)> onEnter, std::function<void(Tile&)> onExit)
    : config_(std::move(config)),
      tileActions_(std::make_shared<TileActions>()),
      tilePool_(tilePool),
      nodes_(nodes),
      indicatorSpawner_(std::move(indicatorSpawner)),
      feedbackManager_(std::move(feedbackManager)),
      tileDebugger_(std::move(tileDebugger)) {
  // The tiles outlive no facade in play, but a routine of a pooled tile may report after it: the actions hold no
  // reference to the facade that is not checked.
  tileActions_->OnStateFinished = std::move(readyToAdvance);
  tileActions_->OnEnter = std::move(onEnter);
  tileActions_->OnExit = std::move(onExit);
  tileActions_->OnSetRenderingOrder = [this](Tile& tile, bool flying) { OnTileSetRenderingOrder(tile, flying); };
  tileActions_->OnCollectionStarted = [this](Tile& tile) { return OnTileCollectionStarted(tile); };
  tileActions_->OnPlayFeedback = [this](Tile& tile, const Template& feedback) { OnTilePlayFeedback(tile, feedback); };
}

void VisualBoardFacade::Initialize(int width, int height, float tileSizeInPixels,
                                   std::span<const MechanicBlockTypes> possibleMechanics) {
  // The lookup is emptied before the loop walks its old contents, so code reached from the pool or
  // the debugger finds no tile of the old board by id. Handles whose tile is already gone are
  // skipped.
  for (const auto& [id, tile] : std::exchange(tileLookup_, {}))
    if (tile) {
      tilePool_.Push(tile->Type, *tile);
      if (tileDebugger_) tileDebugger_->RemoveTile(*tile);
    }
  Width = width;
  Height = height;
  TotalCells = width * height;
  tileSizeInPixels_ = tileSizeInPixels;
  // The board's node is sized by the configured tile size, the cell centres below by the argument.
  // VisualLayer passes the same value for both; clicks match the drawn cells only while the two
  // agree.
  nodes_.grid.size = Vec2(config_->TileSize * width, config_->TileSize * height);
  const float s = tileSizeInPixels;
  cellCanvasPositions_.clear();
  // With eight columns of 128 the first centre lies at 0 - 64 × 7 = -448 and the last at 896 - 448
  // = 448. Eight rows start at +448 and go down. Going row by row makes the index in this list the
  // cell's number.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      cellCanvasPositions_.emplace_back(column * s - s * 0.5f * (width - 1), s * 0.5f * (height - 1) - row * s);
  figureHoverInfoLookup_.clear();
  // Comes after the measures above, because the previews read both TotalCells and the cell
  // centres.
  BuildLayers();
  tilePool_.WarmPool(kWarmUpMsPerFrame, possibleMechanics);
}

void VisualBoardFacade::BuildLayers() {
  for (LayerParentSet& set : layerParents_)
    if (set.Parent) set.Parent->DestroyChildren();
  previewCells_.clear();
  // The grounded set must stay first and the flying one second: GetLayerParent picks them by
  // index.
  layerParents_ = {LayerParentSet{nodes_.grounded, {}}, LayerParentSet{nodes_.flying, {}}};
  for (LayerParentSet& set : layerParents_) {
    const bool grounded = &*set.Parent == &nodes_.grounded;
    for (const MechanicBlockTypes type : config_->Layers) {
      set.LayerParents.emplace_back(AddStretched(*set.Parent, EnumName(type)));
      if (grounded && type == config_->MergePreviewLayer) previewLayerT_ = AddStretched(*set.Parent, "MergePreviews");
    }
  }
  // Without a preview layer or template the list stays empty: ClearHoverPreviews then does
  // nothing, while SetHoverPreview throws from at().
  if (!previewLayerT_ || !config_->PreviewCellTemplate) return;
  for (int cell = 0; cell < TotalCells; ++cell) {
    auto& preview = Instantiate<GridTileUiPreviewCtrl>(*previewLayerT_, config_->PreviewCellTemplate);
    preview.GetNode().position = GetCellCanvasPosition({cell});
    previewCells_.emplace_back(preview);
  }
}

Vec2 VisualBoardFacade::GetCellCanvasPosition(Layered::CellPosition cell, Layered::TileSize size) const {
  const float s = tileSizeInPixels_;
  // The cell is the tile's top-left one, and the shift leads from its centre to the middle of the
  // whole tile: two by two cells of 128 move it by (64, -64), a single cell by nothing. A cell off
  // the board throws.
  return cellCanvasPositions_.at(cell.value) + Vec2(s * (size.Width - 1) * 0.5f, -s * (size.Height - 1) * 0.5f);
}

Vec2 VisualBoardFacade::GetCellScreenPosition(Layered::CellPosition cell, Layered::TileSize size) const {
  return nodes_.grounded.ToWorld() * GetCellCanvasPosition(cell, size);
}

std::pair<Vec2, Vec2> VisualBoardFacade::GetHorizontalSequenceBounds(int row) const {
  return GetSequenceMinMax({row * Width}, {row * Width + Width - 1});
}

std::pair<Vec2, Vec2> VisualBoardFacade::GetVerticalSequenceBounds(int column) const {
  // On a board of 8 by 8, column 3 runs from cell 3 to cell 3 + 8 × 7 = 59.
  return GetSequenceMinMax({column}, {column + Width * (Height - 1)});
}

std::pair<Vec2, Vec2> VisualBoardFacade::GetSequenceMinMax(Layered::CellPosition first,
                                                           Layered::CellPosition last) const {
  const float half = tileSizeInPixels_ / 2;
  return {cellCanvasPositions_.at(first.value) + Vec2(-half, half),
          cellCanvasPositions_.at(last.value) + Vec2(half, -half)};
}

std::optional<Layered::CellPosition> VisualBoardFacade::GetCellAtNormalizedPosition(float x, float y) const {
  // Rows count down from the top, so the row from the bottom is found first; rounding down keeps a point left of or
  // below the board off it.
  const int column = FloorToInt(x * Width), row = Height - 1 - FloorToInt(y * Height);
  // The far edges count as outside: with eight columns x = 1 gives column 8, and with eight rows y
  // = 1 gives row 8 - 1 - 8 = -1, while y = 0 gives row 7, the bottom one.
  if (column < 0 || column >= Width || row < 0 || row >= Height) return std::nullopt;
  return Layered::CellPosition{row * Width + column};
}

std::optional<Layered::CellPosition> VisualBoardFacade::GetCellClick(Vec2 screenPosition) const {
  // The node's position is taken as its centre, so half the scaled size comes off to reach the
  // corner that the fractions start from.
  const Vec2 centre = nodes_.grid.WorldPosition(), size = nodes_.grid.size * nodes_.grid.WorldScale();
  const Vec2 corner = centre - size / 2.f;
  return GetCellAtNormalizedPosition((screenPosition.x - corner.x) / size.x, (screenPosition.y - corner.y) / size.y);
}

Vec2 VisualBoardFacade::GetRandomPositionOutsideScreen(float spawnOffset, Random& random) const {
  const float height = random.Value() * (kScreenSize.y + spawnOffset);
  return {random.Value() < 0.5f ? -spawnOffset : kScreenSize.x + spawnOffset, height};
}

// Null both for an unknown id and for an entry whose tile has been destroyed, so GetTile throws in
// either case.
Tile* VisualBoardFacade::FindTile(TileId id) const {
  const auto found = tileLookup_.find(id);
  return found == tileLookup_.end() || !found->second ? nullptr : &*found->second;
}

Tile& VisualBoardFacade::GetTile(TileId id) const {
  if (Tile* tile = FindTile(id)) return *tile;
  throw std::out_of_range(fmt::format("No visual tile has the id {}", id.value));
}

// The callback must not create or kill tiles: that changes the map under the loop and can
// invalidate its iterator.
void VisualBoardFacade::ForEachTile(const std::function<void(Tile&)>& each) const {
  for (const auto& [id, tile] : tileLookup_)
    if (tile) each(*tile);
}

// A layer's number is the kind's place in the configured list, the order in which BuildLayers made
// the containers.
int VisualBoardFacade::LayerOf(MechanicBlockTypes type) const {
  const auto found = std::ranges::find(config_->Layers, type);
  if (found == config_->Layers.end()) throw std::out_of_range(fmt::format("{} has no tile layer", type));
  return static_cast<int>(found - config_->Layers.begin());
}

Node& VisualBoardFacade::GetLayerParent(MechanicBlockTypes type, bool flying) const {
  return *layerParents_[flying ? 1 : 0].LayerParents.at(LayerOf(type));
}

Tile& VisualBoardFacade::CreateAndInitializeTile(const Layered::TileInitData& data, Layered::CellPosition cell) {
  // Checked before the pop, so that a refused id takes no tile from the pool.
  if (tileLookup_.contains(data.Id))
    throw std::logic_error(fmt::format("The visual tile {} is already on the board", data.Id.value));
  const Vec2 position = GetCellCanvasPosition(cell, data.Size);
  Tile& tile = tilePool_.Pop(data.Type);
  Node& node = tile.GetNode();
  node.SetParent(nodes_.tilesInactive, Node::Keep::WorldPlace);
  node.name = fmt::format("{}_{}_x{}", data.Type, data.Id.value, tile.InitCounter);
  node.size = Vec2(config_->TileSize * data.Size.Width, config_->TileSize * data.Size.Height);
  tile.Variant = data.Variant;
  tile.Type = data.Type;
  tile.Size = data.Size;
  const Sprite sprite = config_->tileSprite ? config_->tileSprite(data.Type, data.Variant) : Sprite{};
  Handle<Node> marker;
  if (const Template& landing = GetTileConfig(data.Type).LandingIndicatorTemplate) {
    marker = Instantiate(nodes_.landingIndicators, landing);
    marker->SetActive(false);
  }
  // Kind 1 reads entry 0. For a kind numbered 0 the unsigned subtraction wraps to a huge number,
  // which fails the range check below and gives the default archetype, as does a kind beyond the
  // list.
  const auto archetype = static_cast<std::size_t>(data.Type) - 1;
  auto context = tile.Init(data.Id, data.Hp, data.Shield, data.Variant, sprite, marker, tileActions_, position,
                           archetype < config_->TileArchetypes.size() ? config_->TileArchetypes[archetype]
                                                                      : Layered::TileArchetype{.Type = data.Type});
  // Only now can the tile be found by id: an action that Init itself sets off cannot look it up
  // through GetTile.
  tileLookup_.emplace(data.Id, tile);
  if (tileDebugger_) tileDebugger_->AddTile(tile, std::move(context));
  return tile;
}

void VisualBoardFacade::KillTile(TileId id) {
  const auto found = tileLookup_.find(id);
  if (found == tileLookup_.end()) return;
  // The pool is chosen by the tile's present kind. The entry goes even when its tile has already
  // been destroyed, which frees the id.
  if (Tile* tile = found->second.Get()) {
    tilePool_.Push(tile->Type, *tile);
    if (tileDebugger_) tileDebugger_->RemoveTile(*tile);
  }
  tileLookup_.erase(found);
}

void VisualBoardFacade::OnTileSetRenderingOrder(Tile& tile, bool flying) {
  // Keeping the world place lets a tile pass between the sets without a jump on the screen.
  tile.GetNode().SetParent(GetLayerParent(tile.Type, flying), Node::Keep::WorldPlace);
}

// The item is made now, while the goal that the tile counts towards is still the level's own: the collection may play
// on after the level is won, when the journey already holds the next level's goals.
SpawnIndicator VisualBoardFacade::OnTileCollectionStarted(Tile& tile) {
  const auto item =
      indicatorSpawner_ && config_->indicatorItem ? config_->indicatorItem(tile.Type, tile.Variant) : nullptr;
  // The tile is held by handle, so one destroyed before the count arrives spawns nothing; the item
  // lives as long as this closure.
  return [this, tile = Handle<Tile>(tile), item](int count) {
    if (count == 0 || !item || !tile || !indicatorSpawner_) return;
    // From the tile's place on the screen, in the space of the flights of its kind.
    const IndicatorPoolCtrl* pool = indicatorSpawner_->GetPool(item->Type());
    // The pool's container comes first, then the pool's own node; with no pool the tile's canvas
    // position serves unconverted.
    const Node* container = !pool ? nullptr : pool->PoolContainer ? pool->PoolContainer.Get() : &pool->GetNode();
    const Vec2 world = tile->GetNode().WorldPosition();
    item->OriginPosition = Vec3(container ? container->WorldToLocal(world) : tile->GetCanvasPosition(), 0);
    for (int i = 0; i < count; ++i) indicatorSpawner_->SpawnIndicator(std::nullopt, item, std::nullopt, {}, {});
  };
}

void VisualBoardFacade::OnTilePlayFeedback(Tile& tile, const Template& feedback) {
  if (feedbackManager_)
    feedbackManager_->Play(feedback, Positions::ScreenPosition{tile.GetPosition(), false}, Parents::TargetType::Grid);
}

void VisualBoardFacade::ClearHoverPreviews() {
  for (const auto& preview : previewCells_)
    if (preview) preview->ClearHover();
}

void VisualBoardFacade::SetHoverPreview(Layered::CellPosition cell, int cellValue, float hoverAlpha) {
  if (const auto& preview = previewCells_.at(cell.value)) preview->SetHover(cellValue, hoverAlpha);
}

// With a width of 8, row 2 marks cells 16 to 23 and column 3 marks 3, 11, 19 and so on down. An
// unknown type throws when it is reached, with the clears before it already marked.
void VisualBoardFacade::ShowClearPreviews(std::span<const Layered::ClearPreviewData> clearPreviews,
                                          ShapeColor clearColor) {
  constexpr int kFilled = 1;  // A full line's cells all hold blocks.
  for (const Layered::ClearPreviewData& clear : clearPreviews) {
    if (clear.Type != Layered::ClearType::Horizontal && clear.Type != Layered::ClearType::Vertical)
      throw std::invalid_argument(fmt::format("Unknown clear type {}", static_cast<int>(clear.Type)));
    const bool row = clear.Type == Layered::ClearType::Horizontal;
    for (int i = 0; i < (row ? Width : Height); ++i) {
      const int cell = row ? clear.Index * Width + i : i * Width + clear.Index;
      if (const auto& preview = previewCells_.at(cell))
        preview->PreviewLineClear(kFilled, static_cast<int>(clearColor));
    }
  }
}

}  // namespace Kestrel::Visuals
