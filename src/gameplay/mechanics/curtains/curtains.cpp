/*
 * Packs each curtain's group, remaining goal and colour into one integer per board cell, builds
 * curtain objects from that layer and feeds them blocks from cleared lines. When grid data
 * arrives, CurtainSpawnCtrl gathers cells by group and hands the finished map to
 * CurtainsGridManagerCtrl, which listens for cleared cells and routes their blocks. Routing lowers
 * Goal and rewrites the cells at once, while the sign catches up one landed block at a time; the
 * curtain opens when both are at zero. CurtainState holds the totals shared by both controllers,
 * so saved totals must be restored before the curtains are built.
 */
#include "gameplay/mechanics/curtains/curtains.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

constexpr std::string_view kConfigTag = "[JQ][CurtainsGridManagerCtrl][SetMechanicConfigs]";

// What a configuration without a list of interactions lets feed curtains.
constexpr std::array<std::string_view, 5> kDefaultInteractions{"normal", "gem", "balloon", "fireworks", "multiplier"};

// Open registers this element and CascadeHiddenCells deregisters it, so both must name the same
// one.
constexpr auto& Curtains() { return DynamicGridElements::DynamicGridElement_Mechanic_Curtains; }

}  // namespace

// Group 'c' with 12 blocks of type 3 gives 2 << 21 | 12 << 5 | 3 = 4194691. The range checks keep
// each field from spilling into its neighbour's bits.
int EncodeCurtainCellValue::Execute(char group, int goalCount, int blockType) {
  if (group < 'a' || group > 'z')
    Log::Warning("[JQ][EncodeCurtainCell] Group {} must be between 'a' and 'z'", group);
  else if (goalCount < 0 || goalCount > 65535)
    Log::Warning("[JQ][EncodeCurtainCell] Goal count must be between 0 and 65535");
  else if (blockType < 0 || blockType > 15)
    Log::Warning("[JQ][EncodeCurtainCell] Block type must be between 0 and 15");
  else
    return (group - 'a') << 21 | goalCount << 5 | blockType;
  return 0;
}

// Shifts each field down before masking it: 4194691 gives 'c' from 2, then 12, then 3. The masks
// match the widths used by the encoder, so both must change together.
CurtainCellValue DecodeCurtainCellValue::Execute(int value) {
  return {static_cast<char>((value >> 21 & 31) + 'a'), value >> 5 & 0xFFFF, value & 15};
}

void CurtainState::AddCurtainColourCount(int colour, int count) {
  // A colour seen for the first time starts from 0, and further curtains of that colour add to the
  // same entry.
  Get().countsByColour_[colour] += count;
  Log::Info("[JQ][CurtainState][SetCurtainColourCount][QAV-2980] -> curtainColour: {}, curtainCount: {}", colour,
            count);
}

void CurtainState::DecrementCurtainColourCount(int colour) {
  auto& counts = Get().countsByColour_;
  const auto found = counts.find(colour);
  if (found == counts.end()) return;
  // The decrement happens inside the log call's arguments, so removing this line as mere logging
  // would also stop the counting.
  Log::Info("[JQ][CurtainState][DecrementCurtainColourCount][QAV-2980] -> curtainColour: {}, curtainCount: {}", colour,
            --found->second);
}

// A colour whose curtains are all fed gives 0, which callers can tell from the -1 of a colour that
// no curtain asked for.
int CurtainState::GetCurtainCountForColour(int colour) {
  const auto& counts = Get().countsByColour_;
  const auto found = counts.find(colour);
  return found == counts.end() ? -1 : found->second;
}

// Must run before another game's curtains are built, because counts are added to existing entries
// and a positive TotalRequired is taken for a restored one.
void CurtainState::ResetValues() {
  Get().countsByColour_.clear();
  Get().TotalRequired = Get().TotalCollected = 0;
}

CurtainGoalStateDTO CurtainState::GetGoalProgress() { return {"curtains", Get().TotalRequired, Get().TotalCollected}; }

// Without a saved goal the totals stay as they are, so a fresh game relies on ResetValues having
// zeroed them.
void CurtainState::SetGoalProgress(const std::optional<CurtainGoalStateDTO>& saved) {
  if (!saved) return;
  Get().TotalRequired = saved->amountOnGrid;
  Get().TotalCollected = saved->amountCollected;
}

