/*
 * Keeps the catalogue of shapes and answers which of them a game may draw. Each update starts from
 * the shipped shapes, lays the configured records over them one by one, and moves the result into
 * the current database. The records are retained, because the reset around a game has to apply
 * their switches again. The queries at the end filter the database by rarity, lock state and
 * availability.
 */
#include "gameplay/core/shape_catalogue.h"

#include "engine/io/resources.h"
#include "gameplay/core/special_shapes.h"
#include "shared/data/board_mask.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {
bool SpecialShapesInUse() { return GetSpecialShapesUsageEnabledQry::Execute(); }
bool IsSpecial(const ShapeData& shape) { return GetShapeRarityTierQry::Execute(shape.Guid) >= 1; }

bool IsGenerated(const ShapeData& shape) { return shape.IsAvailable && !shape.excludeFromNormalGeneration; }

// Keeps the order and passes over empty slots. The result shares its shapes with the catalogue, so
// a change made through it shows there too.
ShapeList Where(const ShapeList& shapes, bool (*wanted)(const ShapeData&)) {
  ShapeList found;
  for (const auto& shape : shapes) {
    if (shape && wanted(*shape)) found.push_back(shape);
  }
  return found;
}

// The count is compared first, so a mask is only built from as many parts as the shape's size asks
// for.
bool HasBlocks(const ShapeData& shape) {
  return std::ssize(shape.Parts) == shape.Size() && ShapeMask(shape.Parts, shape.Rows, shape.Cols);
}

// The shape with the record applied, unless that leaves it without blocks or with cells that do not fill its size.
std::optional<ShapeData> Overridden(ShapeData shape, const ShapeDTO& dto) {
  // Works on a copy, so a refused record leaves the caller's shape as it was.
  shape.LoadDataFromShapeDto(dto);
  if (HasBlocks(shape)) return shape;
  ZentrioLogger::LogError(fmt::format("Shape \"{}\" is skipped: it has no usable cells", dto.shapeGuid),
                          LogContext::ShapeState);
  return std::nullopt;
}

std::shared_ptr<ShapeData> NewShape(const ShapeDTO& dto) {
  ShapeData blank;
  // The record's id serves as the name too, until the description is applied; a shape that still
  // has no name after that is dropped.
  blank.name = blank.Guid = dto.shapeGuid;
  // A record with a score describes no shape, so the description is read first, without the score.
  ShapeDTO description = dto;
  description.shapeScore = 0;
  std::optional<ShapeData> shape = Overridden(std::move(blank), description);
  return shape && !shape->name.empty() ? std::make_shared<ShapeData>(std::move(*shape)) : nullptr;
}

}  // namespace

std::optional<std::string> ShapeDatabaseService::LoadDefaultJsonData() {
  struct Cache {
    // Read once, when the cache is built; later calls reuse the text.
    const std::optional<std::string> text = Resources::Text("JsonData/ShapeDatabases/ShapeDatabase-All");
  };
  const std::optional<std::string>& text = Static<Cache>().text;
  if (!text) ZentrioLogger::LogError("[LoadDefault]", LogContext::ShapeDatabaseService);
  return text == "" ? std::nullopt : text;
}

std::shared_ptr<ShapeDatabase> ShapeDatabaseService::LoadDatabase(std::string_view name) {
  const std::string resource = fmt::format("ShapeDatabases/{}", name);
  const auto file = ParseJsonOr<std::optional<ShapeDatabaseDTO>>(Resources::Text(resource).value_or(""), resource);
  if (!file) return nullptr;
  auto database = std::make_shared<ShapeDatabase>(std::string(name));
  // An unusable record costs only its own shape; the others keep the file's order.
  for (const ShapeDTO& dto : file->shapes)
    if (auto shape = NewShape(dto)) database->Data.push_back(std::move(shape));
  return database;
}

void ShapeState::InitOrSetToDefault() {
  const std::optional<std::string> text = ShapeDatabaseService::LoadDefaultJsonData();
  if (!text) return;
  try {
    // The whole text is parsed before anything is applied, so a malformed one leaves the current
    // database untouched.
    if (const auto file = ParseJson<std::optional<ShapeDatabaseDTO>>(*text, JsonFlags::Fields))
      LoadValuesFromGs(file->shapes);
  } catch (const JsonSyntaxError& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][ShapeState][InitOrSetToDefault] -> {}. Might be corrupt", error.what()));
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[InitOrSetToDefault] -> {}", error.what()), LogContext::ShapeState);
  }
}

