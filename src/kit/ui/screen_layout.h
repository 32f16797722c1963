// A manager that watches the screen, and the components that fit a layout to it: to a notch, to the ad banner and to a
// tablet. They need the manager to exist when they start, and apply themselves again whenever the screen changes.
// The kit offers this to games; this game does not use it.
#pragma once

#include "platform/system.h"
#include "prelude.h"

namespace Corvane::Ui {

class ScreenManager : public Component {
 public:
  // The one that was created last.
  static Handle<ScreenManager> Instance() { return Static<Handle<ScreenManager>>(); }

  bool ignoreEngineScreenOrientation = true;  // Judges by the screen's size instead.
  float minWidescreenDiagonalInInches = 1000, minScreenWidthForBigBannerInInches = 1000;
  bool allowForceAutorotationForWideScreenDevices = true;
  Handle<Node> canvas;  // Whose size is watched; its own node unless set.
  // Once at the start, and then within 0.3 s of a change of size, orientation or density.
  Event<> ScreenChanged;

  bool HasTopSafeArea() { return GetTopSafeAreaOffset() > 0; }
  bool HasBottomSafeArea() { return GetBottomSafeAreaOffset() > 0; }
  float GetTopSafeAreaOffset();
  float GetBottomSafeAreaOffset();
  bool IsPortraitOrientation() const;
  bool IsLandscapeOrientation() const;
  bool IsWideScreen() const;
  bool IsWideForBigBanner() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;

 private:
  using Orientation = Platform::Display::Orientation;

  void CacheSafeAreaValues();
  Routine Tick();
  void UpdateOrientationAndResolution();
  void EnableAutoRotation();

  float previousScreenDpi_ = 0, safeAreaMinY_ = 0, safeAreaMaxY_ = kScreenSize.y;
  Vec2 previousCanvasSize_{};
  Orientation previousOrientation_ = Orientation::Portrait;
};

class ScreenFollower : public Component {
 protected:
  virtual void ApplyScreen(ScreenManager& screen) = 0;
  void OnStart() final;
};

// Moves or resizes its node by `padding` while the device has a notch at that edge.
class IPhoneXCheck : public ScreenFollower {
 public:
  enum class Mode {
    Position,
    PreferredHeight,
    TopPadding,
    BottomPadding,
    LayoutGroupTopPadding,
    LayoutGroupBottomPadding,
    Height,
    MinHeight,
    Width
  } mode = Mode::Position;
  enum class SafeArea { Top = 1, Bottom = 2 } safeArea = SafeArea::Top;
  float padding = 0;

  // Applies every active one in the scenes, notch or not.
  static void ForceApply();

 protected:
  void ApplyScreen(ScreenManager& screen) override;
  virtual void DoAdjustment(float paddingOffset);

 private:
  void UpdateAdjustment(bool needed);

  bool adjustmentEnabled_ = false;
};

// Keeps room for the ad banner at one edge of its node.
class UIPaddingInPixels : public ScreenFollower {
 public:
  float smallBannerPadding = 0, bigBannerPadding = 0;  // In pixels at 160 dots per inch.
  bool adjustForAdaptiveBanners = false;               // The small banner then grows with the screen's width.
  enum class Mode { TopPadding = 1, LeftPadding, BottomPadding, RightPadding, Height } mode = Mode::BottomPadding;

  void UpdatePadding();

 protected:
  void ApplyScreen(ScreenManager&) override { UpdatePadding(); }
  float GetPadding() const;

 private:
  float applied_ = 0;
};

// Scales its node, which fills the screen, so that it measures a reference resolution across.
class FlipCanvasScaler : public ScreenFollower {
 public:
  Vec2 phoneReferenceResolution = kScreenSize, tabletPortraitReferenceResolution = kScreenSize,
       tabletLandscapeReferenceResolution = kScreenSize;

 protected:
  void ApplyScreen(ScreenManager& screen) override;
};

}  // namespace Corvane::Ui
