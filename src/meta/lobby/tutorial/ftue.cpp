/*
 * Works through a first-in, first-out queue of overlays, one at a time. OnShowFtue adds to it and
 * starts it when idle; Show waits for pop-ups, hooks the source's button, then lifts it and places
 * the hand over the next frames. A press runs FtueCompleted, which clears the current overlay and
 * moves on. When the queue is empty, ProcessNextFtue raises ClearFtue, and this controller hears
 * that event itself to hide the layer and lift the input block.
 */
#include "meta/lobby/tutorial/ftue.h"

#include "shared/palefern/canvas_layers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {
namespace {

void BlockForOverlays(bool block) {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Ftue, block);
}

bool PopupSequenceShowing() {
  try {
    return PopupSequenceCtrl::GetPopupSequenceCtrl().PopupSequenceShowing;
  } catch (const std::exception&) {
    return false;  // A scene without the pop-up sequence shows none.
  }
}

Button* FindButton(Node& node) { return node.Find<Button>(Search::IncludeInactive); }

}  // namespace

FtueHandCtrl::Pose FtueHandCtrl::PoseOf(HandAnchor anchor) {
  switch (anchor) {
    case HandAnchor::TopLeft: return {-140, -1};
    case HandAnchor::TopMiddle: return {180, 1};
    case HandAnchor::Left: return {-90, 1};
    case HandAnchor::Right: return {90, 1};
    case HandAnchor::BottomLeft: return {-45, -1};
    case HandAnchor::BottomMiddle: return {0, 1};
    case HandAnchor::BottomRight: return {45, 1};
    case HandAnchor::None:
    case HandAnchor::TopRight:
    case HandAnchor::Middle: break;
  }
  // None, TopRight and Middle have no pose of their own and share this one.
  return {140, 1};
}

void FtueHandCtrl::EnableVisuals(bool enabled) {
  if (visualTransform) visualTransform->SetActive(enabled);
}

void FtueHandCtrl::Configure(const FtueData& data, const Node& rect) {
  if (!data.useHand) return EnableVisuals(false);
  EnableVisuals(true);
  Clear();
  HandleHandPlacement(data, rect);
}

void FtueHandCtrl::Clear() {
  if (!visualTransform) return;
  visualTransform->scale = {1, 1};
  visualTransform->rotation = 0;
}

void FtueHandCtrl::HandleHandPlacement(const FtueData& data, const Node& rect) {
  if (!visualTransform) return;
  // This node moves onto the target first, because the positions below are offsets taken from the
  // target's own rectangle.
  GetNode().SetWorldPosition(rect.WorldPosition());
  const Rect local = rect.LocalRect();
  const float xMin = local.min.x, yMin = local.min.y, width = local.Width(), height = local.Height();
  const float left = xMin, middle = xMin + width / 2, right = xMin + width;
  // For a rectangle from (-100, -50) that is 200 wide and 100 high, left, middle and right are
  // -100, 0 and 100, and top, centre and bottom are 50, 0 and -50.
  const float top = -yMin, centre = yMin + height / 2, bottom = -(yMin + height);
  Node& hand = *visualTransform;
  const Vec2 place = hand.LocalPosition();
  switch (data.handAnchor) {
    case HandAnchor::TopLeft: hand.SetLocalPosition({left, top}); break;
    case HandAnchor::TopMiddle: hand.SetLocalPosition({middle, top}); break;
    case HandAnchor::TopRight: hand.SetLocalPosition({right, top}); break;
    case HandAnchor::Left: hand.SetLocalPosition({left, centre}); break;
    case HandAnchor::Right: hand.SetLocalPosition({right, centre}); break;
    case HandAnchor::BottomLeft: hand.SetLocalPosition({left, bottom}); break;
    case HandAnchor::BottomMiddle: hand.SetLocalPosition({middle, bottom}); break;
    case HandAnchor::BottomRight: hand.SetLocalPosition({right, bottom}); break;
    case HandAnchor::None:
    case HandAnchor::Middle: hand.SetLocalPosition(place); break;
  }
  const Pose pose = PoseOf(data.handAnchor);
  // Taking the absolute value first drops the sign of an earlier pose: a scale of -1 with a sign
  // of -1 stays -1 instead of flipping back to 1.
  hand.scale.x = std::abs(hand.scale.x) * pose.scaleSign;
  // The hand's parent is not turned, so its own angle is its angle in the world.
  hand.rotation = pose.rotation;
}

