/*
 * Turns a JSON resource into the view's settings in two stages. AssetsFile first takes the plain
 * values straight into the assets and keeps the nested records as raw Json; ParseVisualLayerAssets
 * then reads those through ListMovement and ListShake. The picture table comes next and the
 * preview template last, because the template captures both the table and the tile size.
 * LoadVisualLayerAssets wraps this with a fallback, so its callers get usable settings without
 * handling a JsonError from a bad file.
 */
#include "gameplay/presentation/visuals/visual_layer_assets.h"

#include "engine/io/resources.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/mechanic_view_table.h"

namespace Kestrel::Visuals {

namespace {

constexpr std::string_view kAssetsFile = "Data/VisualLayerAssets";

// The binding is by position and must name every field of CellMovementConfig in declaration order,
// so a change to that struct has to be repeated here. startFinishActions is bound for that reason
// alone: it is absent from the list below, so the file cannot set it.
void ListMovement(void* record, JsonMembers& m) {
  auto& [orderCells, rowFirst, rowDescending, columnDescending, delayBetweenCells, delayBetweenRows,
         delayBetweenColumns, delayBeforeMovement, cellMovementTime, delayAfterMovement, cellMovementCurve,
         cellScaleCurve, showShadow, shadowAlpha, scaleCurveMaxValue, shadowPositionMaxValue, startFinishActions] =
      *static_cast<CellMovementConfig*>(record);
  JSON_FIELDS(m, orderCells, rowFirst, rowDescending, columnDescending, delayBetweenCells, delayBetweenRows,
              delayBetweenColumns, delayBeforeMovement, cellMovementTime, delayAfterMovement, cellMovementCurve,
              cellScaleCurve, showShadow, shadowAlpha, scaleCurveMaxValue, shadowPositionMaxValue);
}

// Bound by position as well: swapping two fields of the same type in ScreenShakeData would still
// compile, but each would then be read under the other's key.
void ListShake(void* record, JsonMembers& m) {
  auto& [duration, delay, strengthMin, strengthMax, vibratoMin, vibratoMax, randomness, mode, fadeOut] =
      *static_cast<ScreenShakeData*>(record);
  JSON_FIELDS(m, duration, delay, strengthMin, strengthMax, vibratoMin, vibratoMax, randomness, mode, fadeOut);
}

struct ImageTableFile {
  std::vector<std::string> sprites;
  void Members(JsonMembers& m) { JSON_FIELDS(m, sprites); }
};

// The four records stay raw here because each needs its own field list, and because a record that
// is left out must stay recognisable as null later.
struct AssetsFile {
  VisualLayerAssets assets;
  std::string tileImageLut;
  Json defaultCellMovementConfig, movementConfigForShuffle, movementConfigForMagnet, sequenceClearShakeConfig;

