// The two pop-ups that can stop the start-up: one until the player agrees to the terms, the other for good.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GdprPopupCtrl : public Component {
 public:
  Handle<Text> bodyText;  // Its first link is the terms of service, and its second the privacy policy.
  std::string tosUrl, privacyUrl;
  Handle<Button> agreeButton;
  Event<> onClickAgreeButton;

  void AgreeClicked();
  void HandleLinkSelection(int linkIndex) const;

 private:
  void OnEnable() override { Listen(this, agreeButton->OnClicked, &GdprPopupCtrl::AgreeClicked); }
  void LateUpdate() override;
};

class ForceUpdatePopupCtrl : public Component {
 public:
  Handle<Button> agreeButton;

  static void UpdateClicked();

 private:
  void OnEnable() override { Listen(this, agreeButton->OnClicked, UpdateClicked); }
};

}  // namespace Kestrel
