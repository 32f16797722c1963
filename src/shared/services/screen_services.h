// Small services around the screen: keeping it awake, saving a piece of it as a picture, and framing a video.
#pragma once

#include "engine/media/video_player.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

// Follows the game setting ScreenNeverSleepEnabled.
class SetSleepTimeoutCtrl : public Component {
  void OnCreate() override;
  void OnEnable() override;
};

class ScreenCaptureCtrl : public Palefern::GenericSingleton<ScreenCaptureCtrl> {
 public:
  Handle<Node> container;  // Off the screen, unless another is set.
  Handle<Node> target;

  // Centres the node in the container, at its own size.
  void MoveObjAndSetTarget(Node& node);
  // Writes the target alone, over transparency and a pixel to a unit, as a PNG file in that puzzle's folder. A failure
  // is logged and leaves no file.
  void CaptureAndSave(std::string_view puzzleId, std::string_view fileName, bool changeScale);
  void TestCaptureAndSave() { CaptureAndSave("puzzle-01", "puzzle-piece-99.png", true); }

 private:
  void OnCreate() override;
};

class VideoPlayerCtrl : public Component {
 public:
  std::string videoClip;
  Handle<VideoPlayer> videoPlayer;
};

class VideoPlayerCanvasCtrl : public Component {
 public:
  Handle<Button> btnClose;
  Handle<Image> videoTargetImg;
  Event<> ClosedClicked;

  void SetVideoTargetImageSource(std::shared_ptr<Texture> texture);

 private:
  void OnCreate() override;
};

}  // namespace Kestrel
