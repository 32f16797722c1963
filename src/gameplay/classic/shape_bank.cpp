/*
 * Turns a bank record of up to three shapes into draggable shapes and keeps each slot's record,
 * shape and shape data in step. The current provider's record is checked and paired with catalogue
 * data, the old shapes are destroyed over some frames, and the new ones are created slot by slot
 * before the bank is tested for a possible move. A bank can also be set directly, in place if the
 * slots exist. Starting and sequence banks pass the same check for playable shapes when they are
 * asked for.
 */
#include "gameplay/classic/shape_bank.h"

#include "gameplay/classic/bank_colours.h"
#include "gameplay/classic/placement.h"
#include "gameplay/classic/shape_providers.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/game_end.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/league_providers.h"
#include "gameplay/core/puzzle_providers.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

IGameplayCompatibility& Gameplay() { return *IGameplayCompatibility::Instance(); }

void LogError(std::string_view text) { ZentrioLogger::LogError(text, LogContext::ShapeBankCtrl); }

int CountEmptySlots(const ShapeBankDTO& bank) { return std::count(bank.shapes.begin(), bank.shapes.end(), nullptr); }

// Leaves exactly three slots, each empty or with a shape that can be played. False when all are empty.
bool KeepPlayableShapes(ShapeBankDTO& bank) {
  // Missing slots become empty and any past the third are dropped. A rejected shape empties its
  // own slot, so the others keep their positions.
  bank.shapes.resize(ShapeBankCtrl::kSlots);
  for (auto& dto : bank.shapes) {
    if (!dto || (IsWellFormed(*dto) && GetCellsInShapeQry::Execute(*dto) > 0)) continue;
    LogError(
        fmt::format("Rejected shape {}: its cells do not make a {}x{} shape", dto->shapeGuid, dto->rows, dto->cols));
    dto = nullptr;
  }
  return CountEmptySlots(bank) < ShapeBankCtrl::kSlots;
}

std::shared_ptr<ShapeData> FindByName(const std::shared_ptr<ShapeDatabase>& database, const std::string& name) {
  if (database)
    for (const auto& shape : database->Data)
      if (shape && shape->name == name) return shape;
  return nullptr;
}

// Fills in a record that was saved with a zero in one of these fields; a complete one is left
// alone.
void ValidateSavedShape(ShapeDTO& dto, const ShapeData& shape) {
  if (dto.rows && dto.cols && dto.edges && dto.shapeScore && dto.modifier) return;
  dto.edges = shape.Edges;
  dto.shapeScore = shape.Score();
  dto.modifier = shape.Modifier;
  // Cells that already have their size keep it, in case the catalogue's shape has changed since they were saved.
  if (IsWellFormed(dto)) return;
  dto.rows = shape.Rows;
  dto.cols = shape.Cols;
}

std::shared_ptr<ShapeData> ShapeFromRecord(ShapeDTO dto) {
  auto shape = std::make_shared<ShapeData>();
  shape->name = shape->Guid = dto.shapeGuid;
  dto.shapeScore = 0;  // With a score, only that would be loaded.
  shape->LoadDataFromShapeDto(dto);
  return shape;
}

void PaintInItsColour(ShapeDTO& dto) {
  const int colour = static_cast<int>(dto.shapeColor);
  if (colour <= 0) return;  // That would erase the blocks.
  const bool isClassic = GameStates::Get().GameMode() == GameModes::Classic;
  // The block part of a cell is swapped and the rest kept: if GetUnderlyingBoxCell gives 3 for a
  // value of 203, colour 5 makes it 205. Gem cells are repainted only in Classic, where other
  // non-zero values are logged and left as they are.
  for (int& value : *dto.shapeData) {
    // A box keeps its layers over the repainted block.
    if (BlockTypes::IsStandardCell(value) || (isClassic && BlockTypes::IsGemCell(value)))
      value = value - BlockTypes::GetUnderlyingBoxCell(value) + colour;
    else if (isClassic && value != 0)
      Log::Error("[JQ][LevelCtrl][GenerateShapes] Shape: {} has value {} in its parts data", dto.shapeGuid, value);
  }
}