// The first and last tiles are opposite corners of the rectangle, and a cell is 128 units wide.
// Corners at row 2, column 1 and row 4, column 2 give 2 by 3 cells, or 256 by 384.
Vec2 CurtainCtrl::Size() const {
  if (CurtainTiles.empty()) return {};
  const GridTileUiCtrl &first = *CurtainTiles.front(), &last = *CurtainTiles.back();
  return Vec2(std::abs(last.ColIdx - first.ColIdx) + 1, std::abs(first.RowIdx - last.RowIdx) + 1) * 128.f;
}

// The midpoint of two opposite corner cells is the middle of the whole rectangle, for odd and even
// sizes alike.
Vec2 CurtainCtrl::Position() const {
  if (CurtainTiles.empty() || !Container) return {};
  return (UiHelpers::GetRelativeCellPosition(*CurtainTiles.front(), *Container) +
          UiHelpers::GetRelativeCellPosition(*CurtainTiles.back(), *Container)) /
         2.f;
}

// CurtainTiles, Goal and BlockType must be set first. The text value starts at the curtain's own
// goal, although the sign is first given the cumulative one.
void CurtainCtrl::Init(int cumulativeGoal) {
  goalTextValue_ = Goal;
  cumulativeGoal_ = cumulativeGoal;
  Node& node = GetNode();
  if (!ViewCtrl) ViewCtrl = node.Find<CurtainViewCtrl>(Search::IncludeInactive);
  if (!GoalCtrl) GoalCtrl = node.Find<CurtainGoalCtrl>(Search::IncludeInactive);
  if (!AnimationCtrl) AnimationCtrl = node.Find<CurtainAnimationCtrl>(Search::IncludeInactive);
  if (!ChainCtrl) ChainCtrl = node.Find<CurtainChainCtrl>(Search::IncludeInactive);
  // Settled before the views start, since the animation and the chain are given the container and
  // Position() yields nothing without it.
  if (!Container) Container = node.Parent() ? *node.Parent() : node;
  if (ViewCtrl) ViewCtrl->Init(*this);
  if (GoalCtrl) GoalCtrl->Init(BlockType, cumulativeGoal);
  if (AnimationCtrl) AnimationCtrl->Init(*this, *Container);
  if (ChainCtrl) ChainCtrl->Init(*Container, Position(), Size());
}

void CurtainCtrl::DecrementGoal() {
  Goal = std::max(0, Goal - 1);
  UpdateCurtainCellsToGoal();
}

void CurtainCtrl::UpdateCurtainCellsToGoal() {
  // Zero is written outright because an encoded empty goal is not zero for later groups: 'b' with
  // 0 blocks would still give 2097152, and the cell would be read as a curtain again.
  const int code = Goal == 0 ? 0 : EncodeCurtainCellValue::Execute(Group, Goal, BlockType);
  for (const auto& tile : CurtainTiles) tile->SetMechanicCellValue(Curtain, code);
}

void CurtainCtrl::UpdateGoalVisuals(Vec2 impactVelocity) {
  // Goal has already dropped for every routed block, so the text follows one step per landing and
  // never passes it. With three blocks in flight Goal goes from 5 to 2 at once, while the text
  // shows 4, 3, then 2.
  goalTextValue_ = std::max(Goal, goalTextValue_ - 1);
  if (GoalCtrl) GoalCtrl->UpdateGoal(goalTextValue_);
  if (ChainCtrl) ChainCtrl->ApplyForce(impactVelocity);
  CurtainEvents::Get().CurtainGoalTextUpdated.Raise(BlockType);
  // Waiting for the text as well as Goal keeps the curtain down until the last block has landed;
  // the flag stops a second opening.
  if (Goal <= 0 && goalTextValue_ <= 0 && !rising_) Open();
}

// Registers the board as still changing until CascadeHiddenCells runs. The animation receives both
// callbacks; without one, the rows are revealed first so that the cascade evaluates an uncovered
// board.
void CurtainCtrl::Open() {
  rising_ = true;
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(Curtains());
  if (ChainCtrl) ChainCtrl->BreakChain();
  const auto finished = [rope = ChainCtrl] {
    if (rope) rope->CleanUp();
  };
  // Holds a handle, not a bare pointer, because the curtain may be destroyed before the animation
  // calls back.
  const auto cascade = [curtain = Handle<CurtainCtrl>(this)] {
    if (curtain) curtain->CascadeHiddenCells();
  };
  if (AnimationCtrl) return AnimationCtrl->Play(finished, cascade);
  RevealAllRows();
  cascade();
  finished();
}

