// Where effects find the board, and where whatever flies to the HUD finds its target by an id.
#pragma once

#include "prelude.h"
#include "shared/palefern/singletons.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class GridCtrl;

class UiManager : public Palefern::SceneComponentInstance<UiManager> {
 public:
  Handle<Node> GridBackgroundRectTransform;
  Handle<Kestrel::GridCtrl> GridCtrl;

  // The first registration of an id wins until it is removed or destroyed.
  void AddHudTargetRectTransform(const std::string& guid, Node& target);
  void RemoveHudTargetRectTransform(const std::string& guid) { hudTargets_.erase(guid); }
  Node* GetHudTargetRectTransform(const std::string& guid) const;
  void ClearHudTargetRectTransforms() { hudTargets_.clear(); }

 private:
  std::map<std::string, Handle<Node>> hudTargets_;
};

struct UIManagerHudTargetIds {
  static constexpr const char* IQPuzzleMainMenuButton = "IQPuzzleMainMenuButton";
};

class UIManagerHudTargetCtrl : public Component {
 public:
  UIManagerHudTargetCtrl(std::string id, Node& target) : id(std::move(id)), target(target) {}

  std::string id;
  Handle<Node> target;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

namespace UiHelpers {

// Keeps a text that is centred on `position` inside a rectangle that is centred on 0.
Vec2 MoveTextWithinHorizontalBounds(Vec2 position, Text* textToFit, const Node* boundingRect, float margin);
// The cell's centre in the container's space.
Vec2 GetRelativeCellPosition(const Palefern::BaseUiRectCtrl& cell, const Node& container);

}  // namespace UiHelpers

// Plays a row of sprites on an image, at most one for each frame of the game.
class CanvasImageSequencerCtrl : public Component {
 public:
  Handle<Image> image;  // That of its node unless set.
  std::vector<Sprite> sprites;
  float playbackFps = 30;
  bool loopAnimation = false, hideImageAtStart = true, playWhenCreated = false, preserveImageAlpha = false;

  // Ignored while it plays.
  void Play(Color tintColor = kWhite);
  void Reset();
  void SetTintColor(Color color) { image->color = preserveImageAlpha ? color.WithAlpha(startAlpha_) : color; }
  void ShowImage(int frameIndex) { image->sprite = sprites.at(frameIndex); }
  void HideImage() { image->color = kClear; }

 protected:
  void OnCreate() override;

 private:
  Routine PlayFrames(bool looping);

  float startAlpha_ = 1;
  Routine playing_;
};

}  // namespace Kestrel