ShapeTypes ReasonFor(const ShapeData& shape) {
  for (const ShapeTypes type : shape.ShapeTypeList)
    if (type != ShapeTypes::None) return type;
  return shape.ShapeType;
}

void ShowDebugLabel(DraggableShapeCtrl& shape, IDebugConfig& debugConfig) {
  if (!GameServerState::Get().GameServerConfig.IsDebugModeEnabled()) return shape.SetDebugTextActive(false);
  if (!debugConfig.GetValue(InvisibleHandDebugCategory::ShowDebugNames)) return;
  // The name alone: the row of names over the bank has room for one line each, and the debug panel lists the notes.
  shape.SetNameAndEnableText(shape.ShapeData->name);
}

}  // namespace

void ShapeBankCtrl::Inject(Container& container) {
  providersRegistry_ = container.Resolve<ShapesProvidersRegistry>();
  puzzleChests_ = container.TryResolve<IPuzzleChestProgressionProvider>();
  gameEnd_ = container.TryResolve<IGameEnd>();
  providerManager_ = container.Resolve<ShapesProviderManager>();
  debugConfig_ = container.Resolve<IDebugConfig>();

  // The provider has to be registered and made the default before one is chosen, because without a
  // debug choice the default is used.
  providersRegistry_->Register(std::make_shared<RulesAndBoardShapesProvider>(*this));
  providerManager_->ChangeDefaultType<RulesAndBoardShapesProvider>();
  ChooseShapesProvider();
  debugConfig_->OnUpdated.Subscribe(*this, &ShapeBankCtrl::ChooseShapesProvider);
}

void ShapeBankCtrl::OnDestroy() {
  if (providersRegistry_) providersRegistry_->Unregister<RulesAndBoardShapesProvider>();
}

void ShapeBankCtrl::ChooseShapesProvider() {
  switch (debugConfig_->GetValue(GameplayDebugCategory::ShapesProviderType)) {
    case ShapesProviderType::GoodOnly: return providerManager_->Set(typeid(GoodShapesProvider));
    case ShapesProviderType::BadOnly: return providerManager_->Set(typeid(BadShapesProvider));
    default: return providerManager_->SetDefault();
  }
}

std::shared_ptr<ShapeDatabase> ShapeBankCtrl::GetShapeDatabase() {
  if (!shapeDatabase_) shapeDatabase_ = ShapeState::GetShapeDatabase();
  return shapeDatabase_;
}

void ShapeBankCtrl::Generate(bool calculateBankColourOverrides) {
  CalculateCurrentMultiplierCellsOnBoardCmd::Execute(Gameplay());
  Gameplay().ClearFigures();
  ShapeBankDTO bank = providerManager_->Current->Get().value_or(ShapeBankDTO());
  if (calculateBankColourOverrides) CalculateBankColourOverrides();
  // A deal that is still creating shapes must end first, or both would fill the same slots.
  dealing_.Stop();
  dealing_ = GenerateRoutine(std::move(bank));
}

void ShapeBankCtrl::GenerateFromDebugOption() {
  GameStates::Get().DidUseDebugGen = true;
  Generate(true);
}

void ShapeBankCtrl::CalculateBankColourOverrides() {
  if (GameStates::Get().GameMode() == GameModes::Journey)
    bankColourOverrides = GetColourOverrideForBankQry::Execute().value_or(std::vector<int>());
}