void FtueCtrl::OnEnable() {
  Listen(this, FtueEvents::Get().ShowFtue, &FtueCtrl::OnShowFtue);
  Listen(this, FtueEvents::Get().ClearFtue, &FtueCtrl::OnClearFtue);
  if (ftueHand) ftueHand->EnableVisuals(false);
}

void FtueCtrl::OnShowFtue(std::shared_ptr<FtueData> data) {
  if (!data || !data->sourceObject) return;
  ftueQueue_.push_back(std::move(data));
  // A set currentFtueData_ means an overlay is running; the new one then waits until FtueCompleted
  // reaches it.
  if (!currentFtueData_) ProcessNextFtue();
}

void FtueCtrl::ProcessNextFtue() {
  if (ftueQueue_.empty()) {
    currentFtueData_ = nullptr;
    return FtueEvents::Get().ClearFtue.Raise();
  }
  show_.Stop();
  currentFtueData_ = std::move(ftueQueue_.front());
  ftueQueue_.pop_front();
  show_ = Show();
}

void FtueCtrl::FtueCompleted() {
  ClearCurrentFtue();
  ProcessNextFtue();
}

void FtueCtrl::ClearCurrentFtue() {
  // Holds just a canvas that Show added, so one the source already had is left in place.
  if (copiedObject_) copiedObject_->Destroy();
  copiedObject_ = {};
  currentFtueData_ = nullptr;
  if (ftueHand) ftueHand->EnableVisuals(false);
}

// Not raised between two queued overlays, so the layer and the input block stay on from the first
// to the last.
void FtueCtrl::OnClearFtue() {
  if (ftueHand) ftueHand->EnableVisuals(false);
  ChangeAppStateCmd::Execute(FtueConstants::FtueUIContext, FtueConstants::FtueUIStateHide);
  BlockForOverlays(false);
}

Routine FtueCtrl::Show() {
  BlockForOverlays(true);
  while (PopupSequenceShowing()) co_await NextFrame();

  Button* source =
      currentFtueData_ && currentFtueData_->sourceObject ? FindButton(*currentFtueData_->sourceObject) : nullptr;
  if (!source) {
    ClearCurrentFtue();
    co_return ProcessNextFtue();
  }
  // The pressed button is the source's own, so what is added here stays with it. A press counts from now: the player
  // may press it before it has been lifted.
  copiedButton_ = source;
  // The button is forced to be interactable just when the overlay brings an action of its own.
  if (const auto& action = currentFtueData_->onClick) {
    copiedButton_->interactable = true;
    copiedButton_->OnClick(*this, action);
  }
  copiedButton_->OnClick(*this, &FtueCtrl::FtueCompleted);
  // This copy keeps the data alive across the waits and identifies the overlay: once the current
  // one differs, a press has ended this one, and lifting the button or showing the hand would
  // disturb its successor.
  const std::shared_ptr<FtueData> shown = currentFtueData_;
  const auto pressed = [&] { return currentFtueData_ != shown || !shown->sourceObject; };

  ChangeAppStateCmd::Execute(FtueConstants::FtueUIContext, FtueConstants::FtueUIStateShow);
  co_await NextFrame();
  if (pressed()) co_return;
  Node& lifted = *shown->sourceObject;
  // A source with its own canvas keeps its sorting order.
  if (!lifted.Get<Canvas>()) {
    const int layer = Palefern::CanvasSortOrderData::Standard()->GetBaseSortOrder(Palefern::CanvasLayer::Ftue);
    copiedObject_ = &lifted.Add<Canvas>(layer + 5);
  }
  co_await NextFrame();
  if (pressed()) co_return;
  if (ftueHand) ftueHand->Configure(*shown, lifted);
}

}  // namespace Kestrel
