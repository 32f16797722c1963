// First-time overlays point a new player at one button: while any are queued the back key is blocked, the button is
// lifted above a dimming layer, and a hand points at it. Pressing it does what it always does and shows the next one.
#pragma once

#include "prelude.h"

namespace Kestrel {

enum class HandAnchor {
  None,
  TopLeft,
  TopMiddle,
  TopRight,
  Left,
  Middle,
  Right,
  BottomLeft,
  BottomMiddle,
  BottomRight
};
ENUM_NAMES(HandAnchor, None, TopLeft, TopMiddle, TopRight, Left, Middle, Right, BottomLeft, BottomMiddle, BottomRight)

struct FtueData {
  Handle<Node> sourceObject;  // It or a child carries the button.
  std::function<void()> onClick;
  bool useHand = true;
  HandAnchor handAnchor = HandAnchor::None;
};

struct FtueEvents : StaticState<FtueEvents> {
  // Features ask for their overlays once this has been raised.
  Event<> FtueSceneLoaded;
  Event<std::shared_ptr<FtueData>> ShowFtue;
  // The queue has run empty.
  Event<> ClearFtue;
};

struct FtueConstants {
  static constexpr const char* FtueUIContext = "ftue";
  static constexpr const char* FtueUIStateShow = "show";
  static constexpr const char* FtueUIStateHide = "hide";
  static constexpr const char* FtueUIStateNone = "none";
};

class FtueHandCtrl : public Component {
 public:
  struct Pose {
    float rotation;  // Degrees.
    float scaleSign;
  };
  static Pose PoseOf(HandAnchor anchor);

  Handle<Node> visualTransform;

  void EnableVisuals(bool enabled);
  // Points at the rectangle of that node, or hides the hand.
  void Configure(const FtueData& data, const Node& rect);
  void Clear();
  void HandleHandPlacement(const FtueData& data, const Node& rect);
};

class FtueCtrl : public Component {
 public:
  Handle<Node> ftueObjectParent;  // The dimming layer that the button is lifted above.
  Handle<FtueHandCtrl> ftueHand;

  void OnShowFtue(std::shared_ptr<FtueData> data);
  void ProcessNextFtue();
  // The lifted button was pressed.
  void FtueCompleted();
  void ClearCurrentFtue();
  void OnClearFtue();

  const FtueData* Current() const { return currentFtueData_.get(); }

 private:
  void OnEnable() override;
  void OnStart() override { FtueEvents::Get().FtueSceneLoaded.Raise(); }
  Routine Show();

  std::deque<std::shared_ptr<FtueData>> ftueQueue_;
  std::shared_ptr<FtueData> currentFtueData_;
  // The source's own button is what the player presses; it is drawn above the layer for as long as it is shown.
  Handle<Canvas> copiedObject_;
  Handle<Button> copiedButton_;
  Routine show_;
};

}  // namespace Kestrel
