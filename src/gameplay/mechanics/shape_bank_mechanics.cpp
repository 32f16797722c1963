/*
 * Decides which blocks of a dealt bank carry gems, apples, boxes or an x2, in two stages. Prepare
 * lists the cells of the bank's shapes and marks some of them for each mechanic.
 * ShapeCreationMechanics then takes one slot at a time, finds the blocks made from its marked
 * cells and gives them their values and pictures. The marks in allShapeCells and the apples in
 * appleModelsForSpawn link the stages, so Prepare has to run before the bank's slots are filled.
 * The x2 uses no marks: CanCreate2xBlock draws for it, and Create2xBlock picks its block.
 */
#include "gameplay/classic/shape_bank_mechanics.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/bank_apples.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "shared/data/config_providers.h"
#include "shared/data/journey.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

// Stands in a chosen cell's MechanicValues until the slot's blocks exist and the real value
// replaces it.
constexpr int kMarker = -1;

bool IsJourney() { return GameStates::Get().GameMode() == GameModes::Journey; }

// The key's presence is what counts, so a cell passes with the marker as well as with the real
// value.
bool IsMarked(const BaseCell& cell, MechanicBlockTypes mechanic) { return cell.MechanicValues.Find(mechanic); }

bool IsPlainBlock(int value) {
  return BlockTypes::IsBetween(value, BlockTypes::StandardIdxMin, BlockTypes::StandardIdxMax);
}

bool IsOfComplementaryFit(const ShapeBankDTO& bank, const BaseCell& cell) {
  // An empty slot has no shape and counts as not of this type.
  const auto& shape = bank.shapes.at(cell.ShapeIdx());
  return shape && std::ranges::find(shape->shapeTypeList, ShapeTypes::ComplementaryFit) != shape->shapeTypeList.end();
}

// The block that was made from the cell, found by its first place in the shape.
BlockCtrl* BlockOf(const ShapeUIDisplayCtrl& display, const BaseCell& cell) {
  for (const auto& block : display.BlockCtrls)
    if (block->OriginalRowIdx == cell.RowIdx() && block->OriginalColIdx == cell.ColIdx()) return block.Get();
  // The callers skip a cell without a block, and its marker then stays in place.
  return nullptr;
}

// New gems, boxes and x2 blocks go only to fresh shapes; a saved or power-up shape keeps what it
// came with.
bool IsFresh(const ShapeDTO& dto) { return !dto.isSavedShape && !dto.isPowerupShape; }

// The chance of an x2 block in this bank by the settings, or nothing when they allow none.
std::optional<float> MultiplierChance(const MultiplierConfig* config, std::string_view mode) {
  constexpr std::string_view kLog = "[JQ][Game][ShapeBankGenerateCtrl][Handle2XMechanic] -> ";
  const bool journey = mode == "Journey";
  if (!config) {
    Log::Info("{}{}", kLog, journey ? "x2Config is null" : "Classic 2x config not found!");
    return std::nullopt;
  }
  if (!config->enabled) {
    Log::Info("{}{}", kLog, journey ? "Journey currentJourneyData.x2Config is disabled" : "Classic 2x disabled");
    return std::nullopt;
  }
  // Of the fallback's two keys at time 0, the later one holds.
  const Curve probability = config->probability.value_or(Curve::Constant(1));
  if (!config->probability)
    Log::Info("{}{}", kLog,
              journey ? "Journey currentJourneyData.x2Config.probability is null" : "Classic 2x probability is null");
  // A setting of 0 or less still allows one x2 cell on the board.
  const int most = std::max(config->maxMultiplierCellsOnBoard, 1);
  if (GameStates::Get().MultiplierCells >= most) {
    Log::Info("{}{}Already at max of {} 2X Cells", kLog, journey ? "Journey " : "", most);
    return std::nullopt;
  }
  // In a journey the level must allow the x2 too; the settings passed in are not enough.
  if (journey) {
    const auto level = JourneyLevel::Get().level;
    if (!level || !level->x2Config || !level->x2Config->enabled) {
      Log::Info("{}{}", kLog,
                !level             ? "Journey Level has no Level data "
                : !level->x2Config ? "Journey Level does not contain 2X Config"
                                   : "Journey x2Config disabled for this level");
      return std::nullopt;
    }
  }
  return probability.Evaluate(GameStates::Get().BrcNorm());
}

}  // namespace

