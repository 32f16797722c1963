/*
 * Turns one press into either a placement or a return to the slot. A hold starts in OnPointerDown,
 * each OnDrag moves the shape and updates the engine's preview, and OnPointerUp asks the engine to
 * place it. The bank's CurrentDraggableShapeCtrl is the shared record of who is held, and the
 * handlers check it through IsHeld before they act on a release or a cancel. SetStartValues must
 * have run while the shape lay in its slot, because ResetDraggedShape returns it to the position
 * and scale stored there.
 */
#include "gameplay/classic/draggable_shape.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"
#include "shared/debug/debug_options.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

// A shape counts as over the board while its middle is inside the board grown this much.
constexpr float kBoardReach = 1.24f, kShapeMiddle = 0.24f;

IGameplayCompatibility& Gameplay() { return *IGameplayCompatibility::Instance(); }

}  // namespace

void DraggableShapeCtrl::Inject(Container& container) { debugConfig_ = container.TryResolve<IDebugConfig>(); }

void DraggableShapeCtrl::OnEnable() {
  Listen(this, AppState::Context(AppState::DefaultContent).StateChanged, &DraggableShapeCtrl::OnAppStateChanged);
  // The debug settings are optional; without them there is nothing to listen to.
  if (!debugConfig_) return;
  Listen(this, debugConfig_->OnUpdated, [this] {
    // Both default to on, and only a debug install shows a shape's name.
    SetDebugTextActive(GameServerState::Get().GameServerConfig.IsDebugModeEnabled() &&
                       debugConfig_->GetValue(InvisibleHandDebugCategory::ShowDebugNames) &&
                       debugConfig_->GetValue(MainDebugCategory::ShowDebugConfig));
  });
}

void DraggableShapeCtrl::OnPause(bool paused) {
  if (paused) CancelDrag();
}

void DraggableShapeCtrl::OnFocus(bool focused) {
  if (!focused) CancelDrag();
}

void DraggableShapeCtrl::OnAppStateChanged() {
  const bool inGame = AppState::GetState(AppState::DefaultContent) == GameAppState;
  if (!inGame) CancelDrag();
  // Derived afresh on each change of state, so a return to the game does not make an unplaceable
  // shape draggable.
  CanDrag = inGame && CanBePlaced();
}

void DraggableShapeCtrl::Initialize(int slot) {
  shapeIdx = slot;
  GetNode().name = fmt::format("Shape-UI(Clone)_{}", slot);
}

void DraggableShapeCtrl::SetNewData(std::shared_ptr<ShapeDTO> dto) {
  Data = dto->shapeData.value_or(std::vector<int>());
  Rows = dto->rows;
  Cols = dto->cols;
  ShapeColor = dto->shapeColor;
  // Moved last, because the lines above still read from the record.
  ShapeDto = std::move(dto);
}

void DraggableShapeCtrl::SetStartValues() {
  dragStartPos_ = GetNode().LocalPosition();
  dragStartScale_ = GetNode().scale;
}

bool DraggableShapeCtrl::CanBePlaced() const { return ShapeDto->canBePlacedForced.value_or(ShapeData->CanBePlaced); }

void DraggableShapeCtrl::HandleCanBePlaced() {
  // Dropped before CanBePlaced is asked, so that outside the tutorial the answer comes from the
  // last placeability test.
  if (GameStates::Get().GameMode() != GameModes::Tutorial) ShapeDto->canBePlacedForced.reset();
  CanDrag = CanBePlaced();
  fadeGroup->interactable = CanDrag;

  const auto config = CurrentConfig<GameConfig>();
  if (config->unplaceableShapesCanBeDragged) return;
  // White is written too, so a shape that has become placeable again loses its earlier tint.
  const Color tint = CanDrag ? kWhite : config->cantBePlacedColor.WithAlpha(config->unplaceableShapeAlpha);
  for (const auto& block : BlockCtrls()) block->Img->color = tint;
}

CellValueIterator DraggableShapeCtrl::GetCellValueIterator() const {
  // The shape is given as a single base layer, under the same key as the board's own cells.
  return {{{MechanicBlockTypes::None, Data}}, Cols, Rows};
}

void DraggableShapeCtrl::SetNameAndEnableText(std::string name) {
  if (!debugLabel) return;
  debugLabel->text = std::move(name);
  SetDebugTextActive(debugConfig_ && debugConfig_->GetValue(MainDebugCategory::ShowDebugConfig));
}

void DraggableShapeCtrl::SetDebugTextActive(bool active) {
  if (debugLabel) debugLabel->GetNode().SetActive(active);
}

bool DraggableShapeCtrl::IsHeld() const {
  return shapeBankCtrl && shapeBankCtrl->CurrentDraggableShapeCtrl.Get() == this;
}

void DraggableShapeCtrl::OnPointerDown(const Pointer& pointer) {
  shapeMovementState = ShapeMovementStates::OnPointerDown;
  if (!CanDrag || isPlacedOnBoard || !shapeBankCtrl) return;

  GameEvents::Get().OnShapePickedUp.Raise(*this, shapeIdx);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPickupSfx();
  if (shapeBankCtrl->CurrentDraggableShapeCtrl)
    return Log::Error("[JQ][DraggableShapeCtrl][OnPointerDown] - Cant drag. CurrentDraggableShapeCtrl is not null");
  shapeBankCtrl->ShapeOnPointerDown(*this);

  // ResetDraggedShape undoes this, together with the scale and the shadow changed below.
  fadeGroup->blocksRaycasts = false;
  dragStartEvent.Raise();
  GetNode().scale = Gameplay().GetCellLocalScale();
  GetNode().SetAsLastSibling();
  // Stored before the shape is positioned, since the offset is measured from it. At the press
  // itself the pointer has not risen, so the plain dragOffset applies.
  dragStartPointerPos_ = pointer.position;
  PositionShapeWithOffset(pointer.position);
  SetShapeShadowActive(false);
  Gameplay().SetDraggedFigure(FigureId);
}