  // The first keys are spelled out because the members of VisualLayerAssets begin with a capital
  // and the file's keys do not.
  void Members(JsonMembers& m) {
    m("tileSize", assets.TileSize);
    m("collectionDelay", assets.CollectionDelay);
    m("entranceDelay", assets.EntranceDelay);
    m("spawnFromOtherTileDelay", assets.SpawnFromOtherTileDelay);
    m("dropDelayPerCell", assets.DropDelayPerCell);
    m("lineClearEffectSequenceDuration", assets.LineClearEffectSequenceDuration);
    m("mergePreviewLayer", assets.MergePreviewLayer, JsonFlags::EnumNames);
    JSON_FIELDS(m, tileImageLut, defaultCellMovementConfig, movementConfigForShuffle, movementConfigForMagnet,
                sequenceClearShakeConfig);
  }
};

// A null record gives a config with the struct's defaults, not a null pointer, so the view can
// read the result without a check.
std::shared_ptr<const CellMovementConfig> ReadMovement(const Json& json, std::string_view name) {
  auto config = std::make_shared<CellMovementConfig>();
  if (!json.IsNull()) JsonMembers::ReadRecord(json, config.get(), &ListMovement, JsonContext{}.Member(name));
  return config;
}

// Without a name, the classic board's pictures, gems and the other mechanics' blocks among them.
std::shared_ptr<const ShapeImageLutDataModel> LoadImageTable(const std::string& name) {
  if (name.empty()) return BlockImages();
  auto table = std::make_shared<ShapeImageLutDataModel>();
  // Every name adds an entry, in the file's order, because a picture is looked up by its position:
  // a name dropped here would shift all the pictures after it.
  for (const std::string& sprite : ParseJsonOr<ImageTableFile>(Resources::Text(name).value_or(""), name).sprites)
    table->sprites.push_back(Sprite::Find(sprite));
  return table;
}

// A cell's hover and line-clear preview, as on the classic board: a block picture and an overlay, both unseen until
// a preview shows them; the mechanics dress it as they dress the classic cell's.
Template ClassicPreviewCell(std::shared_ptr<const ShapeImageLutDataModel> images, float size) {
  // The closure holds a share of the table, so the pictures live as long as the template does, and
  // each cell made from it points to the same table.
  return [images = std::move(images), size](Node& parent) -> Node& {
    Node& node = parent.AddChild("Preview").Place({}, Vec2(size));
    auto& preview = node.Add<GridTileUiPreviewCtrl>();
    preview.shapeImageLutDataModel = images;
    // These hooks run before the loop below makes the two images, so a hook cannot count on
    // cellMainImage or cellOverlayImage yet.
    ForEachViews(AllMechanics(), [&preview](const MechanicViews& views) {
      if (views.dressTilePreview) views.dressTilePreview(preview);
    });
    // White at alpha 0 hides the image while leaving its tint neutral, so raising the alpha is
    // enough to show a picture in its own colours.
    for (auto [image, name] : {std::pair{&preview.cellMainImage, "Block"}, {&preview.cellOverlayImage, "Overlay"}})
      *image = node.AddChild(name).Place({}, Vec2(size)).Add<Image>(Sprite{}, kWhite.WithAlpha(0));
    return node;
  };
}

}  // namespace

VisualLayerAssets ParseVisualLayerAssets(std::string_view text) {
  auto file = ParseJson<AssetsFile>(text);
  VisualLayerAssets& assets = file.assets;
  assets.DefaultCellMovementConfig = ReadMovement(file.defaultCellMovementConfig, "defaultCellMovementConfig");
  assets.MovementConfigForShuffle = ReadMovement(file.movementConfigForShuffle, "movementConfigForShuffle");
  assets.MovementConfigForMagnet = ReadMovement(file.movementConfigForMagnet, "movementConfigForMagnet");
  // Read into the member in place, so a file without this record keeps the struct's default shake.
  if (!file.sequenceClearShakeConfig.IsNull())
    JsonMembers::ReadRecord(file.sequenceClearShakeConfig, &assets.SequenceClearShakeConfig, &ListShake,
                            JsonContext{}.Member("sequenceClearShakeConfig"));
  assets.TileImageLut = LoadImageTable(file.tileImageLut);
  assets.PreviewCellTemplate = ClassicPreviewCell(assets.TileImageLut, assets.TileSize);
  // assets is a reference into the local file object, so without the move the whole struct would
  // be copied.
  return std::move(assets);
}

VisualLayerAssets LoadVisualLayerAssets() {
  const std::string text = Resources::Text(kAssetsFile).value_or("");
  try {
    if (!text.empty()) return ParseVisualLayerAssets(text);
  } catch (const JsonError& error) {
    LogBadJson(kAssetsFile, error);
  }
  // Parsing an empty object, instead of returning a plain VisualLayerAssets, also fills in the
  // movement configs, the picture table and the preview template, which would otherwise be null.
  return ParseVisualLayerAssets("{}");
}

}  // namespace Kestrel::Visuals