Routine ShapeBankCtrl::GenerateRoutine(ShapeBankDTO bank) {
  // Checked before the slots are cleared, so a bank without a playable shape, such as the empty
  // one that stands in for a provider's missing answer, leaves the current shapes where they are.
  const std::optional<ShapeList> shapes = GetShapesForShapeBankDTO(bank);
  if (!shapes) co_return;
  // Empty slots count as used: a bank of two shapes starts at 1.
  shapesUsed_ = CountEmptySlots(bank);
  co_await ClearListRoutine();
  co_await NextFrame();

  mechanics_.Prepare(bank, Gameplay());
  if (!startingColourData_.empty()) bankColourOverrides = startingColourData_;
  // The -1 matches no slot. Otherwise one of the three is drawn, filled or not.
  const int slotFor2x = mechanics_.CanCreate2xBlock() ? Random::Shared().Next(kSlots) : -1;
  const auto leagueColours = IGameColorProbabilityProvider::GetGameColorProbabilityProvider();
  const int leagueSlot = leagueColours && leagueColours->CanOverrideColours() ? Random::Shared().Next(kSlots) : -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    co_await Seconds(CurrentConfig<GameConfig>()->shapeBankSpawnDelay);
    if (bank.shapes[slot])
      CreateShape(slot, bank.shapes[slot], (*shapes)[slot],
                  ShapeCreationBankColourOverride(slot, slot == leagueSlot ? leagueColours.get() : nullptr), true,
                  slot == slotFor2x);
  }
  RecordDealtBank();
  co_await NextFrame();

  // The answer is kept, so the announcement speaks of the deal itself and not of what the failure
  // routine may change. DidRevive is reset only after that routine, which can still read it.
  const bool placeable = CanRemainingShapesBePlaced();
  if (!placeable) co_await TriggerFailedRoutine();
  ReviveState::Get().DidRevive = false;
  AnnounceDealtBank(placeable);
  GameStates::Get().DidUseDebugGen = false;
}

// Deals a given bank without preparing mechanics or working out colour overrides, and asks for a
// forced save at the end even if nothing can be placed.
Routine ShapeBankCtrl::GenerateSetShapeBank(ShapeBankDTO bank, std::optional<float> spawnDelayOverride) {
  const std::optional<ShapeList> shapes = GetShapesForShapeBankDTO(bank);
  if (!shapes) co_return;
  shapesUsed_ = CountEmptySlots(bank);
  co_await ClearListRoutine();

  const float spawnDelay = spawnDelayOverride.value_or(CurrentConfig<GameConfig>()->shapeBankSpawnDelay);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (spawnDelay > 0) co_await Seconds(spawnDelay);
    if (bank.shapes[slot]) CreateShape(slot, bank.shapes[slot], (*shapes)[slot]);
  }
  RecordDealtBank();
  co_await NextFrame();

  const bool placeable = CanRemainingShapesBePlaced();
  if (!placeable) {
    GameEvents::Get().RemainingShapesCantBePlaced.Raise();
    co_await TriggerFailedRoutine();
  }
  AnnounceDealtBank(placeable);
  GameEvents::Get().OnShapeBankChanged.Raise();
  GameEvents::Get().TriggerForceSaveGame.Raise();
}

void ShapeBankCtrl::SetShapeBankData(ShapeBankDTO bank) {
  // Without slots there is nothing to update in place, so the bank goes through the routine that
  // makes them.
  if (!hasSlots_) {
    dealing_ = GenerateSetShapeBank(std::move(bank));
    return;
  }
  // Taken before the check, which pads the bank to three: a bank of one shape changes slot 0 and
  // leaves the other two as they are.
  const int covered = std::min<int>(bank.shapes.size(), kSlots);
  const std::optional<ShapeList> shapes = GetShapesForShapeBankDTO(bank);
  if (!shapes) return;

  GameStates::Get().ShapesInBank.resize(kSlots);
  for (int slot = 0; slot < covered; ++slot) {
    const auto& dto = GameStates::Get().ShapesInBank[slot] = bank.shapes[slot];
    if (!dto) continue;
    // A shape still in its slot is updated and keeps its FigureId. Its display gets the new record
    // first, since PutInSlot measures it.
    if (const Handle shape = currentShapes_[slot]) {
      shape->shapeUIDisplayCtrl->SetShapeDto(dto);
      Gameplay().ReplaceFigure(shape->FigureId, *dto);
      PutInSlot(*shape, slot, dto, (*shapes)[slot]);
    } else {
      shapesUsed_ = std::max(shapesUsed_ - 1, 0);
      CreateShape(slot, dto, (*shapes)[slot]);
    }
  }
  RecordDealtBank();
  if (!CanRemainingShapesBePlaced()) {
    GameEvents::Get().RemainingShapesCantBePlaced.Raise();
    TriggerFailedRoutine();
  }
  GameStats::Get().UpdateBoardPercentageStats();
  GameEvents::Get().OnShapeBankChanged.Raise();
}