void ShapeBankMechanics::Prepare(const ShapeBankDTO& bank, const IGameplayCompatibility& engine) {
  // The list is replaced before the early return below, so no bank is built with the marks of the
  // one before it.
  allShapeCells = GetBaseCellsFromShapesQry::Execute(bank.shapes);
  if (!IsJourney() || bank.shapes.size() < 3 || bank.isSavedBank || bank.isPowerupBank) return;
  // The order matters: apples pass over cells that are already marked as gems, and boxes look at
  // the marks of both.
  PrepForGemBankCreation();
  PrepForAppleBankCreation(bank, engine);
  PrepForBoxBankCreation(bank, engine);
}

void ShapeBankMechanics::PrepForGemBankCreation() {
  const auto config = MechanicsState::GetJourneyGemSpawningDataModel();
  if (!GemsState::IsGemLevel() || !config || !config->enabled) return;
  // A draw that hits no curve comes back as -1 and still means one gem.
  const int gems = std::max(1, GetMaxGemsFromProbabilities(*config));
  // Taking the first cells of a shuffled list picks at random without choosing a cell twice. Each
  // cell knows its shape, so the later steps don't depend on the order.
  random_.Shuffle(allShapeCells);
  for (int i = 0; i < std::min<int>(gems, std::ssize(allShapeCells)); ++i)
    allShapeCells[i].MechanicValues[Gem] = kMarker;
}

int ShapeBankMechanics::GetMaxGemsFromProbabilities(const JourneyGemSpawningDataModel& config) {
  if (config.probabilities.empty()) return -1;
  const float time = GameStates::Get().BrcNorm(), draw = random_.Value();
  float sum = 0;
  for (int i = 0; i < std::ssize(config.probabilities); ++i)
    if (draw < (sum += config.probabilities[i].Evaluate(time))) return i + 1;
  Log::Info("[JQ][GetMaxGemsFromProbabilities] -> {} curves give {} at {}, below the draw {}",
            config.probabilities.size(), sum, time, draw);
  return -1;
}

void ShapeBankMechanics::PrepForAppleBankCreation(const ShapeBankDTO& bank, const IGameplayCompatibility& engine) {
  // Emptied before any return, so that a bank without apples can't hand out those left from the
  // bank before.
  appleModelsForSpawn.clear();
  spawnIndex = 0;
  canCreateApples = CanCreateApples(engine);
  if (!canCreateApples) return;
  const int apples = GetAppleSpawnCountFromProbabilitiesQry::Execute();
  if (apples < 1) return;
  auto models = GetShuffledAppleModelsForBankSpawnQry::Execute(apples);
  // Without models no cell is marked, since a mark is only of use with an apple to put there.
  if (!models || models->empty()) return;
  appleModelsForSpawn = std::move(*models);
  BuildAppleSpawns(bank);
  Log::Info("[JQ][ShapeBankGenerateApples.PrepForAppleBankCreation] => Spawning {} apples in the bank", apples);
}

bool ShapeBankMechanics::CanCreateApples(const IGameplayCompatibility& engine) const {
  if (!IsJourney()) return false;
  // While crates are on the board, their own settings must also let apples come from the bank; no
  // settings means no.
  if (engine.IsMechanicPresent(AppleCrate)) {
    const auto crates = GetAppleCrateSpawningConfigQry::Execute();
    if (!crates || !crates->applesSpawnInBank) return false;
  }
  const auto config = AppleState::AppleSpawningConfig();
  return !AppleState::AreAllApplesCollected() && config && config->enabled &&
         DoesCurrentGoalsIncludeTypeQry::Execute("apple");
}

// An apple always rests on a block of its own shape, so a shape of one row never carries one.
void ShapeBankMechanics::BuildAppleSpawns(const ShapeBankDTO& bank) {
  random_.Shuffle(allShapeCells);
  // In a shape with cells (0,0), (1,0) and (1,1), only (0,0) qualifies: it has a block right below
  // it, and the other two are in the last row.
  const auto isValid = [&](const BaseCell& cell) {
    const auto& shape = bank.shapes.at(cell.ShapeIdx());
    if (!shape || shape->rows < 2 || cell.RowIdx() >= shape->rows - 1) return false;
    // A gem's mark rules the cell out, which is why the gems are marked first.
    for (const auto& [mechanic, value] : cell.MechanicValues)
      if (mechanic != Normal) return false;
    return std::ranges::any_of(allShapeCells, [&](const BaseCell& other) {
      return other.ShapeIdx() == cell.ShapeIdx() && other.RowIdx() == cell.RowIdx() + 1 &&
             other.ColIdx() == cell.ColIdx();
    });
  };
  const int wanted = std::max<int>(std::ssize(appleModelsForSpawn), 1);
  int marked = 0;
  // May end with fewer marks than wanted when the shapes have too few fitting cells; the apples
  // left over are then not used.
  for (BaseCell& cell : allShapeCells) {
    if (marked == wanted) break;
    if (!isValid(cell)) continue;
    cell.MechanicValues[Apple] = kMarker;
    ++marked;
  }
}