void CurtainCtrl::RevealAllRows() {
  if (CurtainTiles.empty()) return;
  // Only rows with a tile still covered are revealed, so a rise cut short after some rows raises
  // no second CurtainRowCleared for them.
  for (int row = CurtainTiles.back()->RowIdx; row >= CurtainTiles.front()->RowIdx; --row)
    if (std::ranges::any_of(
            CurtainTiles, [row](const auto& tile) { return tile && tile->IsCoveredByCurtain && tile->RowIdx == row; }))
      SetRowAsRevealed(row);
}

void CurtainCtrl::SetRowAsRevealed(int row) {
  for (const auto& tile : CurtainTiles)
    if (tile && tile->RowIdx == row) tile->IsCoveredByCurtain = false;
  // Raised after the flags are cleared, so listeners already see the whole row as open.
  CurtainEvents::Get().CurtainRowCleared.Raise(*this, row);
}

void CurtainCtrl::CascadeHiddenCells() {
  // Evaluation comes before deregistering, so the curtain counts as updating until the uncovered
  // cells have been examined.
  if (Board) Board->EvalCellValues();
  DynamicGridElementState::DeregisterDynamicGridElement(Curtains());
}

void CurtainsGridManagerCtrl::Init(GridCtrl& board, CurtainsByGroup curtains) {
  board_ = board;
  curtains_ = std::move(curtains);
  SetMechanicConfigs();
}

void CurtainsGridManagerCtrl::OnEnable() {
  Listen(this, CurtainEvents::Get().CurtainContributingCellsCleared, &CurtainsGridManagerCtrl::OnCellsCleared);
}

// An empty list falls back to the defaults, but a list with entries replaces them entirely: a
// mechanic that it leaves out feeds nothing.
void CurtainsGridManagerCtrl::SetMechanicConfigs() {
  enabled_.clear();
  const auto& entries = CurrentConfig<MechanicsConfig>()->curtainInteractionConfigs;
  if (entries.empty()) {
    Log::Warning("{} Missing CurtainInteractionConfigs", kConfigTag);
    enabled_.insert(kDefaultInteractions.begin(), kDefaultInteractions.end());
    return;
  }
  std::set<std::string> seen;
  // The first entry for a mechanic decides, even when disabled, because its name is recorded
  // before enabled is tested. "gem" off followed by "gem" on leaves gems off.
  for (const CurtainInteractionConfig& entry : entries)
    if (seen.insert(entry.mechanic).second && entry.enabled) enabled_.insert(entry.mechanic);
}

// A multiplier gives 2 blocks and other accepted cells 1. The box test comes first, so unless
// "box" is enabled a boxed cell gives 0 whatever it holds; the default list does not include it.
int CurtainsGridManagerCtrl::BlocksOf(const GridTileUiCtrl& tile, int value) const {
  const auto allows = [this](std::string_view key) { return enabled_.contains(std::string(key)); };
  if (!allows("box") && tile.IsBoxCell()) return 0;
  if (tile.IsMultiplierCell()) return allows("multiplier") ? 2 : 0;
  return (allows("normal") && BlockTypes::IsStandardCell(value)) || (allows("gem") && tile.IsGemCell()) ||
         (allows("balloon") && tile.IsBalloonCell()) || (allows("fireworks") && tile.IsFireworksCell()) ||
         (allows("apple") && tile.IsAppleCell());
}

void CurtainsGridManagerCtrl::OnCellsCleared(const std::vector<Cell>& cells, ShapeColor lineClearColor) {
  if (!board_) return;
  std::vector<CurtainBlockIndicatorDto> blocks;
  for (const Cell& cell : cells) {
    const GridTileUiCtrl* tile = board_->GetGridTileUiCtrlForPosition(cell.RowIdx, cell.ColIdx);
    if (!tile) continue;
    const int line = static_cast<int>(lineClearColor);
    int colour = line > 0 ? line : tile->CellValue();
    // A line colour above 0 wins over the cell's own value, and anything outside 1 to 8 is
    // replaced by a random colour. It is chosen once per cell, so both blocks of a multiplier
    // share it.
    if (!BlockTypes::IsBetween(colour, 1, 8)) colour = Random::Shared().Next(1, 8);
    const Vec2 origin = tile->GetUiRect().position + Vec2(0, tile->GetSize().y);
    for (int i = BlocksOf(*tile, tile->CellValue()); i > 0; --i) blocks.push_back({origin, colour});
  }
  FlyBlocksToCurtains(blocks);
}