Routine ShapeBankCtrl::ClearListRoutine() {
  co_await NextFrame();
  // One shape goes per frame; the wait lets the destroyed child leave the container before the
  // first child is read again.
  while (shapesContainer->ChildCount() > 0) {
    shapesContainer->Child(0).Destroy();
    co_await NextFrame();
  }
  currentShapes_ = {};
  currentShapeData_ = {};
  hasSlots_ = true;
  GameStates::Get().ShapesInBank.assign(kSlots, nullptr);
}

// Returns one entry per slot, null for an empty one, and changes the bank itself: slots are
// padded, bad shapes dropped and cells painted.
std::optional<ShapeList> ShapeBankCtrl::GetShapesForShapeBankDTO(ShapeBankDTO& bank) {
  if (!KeepPlayableShapes(bank)) {
    LogError("shapesToGenerate is empty");
    return {};
  }
  ShapeList shapes(kSlots);
  for (int slot = 0; slot < kSlots; ++slot) {
    const auto& dto = bank.shapes[slot];
    if (!dto) continue;
    auto& shape = shapes[slot] = FindByName(GetShapeDatabase(), dto->shapeGuid);
    if (!shape && !dto->shapeGuid.empty()) LogError("Cant find shape with id: " + dto->shapeGuid);
    // The player places the record's cells, so those are what placeability must be tested with.
    if (!shape || ShapeMask(*shape) != ShapeMask(*dto->shapeData, dto->rows, dto->cols)) shape = ShapeFromRecord(*dto);
    if (dto->isPowerupShape) continue;
    shape->Color = dto->shapeColor;
    PaintInItsColour(*dto);
  }
  return shapes;
}

// Returns -1 for no override. A bank colour of 4 with a league answer of 2 gives 2, while
// CurrentColourOverrideIdx stays at 4; a league answer of -1 keeps the 4.
int ShapeBankCtrl::ShapeCreationBankColourOverride(int slot, IGameColorProbabilityProvider* leagueColours) const {
  int colour = slot < std::ssize(bankColourOverrides) ? bankColourOverrides[slot] : -1;
  if (colour != -1) GameStates::Get().CurrentColourOverrideIdx = colour;
  if (leagueColours) {
    Log::Info("Try override color for one shape in bank. Shape bank index: {}", slot);
    if (const int league = leagueColours->GetColorOverride(colour); league != -1) colour = league;
  }
  return colour;
}

void ShapeBankCtrl::CreateShape(int slot, std::shared_ptr<ShapeDTO> dto, std::shared_ptr<ShapeData> data,
                                int colourOverride, bool dealt, bool canCreate2x) {
  GameStates::Get().ShapesInBank.resize(kSlots);
  GameStates::Get().ShapesInBank[slot] = dto;
  // The display must be built before mechanics are added to it and before PutInSlot measures it.
  // The figure is announced last, with its id set and the record as the mechanics left it.
  auto& shape = Instantiate<DraggableShapeCtrl>(*shapesContainer, shapeTemplate);
  shape.shapeUIDisplayCtrl->CreateShapeDisplay(dto, colourOverride);
  if (dealt) mechanics_.ShapeCreationMechanics(*dto, *shape.shapeUIDisplayCtrl, slot, canCreate2x);
  PutInSlot(shape, slot, dto, std::move(data));
  shape.FigureId = FigureId{nextFigureId_++};
  GameEvents::Get().ShapeSpawnedInBank.Raise(shape, shape.GetUiRect());
  Gameplay().AddNewFigure(shape.FigureId, *dto);
}