void DraggableShapeCtrl::OnDrag(const Pointer& pointer) {
  shapeMovementState = ShapeMovementStates::OnDrag;
  // CanDrag can turn false during a hold, so every step checks it again.
  if (!CanDrag) return CancelDrag();
  if (!shapeBankCtrl || !shapeBankCtrl->CurrentDraggableShapeCtrl) return;
  if (!IsHeld())
    return Log::Error(
        "[JQ][DraggableShapeCtrl][OnDrag] - Cant drag. CurrentDraggableShapeCtrl.ShapeIdx ({}) is not the same as this "
        "{}",
        shapeBankCtrl->CurrentDraggableShapeCtrl->shapeIdx, shapeIdx);

  // Moved first: the reach test and the cell lookup below both read the shape's new place.
  PositionShapeWithOffset(pointer.position);
  if (Gameplay().IsUiRectWithinGrid(GetUiRect(), kBoardReach, kShapeMiddle))
    UpdatePlacementIntent(false);
  else
    Gameplay().InvalidateFigurePlacementIntent(FigureId);
}

void DraggableShapeCtrl::OnPointerUp(const Pointer& pointer) {
  // Read before the state is overwritten; a press with no drag event since is still in
  // OnPointerDown.
  const bool wasDragged = shapeMovementState != ShapeMovementStates::OnPointerDown;
  shapeMovementState = ShapeMovementStates::OnPointerUp;
  if (!CanDrag || pointer.cancelled) return CancelDrag();
  if (!IsHeld()) return;

  shapeBankCtrl->ShapeOnPointerUp();
  // A click only lifts the shape. That can take a tall one over the board, where nothing has been previewed.
  if (!wasDragged) return ResetDraggedShape();
  // A mechanic that settles as the board takes the shape asks for a save before the bank has let it go.
  shapeBankCtrl->placing = true;
  // With true the call both tests and places. On a refusal the flag is taken back, as no
  // ShapePlaced will follow.
  if (!UpdatePlacementIntent(true)) {
    shapeBankCtrl->placing = false;
    return ResetDraggedShape();
  }
  dragEndEvent.Raise();
  shapeBankCtrl->ShapePlaced(*this);
}

Vec2 DraggableShapeCtrl::CalculateDragOffset(Vec2 current, Vec2 start) const {
  const auto config = CurrentConfig<GameConfig>();
  const float room = kScreenSize.y - start.y;
  // The share of the way from the press to the top of the screen: pressed at 400 on a screen 2400
  // high, a pointer at 1400 gives 0.5. Below the press it is negative, and the unclamped blend
  // then goes past dragOffset the other way.
  const float t = config->useMaxDragOffset && room != 0 ? (current.y - start.y) / room : 0;
  // Half the shape's height is added, so shapes of any height have their lower edge equally far
  // from the pointer: 3 rows add 192.
  return Vec2(0, ShapeData->Rows * BlockHeight * 0.5f) + LerpUnclamped(config->dragOffset, config->maxDragOffset, t);
}

void DraggableShapeCtrl::PositionShapeWithOffset(Vec2 pointer) {
  GetNode().SetWorldPosition(pointer + CalculateDragOffset(pointer, dragStartPointerPos_));
}

Vec2i TopLeftCellUnder(Vec2 center, Vec2 extents) {
  const IGameplayCompatibility& engine = Gameplay();
  const Rect grid = engine.GetGridWorldRect();
  // World y grows upwards but rows count downwards, hence the flipped difference. On an 8 by 8
  // board from (0, 0) to (800, 800), a centre of (360, 640) with extents (150, 100) gives (210,
  // 60), so 2.1 and 0.6, which round to column 2, row 1.
  const Vec2 fromTopLeft{center.x - extents.x - grid.min.x, grid.max.y - (center.y + extents.y)};
  const Vec2 cell = fromTopLeft / grid.Size() * Vec2(engine.GetGridDimensions());
  return {RoundToInt(cell.x), RoundToInt(cell.y)};
}

bool DraggableShapeCtrl::UpdatePlacementIntent(bool wantToPlace) {
  // The box's upper corner serves as half its size, which holds for a box centred on the shape's
  // origin.
  const Vec2 extents = Gameplay().GetGridLossyScale() * UnscaledLocalBoundingBox.max;
  const Vec2i cell = TopLeftCellUnder(GetNode().WorldPosition(), extents);
  return Gameplay().UpdateFigurePlacementIntent(FigureId, cell.x, cell.y, wantToPlace);
}

void DraggableShapeCtrl::ResetDraggedShape() {
  Gameplay().CancelDraggedFigure(FigureId);
  SetShapeShadowActive(true);
  dragEndOnBankEvent.Raise();
  GetNode().SetLocalPosition(dragStartPos_);
  GetNode().scale = dragStartScale_;
  fadeGroup->blocksRaycasts = true;
  GameEvents::Get().OnShapeDropped.Raise(*this, shapeIdx);
}

void DraggableShapeCtrl::CancelDrag() {
  // Without a hold only the state is reset, so pause, focus loss and a change of app state can all
  // call this without checking.
  shapeMovementState = ShapeMovementStates::None;
  if (!IsHeld()) return;
  shapeBankCtrl->ShapeOnPointerUp();
  Gameplay().InvalidateFigurePlacementIntent(FigureId);
  ResetDraggedShape();
}

void DraggableShapeCtrl::SetShapeShadowActive(bool active) {
  for (const auto& block : BlockCtrls()) block->SetShadowActive(active);
}

}  // namespace Kestrel
