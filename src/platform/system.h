// What the app asks of the system around it: the clipboard, other apps, message dialogs and the display. Requests reach
// the desktop only while a real window is open. Under the driver and the tests they are recorded and go no further.
// The forms that vendors' libraries show inside the app are the game's own pop-ups, which the game installs.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct MessageDialog {
  static constexpr int kDismissed = -1;

  std::string title, message;
  std::vector<std::string> buttons;
};

struct System : StaticState<System> {
  // Hands an http(s), mailto or store address to the program that opens those. Any other is logged and refused.
  static bool OpenUrl(const std::string& address);

  static void SetClipboard(std::string text);

  // Gives the index of the button pressed, or kDismissed. No frame runs while the dialog is up.
  static Task<int> ShowDialog(MessageDialog dialog);
  // The same inside the app, as a vendor's screen is (support's, consent's), while the frames go on: shown by
  // `showForm`, or answered as a dialog is without a window where the game has installed none.
  static Task<int> ShowForm(MessageDialog form);

  // A desktop has no store to review the game in and no settings page for it, so these are only counted.
  static void RequestReview() { ++Get().reviewRequests; }
  static void OpenAppSettings() { ++Get().appSettingsRequests; }

  bool hasWindow = false;
  double launchSeconds = 0;  // From the start of the process to the first frame in a window.

  std::vector<std::string> openedUrls;
  std::function<Task<int>(MessageDialog)> showForm;
  std::vector<MessageDialog> shownDialogs;  // And forms.
  int reviewRequests = 0, appSettingsRequests = 0;
  // These two stand in for the desktop and its user when there is no window.
  std::string clipboard;
  int dialogAnswer = 0;
};

struct Display : StaticState<Display> {
  // The rate that frames come at: the target, but never faster than the display shows them. A target of 0 or less
  // asks for no rate of its own, so frames follow the display.
  int FrameRate() const { return targetFrameRate > 0 ? std::min(targetFrameRate, refreshRate) : refreshRate; }

  int targetFrameRate = 60;
  int refreshRate = 60;
  bool neverSleep = false;         // Keeps the screen saver away.
  bool multiTouchEnabled = false;  // Only recorded: a mouse is one finger.
  // The drawn window's size in pixels; with no window, the virtual screen's.
  Vec2i pixels = kScreenSize;
  // What no notch or system bar covers, in world units. On a desktop that is the whole screen.
  Rect safeArea{{}, kScreenSize};

  // The window is always upright, so these only record what the app would allow a phone.
  enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
  Orientation orientation = Orientation::Portrait;
  std::set<Orientation> autoRotatesTo;
};

}  // namespace Engine::Platform