// A block that no curtain takes ends the routing of this line: the later ones are dropped with it.
void CurtainsGridManagerCtrl::FlyBlocksToCurtains(const std::vector<CurtainBlockIndicatorDto>& blocks) {
  for (const CurtainBlockIndicatorDto& block : blocks) {
    const auto takes = [&block](const auto& entry) {
      const auto& curtain = entry.second;
      // Type 0 takes any colour. Goal is read afresh for each block: if 'a' needs one of any
      // colour and 'b' two of colour 3, two blocks of colour 3 go to 'a' and then 'b'.
      return curtain && curtain->Goal > 0 && (curtain->BlockType == 0 || curtain->BlockType == block.BlockValue);
    };
    const auto found = std::ranges::find_if(curtains_, takes);
    if (found == curtains_.end()) break;
    CurtainCtrl& curtain = *found->second;
    curtain.DecrementGoal();
    ++CurtainState::Get().TotalCollected;
    // Goal, cells and the collected total are already updated here, so listeners see the state
    // after this block.
    CurtainEvents::Get().CurtainBlockCollected.Raise(block, curtain);
    // Keyed by the curtain's type, not the block's colour, to match the entry that was filled when
    // the curtain was built.
    CurtainState::DecrementCurtainColourCount(curtain.BlockType);
  }
  // One save covers the whole line, and it is requested even when no block was routed.
  GameEvents::Get().TriggerSaveGame.Raise();
}

void CurtainSpawnCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnGridDataInitialised, &CurtainSpawnCtrl::OnGridDataSet);
}

void CurtainSpawnCtrl::OnGridDataSet() {
  if (!gridCtrl)
    if (const UiManager* ui = UiManager::Instance()) gridCtrl = ui->GridCtrl;
  if (!gridCtrl) return ZentrioLogger::LogError("[OnGridDataSet] gridCtrl is null", LogContext::CurtainSpawnCtrl);
  GridCtrl& board = *gridCtrl;
  // The map is emptied before the old nodes are destroyed, so the groups below start without
  // handles to them.
  for (const auto& [group, curtain] : std::exchange(curtains_, {}))
    if (curtain) curtain->GetNode().Destroy();
  // Cleared before the layer is looked up, so a board without curtains does not keep cells covered
  // by the previous one.
  for (const auto& row : board.GridCells)
    for (const auto& tile : row)
      if (tile) tile->IsCoveredByCurtain = false;

  const std::vector<int>* layer = board.GetGridDataLayerForMechanic(Curtain);
  if (!layer) return;
  Node& container = curtainContainer ? *curtainContainer : GetNode();
  for (int index = 0; index < kBoardCells; ++index) {
    if ((*layer)[index] <= 0) continue;
    const CurtainCellValue code = DecodeCurtainCellValue::Execute((*layer)[index]);
    // The first cell of a group creates its curtain and supplies the goal and type; later cells
    // with that letter only add their tiles.
    Handle<CurtainCtrl>& curtain = curtains_[code.group];
    if (!curtain) {
      Node& node = curtainTemplate ? Instantiate(container, curtainTemplate) : container.AddChild("Curtain");
      node.name = fmt::format("Curtain {}", code.group);
      curtain = node.GetOrAdd<CurtainCtrl>();
      curtain->Group = code.group;
      curtain->Goal = code.goalCount;
      curtain->BlockType = code.blockType;
      curtain->Board = board;
      curtain->Container = container;
    }
    GridTileUiCtrl* tile = board.GetGridTileUiCtrlForPosition(index / kBoardSize, index % kBoardSize);
    tile->IsCoveredByCurtain = true;
    // Walking the indices upwards appends tiles row by row. Size, Position and RevealAllRows
    // depend on this order, as they take the front and back as corners.
    curtain->CurtainTiles.push_back(*tile);
  }
  if (curtains_.empty()) return;

  // A restored game keeps the total that it saved; the counts by colour come from what the curtains still need.
  CurtainState& state = CurtainState::Get();
  // Read before the loop, which raises TotalRequired itself; testing the live value would count
  // only the first curtain with a goal.
  const int requiredBefore = state.TotalRequired;
  std::map<int, int> cumulative;
  for (const auto& [group, curtain] : curtains_) {
    CurtainState::AddCurtainColourCount(curtain->BlockType, curtain->Goal);
    // Sums the goals by type in letter order: two curtains of colour 3 needing 5 and 4 start with
    // 5 and 9 on their signs.
    curtain->Init(cumulative[curtain->BlockType] += curtain->Goal);
    if (requiredBefore <= 0) state.TotalRequired += curtain->Goal;
  }
  if (!gridManager) gridManager = GetNode().Add<CurtainsGridManagerCtrl>();
  // Passes a copy of the map, whose handles refer to the same curtains, so goals lowered by the
  // manager are seen here too.
  gridManager->Init(board, curtains_);
}

}  // namespace Kestrel