void ShapeBankMechanics::PrepForBoxBankCreation(const ShapeBankDTO& bank, const IGameplayCompatibility& engine) {
  const auto level = JourneyLevel::Get().level;
  // Kept for the second stage, where CreateBoxBlocksForShapeIdx checks it before it looks for
  // marks.
  canCreateBoxes = DoesCurrentGoalsIncludeBoxesQry::Execute() && level && level->boxConfig.boxesSpawnInBank &&
                   !BoxMechanicState::AreAllBoxesCollectedUnlessGoalIsMinus1();
  if (!canCreateBoxes) return;
  // The two placements differ in more than the cells they take: BuildAppleBoxSpawns wants at least
  // one box and pays no heed to gems, while BuildBoxSpawns may place none and prefers a drawn
  // number of gems.
  if (DoesCurrentGoalsIncludeTypeQry::Execute("apple") && MustSpawnBoxesOnApplesInBankQry::Execute() &&
      !AppleState::DidTriggerCompleted())
    BuildAppleBoxSpawns(bank);
  else
    BuildBoxSpawns(bank, engine);
}

void ShapeBankMechanics::BuildBoxSpawns(const ShapeBankDTO& bank, const IGameplayCompatibility& engine) {
  const int boxes = GetBoxSpawnCountFromProbabilitiesQry::Execute(engine.GetTileCountOfType(Box), random_);
  const int onGems = GetBoxOnGemsSpawnCountFromProbabilitiesQry::Execute(random_);
  Log::Info("[JQ][ShapeBankGenerateBoxes.BuildBoxSpawns] => Spawning {} boxes on {} gems", boxes, onGems);
  std::vector<BaseCell*> gems, others;
  for (BaseCell& cell : allShapeCells)
    if (!IsOfComplementaryFit(bank, cell)) (IsMarked(cell, Gem) ? gems : others).push_back(&cell);
  // The clamp keeps the split inside the list when the draw gives a negative number or more than
  // there are gems.
  const auto firstGems = gems.begin() + std::clamp<std::ptrdiff_t>(onGems, 0, std::ssize(gems));
  // Candidates are ranked: the drawn number of gems, then cells without a gem, then the other
  // gems. With 3 boxes, 1 of them on gems, 2 gems and 5 other cells, the boxes go on one gem and
  // two others; the second gem is reached only when the others run out.
  std::vector<BaseCell*> candidates(gems.begin(), firstGems);
  candidates.insert(candidates.end(), others.begin(), others.end());
  candidates.insert(candidates.end(), firstGems, gems.end());
  // A box count below 1 marks nothing, and one above the number of candidates marks them all.
  for (int i = 0; i < std::min<int>(boxes, std::ssize(candidates)); ++i)
    candidates[i]->MechanicValues.try_emplace(Box, kMarker);
}

// Kept as it is: the boxes "on apples" go on the cells that hold no apple.
void ShapeBankMechanics::BuildAppleBoxSpawns(const ShapeBankDTO& bank) {
  // A draw that gives none still places one box.
  const int boxes = std::max(GetBoxOnApplesSpawnCountFromProbabilitiesQry::Execute(random_), 1);
  Log::Info("[JQ][ShapeBankGenerateBoxes.BuildAppleBoxSpawns] => Spawning {} boxes on apples only", boxes);
  int marked = 0;
  for (BaseCell& cell : allShapeCells) {
    if (marked == boxes) break;
    if (IsOfComplementaryFit(bank, cell) || IsMarked(cell, Apple)) continue;
    cell.MechanicValues.try_emplace(Box, kMarker);
    ++marked;
  }
}