float ShapeBankCtrl::ScaleInSlot(const ShapeUIDisplayCtrl& display) const {
  constexpr float kFallbackScale = 0.3f;
  const float configuredScale = GetShapeScaleInBankQry::Execute();
  // With a slot of 300 by 300 and a box of 1000 by 500, the limits are 0.3 and 0.6, so a
  // configured 0.5 is cut to 0.3. A small shape isn't enlarged past the configured scale.
  const Vec2 fitting = slotSize / display.UnscaledBoundingBox.Size();
  return std::min({configuredScale > 0 ? configuredScale : kFallbackScale, fitting.x, fitting.y});
}

void ShapeBankCtrl::TrimTouchArea(Node& view, const ShapeUIDisplayCtrl& display, float scale) const {
  // Sizes here are before scaling, so the floor is divided by the scale. With a full height of
  // 400, a scale of 0.5 and a floor of -50, the height is 200 + 100 = 300 and the pivot 1 -
  // 400/600 = 1/3: 200 stays above the origin and 100 below. The box's own height is the least
  // allowed, which needs padding that isn't negative. Without a floor the pivot is the middle.
  const float full = view.size.y;
  if (touchFloor) view.size.y = std::clamp(full / 2 - *touchFloor / scale, display.UnscaledBoundingBox.Size().y, full);
  // The top edge stays where it was, and so does all that the shape holds, which hangs from its origin.
  view.pivot.y = 1 - full / (2 * view.size.y);
  for (const auto& child : view.Children()) child->anchorMin.y = child->anchorMax.y = view.pivot.y;
}

void ShapeBankCtrl::PutInSlot(DraggableShapeCtrl& shape, int slot, std::shared_ptr<ShapeDTO> dto,
                              std::shared_ptr<ShapeData> data) {
  const ShapeUIDisplayCtrl& display = *shape.shapeUIDisplayCtrl;
  const float scale = ScaleInSlot(display);

  Node& view = shape.GetUiRect();
  // Slots 0, 1 and 2 sit at -shapeOffset, 0 and +shapeOffset.
  view.position = {(slot - 1) * shapeOffset, 0};
  view.scale = Vec2(scale);
  view.size = CurrentConfig<GameConfig>()->shapePadding + display.UnscaledBoundingBox.Size();
  // Any wider, and it would take presses on its neighbour's blocks.
  view.size.x = std::min(view.size.x, shapeOffset / scale);
  TrimTouchArea(view, display, scale);

  // The new data goes in before HandleCanBePlaced and Initialize, as a shape updated in its slot
  // still holds its old data until then.
  shape.SetNewData(std::move(dto));
  shape.ShapeColor = display.ShapeColor;
  shape.ShapeData = std::move(data);
  shape.UnscaledLocalBoundingBox = display.UnscaledBoundingBox;
  shape.shapeBankCtrl = this;
  shape.HandleCanBePlaced();
  shape.SetStartValues();
  shape.Initialize(slot);
  currentShapes_[slot] = shape;
  // Read from the shape, since data has been moved from.
  currentShapeData_[slot] = shape.ShapeData;
  ShowDebugLabel(shape, *debugConfig_);

  if (GameStates::Get().GameMode() == GameModes::Tutorial && shape.ShapeDto->canBePlacedForced == false &&
      CurrentConfig<OnboardingConfig>()->hideUnplaceableShapes)
    shape.fadeGroup->alpha = 0;
}

