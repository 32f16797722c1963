/*
 * Keeps HUD targets by id, works out positions and steps an image through sprites. Target
 * components register in OnStart and remove their id in OnDestroy. The sequencer passes through
 * Reset both when it is created and when its frames run out.
 */
#include "gameplay/presentation/ui_manager.h"

#include "shared/palefern/math_utils.h"

namespace Kestrel {

void UiManager::AddHudTargetRectTransform(const std::string& guid, Node& target) {
  if (Handle<Node>& slot = hudTargets_[guid]; !slot) slot = target;
}

Node* UiManager::GetHudTargetRectTransform(const std::string& guid) const {
  const auto found = hudTargets_.find(guid);
  return found == hudTargets_.end() ? nullptr : found->second.Get();
}

void UIManagerHudTargetCtrl::OnStart() {
  if (UiManager* manager = UiManager::Instance()) manager->AddHudTargetRectTransform(id, *target);
}

void UIManagerHudTargetCtrl::OnDestroy() {
  if (UiManager::Exists()) UiManager::Instance()->RemoveHudTargetRectTransform(id);
}

Vec2 UiHelpers::MoveTextWithinHorizontalBounds(Vec2 position, Text* textToFit, const Node* boundingRect, float margin) {
  if (!textToFit || !boundingRect) return position;
  // A 1000 wide rectangle, a 400 wide text and a margin of 20 give a reach of 280, so x = 350
  // becomes 280.
  const float reach = (boundingRect->RectSize().x - textToFit->Bounds().Width()) / 2 - margin;
  return {position.x < -reach ? -reach : std::min(position.x, reach), position.y};
}

Vec2 UiHelpers::GetRelativeCellPosition(const Palefern::BaseUiRectCtrl& cell, const Node& container) {
  return Palefern::VectorUtils::GetRelativePosition(&cell.GetUiRect(), &container);
}

void CanvasImageSequencerCtrl::OnCreate() {
  if (!image) image = GetNode().Get<Image>();
  // Read before Reset, which may clear the colour and with it the alpha that SetTintColor
  // restores.
  startAlpha_ = image->color.a;
  Reset();
  if (playWhenCreated) Play();
}

void CanvasImageSequencerCtrl::Play(Color tintColor) {
  if (playing_.IsRunning()) return;
  SetTintColor(tintColor);
  playing_ = PlayFrames(loopAnimation);
}

void CanvasImageSequencerCtrl::Reset() {
  playing_.Stop();
  if (hideImageAtStart) HideImage();
}

Routine CanvasImageSequencerCtrl::PlayFrames(bool looping) {
  float timer = 0;
  for (int index = 0; index < std::ssize(sprites); co_await NextFrame()) {
    // A continue still runs the co_await in the loop header, so it waits a frame. The time left
    // over is carried on, which keeps the average pace.
    if ((timer += Time::Get().delta) < 1 / playbackFps) continue;
    timer -= 1 / playbackFps;
    ShowImage(index++);
    if (index < std::ssize(sprites)) continue;
    if (!looping) break;
    index = 0;
  }
  Reset();
}

}  // namespace Kestrel