// Only Classic and Journey can have an x2, each with settings of its own. An empty chance means
// that the settings or the limit forbid it, and no draw is made.
bool ShapeBankMechanics::CanCreate2xBlock() {
  std::optional<float> chance;
  switch (const GameModes mode = GameStates::Get().GameMode()) {
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: return false;
    case GameModes::Classic: chance = MultiplierChance(CurrentConfig<MultiplierConfig>().get(), "Classic"); break;
    case GameModes::Journey: chance = MultiplierChance(MechanicsState::GetX2Config().get(), "Journey"); break;
    default: throw std::out_of_range(fmt::format("GameModes: {}", static_cast<int>(mode)));
  }
  if (!chance) return false;
  // Stored before the draw, so it stays when the draw fails; Create2xBlock sets it back to 0 once
  // a block is made.
  GameStates::Get().MultiplierCellChance = *chance;
  const float draw = random_.Value();
  if (draw <= *chance) return true;
  if (IsJourney())
    Log::Info("[JQ][Game][ShapeBankGenerateCtrl][Handle2XMechanic] -> Journey -> randomVal: {} > {} ", draw, *chance);
  return false;
}

bool ShapeBankMechanics::ShapeCreationMechanics(const ShapeDTO& dto, ShapeUIDisplayCtrl& display, int slot,
                                                bool canCreate2x) {
  // Gems come before the x2, because Create2xBlock chooses by DataValue and has to see the gems
  // already written.
  bool changed = IsFresh(dto) && CreateGemBlocksForShapeIdx(display, slot);
  const bool created2x = canCreate2x && IsFresh(dto) && Create2xBlock(display);
  // Unlike ||, |= runs the call even when `changed` is already true, so a shape with gems can
  // still get its apples and boxes.
  changed |= CreateAppleBlocksForShapeIdx(dto, display, slot);
  changed |= IsFresh(dto) && CreateBoxBlocksForShapeIdx(display, slot);
  // A shape without mechanic blocks keeps its record as it was dealt.
  if (changed || created2x) display.RefreshMechanicValues();
  // Tells of the x2 alone; gems, apples and boxes don't show in the result.
  return created2x;
}

std::shared_ptr<GemDataModel> ShapeBankMechanics::GetGameDataModel() {
  auto targets = GemsState::GetGemTargetsArr();
  random_.Shuffle(targets);
  // The first open target of a shuffled list is a fair pick among the open ones. A negative
  // targetCount never closes; with all targets met the result is null and the shape gets no gem.
  for (const auto& target : targets)
    if (target && (target->CollectedCount < target->targetCount || target->targetCount < 0)) return target->gem;
  return nullptr;
}

bool ShapeBankMechanics::CreateGemBlocksForShapeIdx(ShapeUIDisplayCtrl& display, int slot) {
  if (!IsJourney() || !JourneyLevel::Get().level || !GemsState::IsGemLevel()) return false;
  // Drawn once per call, so all gems made for this shape are of one kind, while another slot may
  // get a different one.
  const auto gem = GetGameDataModel();
  if (!gem) return false;
  const auto makeGem = [&gem, &display](BlockCtrl& block) {
    const Sprite shipped = display.shapeImageLutDataModel->GetSpriteByIndex(gem->imageLutIdx);
    // The gem's own tile goes before the one from the table; with neither, the block keeps its
    // picture.
    if (gem->tile || shipped) block.Img->sprite = gem->tile ? gem->tile : shipped;
    block.DataValue = block.MechanicValues[Gem] = gem->imageLutIdx;
  };
  // With settings present, even disabled ones, only marked cells become gems, and the chance for a
  // whole slot further down is not used.
  if (MechanicsState::GetJourneyGemSpawningDataModel()) {
    bool made = false;
    for (BaseCell* cell : MarkedCells(slot, Gem)) {
      BlockCtrl* block = BlockOf(display, *cell);
      if (!block) continue;
      makeGem(*block);
      // The cell takes the real value as well, so the bank's list agrees with the block.
      cell->MechanicValues[Gem] = gem->imageLutIdx;
      made = true;
    }
    return made;
  }
  // Without the settings, the last slot always has a gem, and the others by chance.
  if (slot < 2 && random_.Value() >= CurrentConfig<GameConfig>()->gemSpawnPercentage) return false;
  if (display.BlockCtrls.empty()) return false;
  makeGem(*random_.Pick(display.BlockCtrls));
  return true;
}