// Builds on a fresh start from the shipped shapes, so records of an earlier update do not pile up
// under the new ones.
void ShapeState::UpdateCurrentDatabaseWithDtoData(const std::vector<ShapeDTO>& dtoShapes) {
  const auto shipped = ShapeDatabaseService::GetDefaultShapeDatabaseFromResources();
  if (!shipped) return ZentrioLogger::LogError("[JQ][UpdateCurrentDatabaseWithDtoData] -> allShapesDbShapes is null!");
  if (dtoShapes.size() != shipped->Data.size())
    ZentrioLogger::Log(fmt::format("DTO Shapes: {}, SO Shapes: {}", dtoShapes.size(), shipped->Data.size()));

  for (const ShapeDTO& dto : dtoShapes) {
    std::shared_ptr<ShapeData> shape = shipped->GetShape(dto.shapeGuid);
    // An id that the shipped shapes lack adds a shape. NewShape leaves the score out, so the full
    // record is applied again below, to old and new shapes alike.
    if (!shape && (shape = NewShape(dto))) shipped->Data.push_back(shape);
    std::optional<ShapeData> overridden = shape ? Overridden(*shape, dto) : std::nullopt;
    // A refused record leaves its shape in the list as it stood, without switching it on.
    if (!overridden) continue;
    *shape = std::move(*overridden);
    // Must follow the assignment, which overwrites the whole shape and this switch with it.
    shape->IsAvailable = true;
    SpecialShapesState::Get().RefreshUnlockedStatus(*shape);
  }

  ShapeState& state = Get();
  // Refused only where there is a database to fall back on; then both it and its retained records
  // stay as they were. The very first load is installed even if no shape is available.
  if (state.currentShapeDatabase_ && std::ranges::none_of(shipped->Data, &ShapeData::IsAvailable))
    return ZentrioLogger::LogError("The override has no usable shape and is ignored", LogContext::ShapeState);
  // The database object is created once and afterwards only refilled, so whoever holds a pointer
  // to it sees the new list. Pointers to single shapes taken earlier still lead to the old ones.
  if (!state.currentShapeDatabase_) state.currentShapeDatabase_ = std::make_shared<ShapeDatabase>();
  *state.currentShapeDatabase_ = std::move(*shipped);
  state.overrides_ = dtoShapes;
  SpecialShapesState::Get().RefreshUnlockedByDefaultStatus();
}

void ShapeState::LoadValuesFromGs(const std::vector<ShapeDTO>& configuredShapes) {
  if (!configuredShapes.empty()) UpdateCurrentDatabaseWithDtoData(configuredShapes);
}

// The reference stays valid before the first load, thanks to the static empty list. Do not keep
// iterators into it across an update, which replaces the contents.
const ShapeList& ShapeState::AllShapes() {
  static const ShapeList kNone;
  return Get().currentShapeDatabase_ ? Get().currentShapeDatabase_->Data : kNone;
}

void ResetAllShapesCmd::Execute(ResetWhen resetWhen) {
  const auto database = ShapeState::GetShapeDatabase();
  // Any other moment leaves the shapes alone.
  if (!database || (resetWhen != ResetWhen::BeforeGame && resetWhen != ResetWhen::AfterGame)) return;
  for (const auto& shape : database->Data) shape->ResetAll();
  // The reset also clears the switches that the override set.
  for (const ShapeDTO& dto : ShapeState::Get().overrides_)
    if (const auto shape = database->GetShape(dto.shapeGuid); shape && shape->IsAvailable) shape->LoadSwitches(dto);
}

int GetBlockValueFromStringQry::Execute(std::string_view name) {
  // A blank name gives -1 silently, while an unknown one is logged as well.
  if (IsBlank(name)) return -1;
  if (const std::optional<ShapeColor> colour = ParseEnum<ShapeColor>(Trim(name), true))
    return static_cast<int>(*colour);
  ZentrioLogger::LogError(fmt::format(" -> Cant find colour {}", name), LogContext::GetBlockValueFromStringQry);
  return -1;
}

std::string GetBlockValueFromStringQry::Execute(int index) {
  // One index past Total is accepted and reads as None; anything beyond it, or below 0, is logged.
  constexpr int kLast = static_cast<int>(ShapeColor::Total) + 1;
  if (index >= 0 && index <= kLast) return EnumName(index == kLast ? ShapeColor::None : static_cast<ShapeColor>(index));
  ZentrioLogger::LogError(fmt::format(" -> There is no colour at index {}", index),
                          LogContext::GetBlockValueFromStringQry);
  return "";
}

// Ignores case, and the first match wins where ids repeat. A shape without an id is never found,
// not even by an empty one.
std::shared_ptr<ShapeData> ShapeDatabase::GetShape(std::string_view shapeGuid) const {
  for (const auto& shape : Data) {
    if (shape && !shape->Guid.empty() && EqualsIgnoreCase(shape->Guid, shapeGuid)) return shape;
  }
  return nullptr;
}

ShapeList ShapeDatabase::GetAllNonSpecialShapes() const {
  return Where(Data, [](const ShapeData& shape) { return !IsSpecial(shape); });
}

ShapeList ShapeDatabase::GetUnlockedShapes() const {
  if (!SpecialShapesInUse()) return GetAllNonSpecialShapes();
  return Where(Data, [](const ShapeData& shape) { return shape.IsUnlocked; });
}

ShapeList ShapeDatabase::GetLockedShapes() const {
  // With special shapes out of use the lock state has no say, and this list equals that of
  // GetUnlockedShapes.
  if (!SpecialShapesInUse()) return GetAllNonSpecialShapes();
  return Where(Data, [](const ShapeData& shape) { return !shape.IsUnlocked; });
}

ShapeList ShapeDatabase::GetUnlockedAndAvailableShapes() const { return Where(GetUnlockedShapes(), IsGenerated); }

ShapeList ShapeDatabase::GetLockedAndAvailableShapes() const { return Where(GetLockedShapes(), IsGenerated); }

// Neither the lock state nor excludeFromNormalGeneration counts here, so a shape kept out of
// normal generation can still be given.
ShapeList ShapeDatabase::GetBankTornadoShapes() const {
  return Where(Data, [](const ShapeData& shape) { return shape.IsAvailable && !shape.excludeFromBankTornado; });
}

}  // namespace Kestrel