void ShapeBankCtrl::RecordDealtBank() {
  auto& guids = GameStates::Get().ShapeBankHistory.emplace_back();
  // An empty slot gets an empty name, so positions in the history match the slots.
  for (const auto& dto : GameStates::Get().ShapesInBank) guids.push_back(dto ? dto->shapeGuid : "");

  // Counts the bank once, however many of its shapes match.
  if (std::any_of(currentShapes_.begin(), currentShapes_.end(), [](const auto& shape) {
        return shape && ReasonFor(*shape->ShapeData) == ShapeTypes::ComplementaryFit;
      }))
    GameStats::Get().IncCompFitShapes();

  // Starting shapes and colours serve one deal and are dropped here, or the next bank would repeat
  // them.
  startingShapeBank.reset();
  startingColourData_.clear();
}

void ShapeBankCtrl::AnnounceDealtBank(bool placeable) {
  // A bank with no possible move isn't saved here, nor is one dealt before the first placement of
  // the session.
  if (placeable && GameStates::Get().ShapesPlacedThisSession > 0) GameEvents::Get().TriggerSaveGame.Raise();
  GameStats::Get().UpdateBoardPercentageStats();
  GameReportEvents::Get().BankRefilled.Raise();
  GameEvents::Get().OnShapesGenerated.Raise();
}

void ShapeBankCtrl::SetStartingShapeBank(ShapeBankDTO bank) {
  if (!bank.shapes.empty()) startingShapeBank = std::move(bank);
}

void ShapeBankCtrl::SetStartingShapeColours(std::span<const ShapeColor> colours) {
  startingColourData_.clear();
  if (colours.empty()) return;
  // A colour of 0 or a missing one repeats the last positive one, or Blue at the start: 0 then 3
  // gives Blue, 3, 3.
  int last = static_cast<int>(ShapeColor::Blue);
  for (int slot = 0; slot < kSlots; ++slot) {
    const int colour = slot < std::ssize(colours) ? static_cast<int>(colours[slot]) : 0;
    if (colour > 0) last = colour;
    startingColourData_.push_back(colour == 0 ? last : colour);
  }
}

std::optional<ShapeBankDTO> ShapeBankCtrl::GetStartingShapes() {
  if (!startingShapeBank) return {};
  ShapeBankDTO& bank = *startingShapeBank;
  // Gaps are filled from the catalogue before the check, which would otherwise reject a saved
  // shape that lacks its size.
  for (int slot = 0; slot < std::ssize(bank.shapes); ++slot) {
    const auto& dto = bank.shapes[slot];
    if (!dto) continue;
    dto->debugList.push_back(fmt::format("[{}] StartingShape", slot));
    if (const auto shape = FindByName(GetShapeDatabase(), dto->shapeGuid)) ValidateSavedShape(*dto, *shape);
  }
  // A bank with nothing playable is forgotten, so it isn't tried again.
  if (!KeepPlayableShapes(bank)) return startingShapeBank = std::nullopt;

  GameStates::Get().IsUsingStartingShapes = true;
  // Has a value, as the same check has just passed. The call also paints the records before they
  // are returned.
  GameStates::Get().SelectedShapesThisRound = *GetShapesForShapeBankDTO(bank);
  return bank;
}

std::optional<ShapeBankDTO> ShapeBankCtrl::GetSeqBankShapes() {
  GameStates& state = GameStates::Get();
  if (state.BankSeqIdx >= std::ssize(shapeBankSequences)) return {};
  // The index moves on before the check, so a bank that is rejected is skipped and the next call
  // goes to the one after.
  const ShapeList& shapes = shapeBankSequences[state.BankSeqIdx++].shapes;
  ShapeBankDTO bank = ToDto(shapes);
  if (!KeepPlayableShapes(bank)) return {};

  state.SelectedShapesThisRound = shapes;
  for (const auto& dto : bank.shapes)
    if (dto) dto->debugList.push_back("BankSeqShape");
  return bank;
}

}  // namespace Kestrel