// Only a plain block takes it: over a gem or a box the value would mean nothing.
bool ShapeBankMechanics::Create2xBlock(ShapeUIDisplayCtrl& display) {
  std::vector<BlockCtrl*> plain;
  for (const auto& block : display.BlockCtrls)
    if (IsPlainBlock(block->DataValue)) plain.push_back(block.Get());
  // Leaves before the counter is touched, so a shape without a plain block doesn't use up the
  // limit.
  if (plain.empty()) return false;
  BlockCtrl& block = *random_.Pick(plain);
  if (display.multiplierTemplate) Instantiate(block.GetNode(), display.multiplierTemplate);
  // The plain value is shifted, not replaced: subtracting MultiplierIdxMin gives it back.
  block.DataValue = block.MechanicValues[Multiplier] = block.DataValue + BlockTypes::MultiplierIdxMin;
  // This is the count that MultiplierChance holds against the most allowed on the board.
  ++GameStates::Get().MultiplierCells;
  GameStates::Get().MultiplierCellChance = 0;
  return true;
}

bool ShapeBankMechanics::CreateAppleBlocksForShapeIdx(const ShapeDTO& dto, ShapeUIDisplayCtrl& display, int slot) {
  if (!IsJourney()) return false;
  if (!IsFresh(dto)) {
    // Returns false although pictures change: the values stay as they were, so there is nothing
    // new to record.
    CreateSavedAppleBlocks(display);
    return false;
  }
  if (!canCreateApples || appleModelsForSpawn.empty()) return false;
  bool made = false;
  for (BaseCell* cell : MarkedCells(slot, Apple)) {
    // spawnIndex runs on across the slots of a bank: with two apples, one used in the first slot
    // leaves the second for a later one.
    if (spawnIndex >= std::ssize(appleModelsForSpawn)) break;
    BlockCtrl* block = BlockOf(display, *cell);
    // Skipped before spawnIndex moves, so a cell without a block doesn't cost an apple.
    if (!block) continue;
    const AppleDataModel& apple = *appleModelsForSpawn[spawnIndex++];
    cell->MechanicValues[Apple] = block->MechanicValues[Apple] = block->DataValue = apple.imageLutIdx;
    ShowBankApple(*block, apple.imageLutIdx);
    block->Img->sprite = AppleBankBlockPicture(apple);
    block->Img->SetEnabled(true);
    made = true;
  }
  return made;
}

// Their blocks keep their apples; only the apples' pictures are made again.
void ShapeBankMechanics::CreateSavedAppleBlocks(ShapeUIDisplayCtrl& display) {
  for (const auto& block : display.BlockCtrls) {
    const int apple = block->MechanicValues.ValueOr(Apple, 0);
    // The apple stored under its mechanic goes first; without one, DataValue is tried, and blocks
    // whose value is no apple are passed over.
    const int value = apple > 0 ? apple : block->DataValue;
    if (!BlockTypes::IsAppleCell(value)) continue;
    ShowBankApple(*block, value);
    // When no kind matches the value, the apple is still shown and the block keeps its picture.
    if (const auto kind = AppleKindOfValue(value)) {
      block->Img->sprite = AppleBankBlockPicture(*kind);
      block->Img->SetEnabled(true);
    }
  }
}

bool ShapeBankMechanics::CreateBoxBlocksForShapeIdx(ShapeUIDisplayCtrl& display, int slot) {
  if (!canCreateBoxes || !IsJourney()) return false;
  bool made = false;
  for (BaseCell* cell : MarkedCells(slot, Box)) {
    BlockCtrl* block = BlockOf(display, *cell);
    if (!block) continue;
    // Drawn for each cell, so boxes in one shape can differ.
    const int layers = GetBoxTypeFromProbabilitiesQry::Execute(random_);
    cell->MechanicValues[Box] = block->MechanicValues[Box] = layers;
    // Added, not assigned: the block's own value stays part of DataValue, while MechanicValues
    // holds the layers alone.
    block->DataValue += layers;
    ShowBankBox(*block);
    made = true;
  }
  return made;
}

// The pointers lead into allShapeCells, so that callers can replace the markers there; they hold
// only until the list is shuffled or refilled.
std::vector<BaseCell*> ShapeBankMechanics::MarkedCells(int slot, MechanicBlockTypes mechanic) {
  std::vector<BaseCell*> cells;
  for (BaseCell& cell : allShapeCells)
    if (cell.ShapeIdx() == slot && IsMarked(cell, mechanic)) cells.push_back(&cell);
  return cells;
}

}  // namespace Kestrel
