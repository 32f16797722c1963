// The small components from which many views derive: one that knows its rectangle, a button's base, and a few that only
// fit, hide or hold things.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/ui/graphic.h"
#include "prelude.h"

namespace Engine {
class Button;
}

namespace Palefern {

class BaseUiRectCtrl : public Component {
 public:
  Handle<Node> uiRect;

  void GetRectRef() { uiRect = GetNode(); }
  // Its own node unless another was set.
  Node& GetUiRect() const { return uiRect ? *uiRect : GetNode(); }
  Vec2 GetSize() const { return GetUiRect().size; }
};

class BaseBtnCtrl : public Component {
 public:
  Handle<Button> button;

  void SetInteractable(bool isInteractable);

 protected:
  void OnEnable() override;
  virtual void OnBtnClicked() {}
};

// Anchors a rectangle to the part of the screen that no notch or system bar covers.
class SafeAreaViewCtrl : public Component {
 public:
  Handle<Node> targetUiRect;  // Its own node unless set.
  bool shouldConformX = true, shouldConformY = true;

 protected:
  void OnCreate() override;
  void Update() override { Refresh(); }

 private:
  void Refresh();

  Rect lastSafeAreaRect_;
};

// The game never runs inside an editor, so this always hides its target.
class OnlyShowInEditorCtrl : public Component {
 public:
  Handle<Node> targetObject;

 protected:
  void OnCreate() override;
};

// Catches the pointer and draws nothing.
class Touchable : public Graphic {
 public:
  Touchable() { raycastTarget = true; }
  void Draw(DrawList&, const Rect&) override {}
};

// These two keep what they list loaded for as long as their node lives.
struct ReferencesObjects : Component {
  std::vector<std::shared_ptr<Material>> materials;
};
struct ReferencesAssetObjects : Component {
  std::vector<std::shared_ptr<const void>> assets;
};

}  // namespace Palefern
