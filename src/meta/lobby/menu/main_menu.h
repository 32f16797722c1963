// The small components of the lobby's menu: a button that is selected while the lobby's pages are scrolled into its
// range, the daily button that shows while the daily mode is on, and the choice between the animated and the still
// logo.
#pragma once

#include "prelude.h"

namespace Engine {
class ScrollView;
}

namespace Kestrel {

class MainMenuBtnCtrl : public Component {
 public:
  Handle<ScrollView> scrollRect;
  Vec2 _range{0, 1};  // Lower bound included, upper one not.
  // One of the two is raised at every change of the scroll position, not only when the selection changes.
  Event<> SelectedFromScrollPos, UnselectedFromScrollPos;

  void OnScrollRectValueChanged(Vec2 position);

 private:
  void OnEnable() override;
  void OnStart() override { OnScrollRectValueChanged({}); }
};

// Shows the lobby's daily-mode button while the server has the daily mode on, which the shipped settings never have.
class MainMenuConfigHandlerCtrl : public Component {
 public:
  Handle<Node> btnDaily;

  void IsDailyModeActiveOnValueChanged();
  void SetDailyModeActive(bool active);

 private:
  void OnEnable() override;
  void OnStart() override { IsDailyModeActiveOnValueChanged(); }
};

class LobbyLogoAnimationCtrl : public Component {
 public:
  Handle<Node> animatedLogo, staticLogo;

  static void CheckAndSetActive(const Handle<Node>& object, bool active) {
    if (object) object->SetActive(active);
  }

 private:
  void OnCreate() override;
};

}  // namespace Kestrel
