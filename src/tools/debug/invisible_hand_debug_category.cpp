/*
 * Turns the state of shape selection into menu rows and into the plain text that they show.
 * GetCategoryItems lists the switches, one block of text from DisplayInfo and a button for each
 * shape, whose press builds a page with a single readout. The button and readout rows carry a
 * CellControl callback that, given the row's node, adds a component to it: ShapeButton sets name
 * and tint once, while ShapeReadout hands over the shape itself, so that its text is written again
 * every frame. The callbacks share ownership of the shape, which therefore lives at least as long
 * as they do.
 */
#include "tools/debug/invisible_hand_debug_category.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/config_providers.h"
#include "tools/debug/debug_info_cell.h"
#include "tools/debug/inv_hand_shape_debug_ctrl.h"

namespace Kestrel::DebugMenu {
namespace {

// The format is checked against its arguments at compile time. The line break is added here, so
// Line(text, "") makes an empty line.
template <class... Args>
void Line(std::string& text, fmt::format_string<Args...> format, Args&&... args) {
  text += fmt::format(format, std::forward<Args>(args)...);
  text += '\n';
}

int StreakCount() {
  // The instance is empty when no gameplay is there to ask, so a count of 0 can mean either no
  // streak or no game.
  const Handle<IGameplayCompatibility>& gameplay = IGameplayCompatibility::Instance();
  return gameplay ? gameplay->GetStreakInfo().StreakCount : 0;
}

// A shape that selection has handed out shows on a tinted button.
constexpr Color kUsedShape = Color::Hex(0x4CD964);

// The shape's button in its row: named and tinted by its use.
Component* ShapeButton(Node& row, const std::string& name, bool used) {
  // A row that has no info cell, or whose cell has no button, gets no component, and null is
  // returned.
  const DebugInfoCell* cell = row.Get<DebugInfoCell>();
  if (!cell || !cell->ActionButton) return nullptr;
  auto& button = cell->ActionButton->GetNode().Add<InvHandShapeBtnDebugCtrl>();
  // Looks at inactive nodes too, so an image that is hidden at this moment is still found.
  button.img = Handle(cell->ActionButton->GetNode().Find<Image>(Search::IncludeInactive));
  // The image's own colour has to be kept before SetIsUsed below writes over it; read later, it
  // could already be the tint. Without an image SetIsUsed does nothing.
  if (button.img) button.normalColor = button.img->color;
  button.selectedColor = kUsedShape;
  // The name goes into the cell's own title, so the handle has to be set before SetNameText, which
  // skips an empty one.
  button.txtShapeName = cell->TitleText;
  button.SetNameText(name);
  button.SetIsUsed(used);
  return &button;
}

// The shape's readout follows the shape's values for as long as its page shows.
Component* ShapeReadout(Node& row, std::shared_ptr<ShapeData> shape) {
  const DebugInfoCell* cell = row.Get<DebugInfoCell>();
  if (!cell || !cell->ReadoutText) return nullptr;
  auto& info = cell->ReadoutText->GetNode().Add<InvHandShapeDebugCtrl>();
  // The label and the shape are both needed: Update writes nothing until it has the two.
  info.txtShapeInfo = cell->ReadoutText;
  info.SetShapeRef(std::move(shape));
  return &info;
}

std::shared_ptr<MultiplierConfig> MultiplierConfiguration() {
  // The provider, its multiplier entry and the configuration itself can each be absent. All three
  // cases come back as null, and DisplayInfo then leaves the multiplier's lines out.
  IGameServerConfigsProvider* providers = GameServerConfigsProviderSingleton::Instance();
  return providers && providers->Multiplier ? providers->Multiplier->Get() : nullptr;
}

}  // namespace

InvisibleHandDebugCategory::InvisibleHandDebugCategory(Container& container)
    : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

std::vector<DebugItem> InvisibleHandDebugCategory::GetCategoryItems() {
  std::vector<DebugItem> items;
  // Pairs of a title and a reference to the option, with the type written out so that no option is
  // copied.
  for (const auto& [title, option] : {std::pair<const char*, const DebugOption<bool>&>{"Show Cdn Info", ShowCdnInfo},
                                      {"Show Debug Info", ShowDebugInfo},
                                      {"Show Debug Buttons", ShowDebugButtons},
                                      {"Show Debug Names", ShowDebugNames}})
    items.push_back(DebugConfigExtensions::Toggle(debugConfig, title, option));
  items.push_back(DebugItem::Readout("Info", DisplayInfo()));

  const std::shared_ptr<ShapeDatabase> database = ShapeState::GetShapeDatabase();
  // Without a catalogue the page still has its switches and the info text.
  if (!database) return items;
  for (const std::shared_ptr<ShapeData>& shape : database->Data) {
    if (!shape) continue;
    // The shape's page is built when it is opened, so it starts with the values of that moment.
    const std::string title = shape->name + (shape->SelectedThisRound ? "[CURRENT]" : "");
    // The mark belongs to the button alone: a shape named "L" that is selected this round has the
    // button "L[CURRENT]" but opens a page called "L". CellControl is set before the readout is
    // copied into the page's list, so that the copy carries it.
    DebugItem button = DebugItem::Action(title, [this, shape] {
      DebugItem readout = DebugItem::Readout(shape->name, DisplayShapeInfo(*shape));
      readout.CellControl = [shape](Node& row) { return ShapeReadout(row, shape); };
      openNewScreenAction(std::make_shared<DynamicDebugCategory>(debugConfig, shape->name, std::vector{readout}));
    });
    // The use is copied as a yes or no at the build: a UsedCount of 2 gives a tinted button, 0 a
    // plain one. A shape handed out later is tinted only after the page is built again.
    button.CellControl = [title, used = shape->UsedCount > 0](Node& row) { return ShapeButton(row, title, used); };
    items.push_back(std::move(button));
  }
  return items;
}

// Reads the state as it stands and keeps nothing, so each call gives a new snapshot. The values
// come from GameStates, except the score, the streak and the multiplier's switch, which have
// sources of their own.
std::string InvisibleHandDebugCategory::DisplayInfo() {
  const GameStates& state = GameStates::Get();
  std::string text;
  Line(text, "Play Sessions: {}", state.CurrentPlaySessionCount);
  Line(text, "");
  Line(text, "Max BRC: {}", state.MaxBrc);
  Line(text, "BRC: {} (Normalised: {})", state.BankRefreshCount, ToText(state.BrcNorm()));
  Line(text, "Rounds: {}", state.Rounds);
  Line(text, "");
  Line(text, "SlotsOpen: {}", ToText(state.SlotsOpen));
  Line(text, "SlotsUsed: {}", ToText(state.SlotsUsed));
  Line(text, "");
  Line(text, "BoardEmptinessVal: {}", ToText(state.BoardEmptinessVal));
  Line(text, "EmptyBoardCurveVal: {}", ToText(state.EmptyBoardCurveVal));
  Line(text, "BoardEmptinessValMod: {}", ToText(state.BoardEmptinessValMod));
  Line(text, "");
  Line(text, "CurrentScore: {}", ScoreState::GetCurrentScore());
  Line(text, "StreakCount: {}", StreakCount());
  Line(text, "");
  Line(text, "RNG Strategy: {}", state.RngStrategy);
  // Prints only what belongs to the strategy in force; a strategy other than these two adds no
  // line here.
  if (state.RngStrategy == RngStrategies::WeightedRandomWithCherryPicking)
    Line(text, "Cherry Picking Only From Top: {} ", state.CherryPickingOnlyFromTop);
  else if (state.RngStrategy == RngStrategies::WeightedRandom)
    Line(text, "CurrentWeightedRnG: {}", ToText(state.CurrentWeightedRnG));
  Line(text, "Function Used ThisRound: {}", state.FunctionUsedThisRound);
  Line(text, "");
  Line(text, "TerminatorCurveVal: {}", ToText(*state.TerminatorCurveVal));
  Line(text, "TerminatorModValue: {}", ToText(state.TerminatorModValue));
  Line(text, "");
  Line(text, "");
  Line(text, "GameStates.GameMode: {}", state.GameMode());
  Line(text, "");
  // The block depends on the configuration being there, not on its switch: a disabled multiplier
  // is still listed, with its enabled line saying so.
  if (const std::shared_ptr<MultiplierConfig> multiplier = MultiplierConfiguration()) {
    Line(text, "");
    Line(text, "MultiplierMechanic.enabled: {}", ToText(multiplier->enabled));
    Line(text, "GameStates.MultiplierCells: {}", state.MultiplierCells);
    Line(text, "GameStates.MultiplierCellChance: {}", ToText(state.MultiplierCellChance));
    Line(text, "");
  }
  return text;
}

// Gives both the text a shape's page opens with and the one its readout writes every frame, so the
// two have the same lines in the same order. A value added here appears in both. It only reads the
// shape, and it runs each frame while a readout shows, so it has to stay cheap.
std::string DisplayShapeInfo(const ShapeData& shape) {
  std::string text;
  Line(text, "name: {}", shape.name);
  Line(text, "SelectedThisRound: {}", ToText(shape.SelectedThisRound));
  Line(text, "dynamicScoreWhenSelected: {}", ToText(shape.DynamicScoreWhenSelected));
  Line(text, "dynamicScore: {}", ToText(shape.DynamicScore));
  Line(text, "score: {}", ToText(shape.Score()));
  Line(text, "canBePlaced?: {}", ToText(shape.CanBePlaced));
  Line(text, "canBePlacedMod: {}", ToText(shape.CanBePlacedMod));
  Line(text, "emptyBoardMod: {}", ToText(shape.EmptyBoardMod));
  Line(text, "mercyMod: {}", shape.MercyMod);
  Line(text, "possiblePlacementLocations: {}", shape.PossiblePlacementLocations);
  Line(text, "usedCount: {}", shape.UsedCount);
  Line(text, "usedCountRotated: {}", shape.UsedCountRotated);
  Line(text, "numberOfBlocks: {}", shape.NumberOfBlocks());
  Line(text, "terminatorScore: {}", shape.TerminatorScore);
  Line(text, "bigShapeMod: {}", ToText(shape.BigShapeMod));
  Line(text, "complexShapeMod: {}", ToText(shape.ComplexShapeMod));
  Line(text, "perfectFitMod: {}", ToText(shape.PerfectFitMod));
  Line(text, "complimentaryFitMod: {}", ToText(shape.ComplimentaryFitMod));
  Line(text, "isAlreadyInBank?: {}", ToText(shape.IsAlreadyInBank));
  Line(text, "inBankMod: {}", ToText(shape.InBankMod));
  Line(text, "seenBeforeMod: {}", ToText(shape.SeenBeforeMod));
  Line(text, "seenBeforeRotateMod: {}", ToText(shape.SeenBeforeRotateMod));
  return text;
}

}  // namespace Kestrel::DebugMenu
