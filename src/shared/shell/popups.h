// The two pop-ups that screens reuse instead of building their own: a question with two answers, and a message with any
// number of buttons. A scene holds at most one of each.
// Only the developer demo opens the message pop-up; the game's screens use the question.
#pragma once

#include "shared/palefern/singletons.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

struct ConfirmationPopupConfig {
  bool CloseOnConfirm = false;
  std::string ConfirmationHeaderText, ConfirmationBodyText;  // Keys of the text table.
  // Denying does not close the pop-up by itself.
  std::function<void()> ConfirmCallback, DenyCallback;
};

class ConfirmationPopupCtrl : public Palefern::SceneComponentInstance<ConfirmationPopupCtrl> {
 public:
  static constexpr const char* State = "confirmation-popup";

  void ConfigureConfirmationPopup(const ConfirmationPopupConfig& config);
  void Show() { canvas->SetActive(true); }
  void Hide() { canvas->SetActive(false); }
  // Also returns the default context to its previous state.
  void CloseConfirmationPopup();

  Handle<Node> canvas;  // Below this component's node.
  Handle<Text> headerText, bodyText;
  Handle<Button> confirmButton, denyButton;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  // Locks the buttons until the next showing, and gives up its actions.
  ConfirmationPopupConfig TakeAnswer();
  void ToggleButtonInteractivity(bool interactable);

  ConfirmationPopupConfig pending_;
};

// Configures the scene's pop-up and enters its state, on which the scene shows it.
struct ShowConfirmationPanelPopupCmd {
  static void Execute(const ConfirmationPopupConfig& config);
};

struct TriggerConfirmationPopupCtrl : Component {
  void Trigger() { ShowConfirmationPanelPopupCmd::Execute(confirmationPopupConfig); }

  ConfirmationPopupConfig confirmationPopupConfig;
};

struct PopupAction {
  std::string name, BtnLabel;
  std::function<void()> Callback;
};

struct PopupConfig {
  std::string PopupHeadingText;
  bool ShowCloseButton = false;
  std::function<void()> CloseClicked;
  std::vector<PopupAction> Actions;
};

class PopupActionBtnCtrl : public Palefern::BaseBtnCtrl {
 public:
  Handle<Text> btnLabel;
  std::function<void()> callback;

 protected:
  void OnBtnClicked() override;
};

class PopupCtrl : public Palefern::SceneComponentInstance<PopupCtrl> {
 public:
  // It appears a frame later, with its new buttons.
  void ShowPopup(const PopupConfig& config);
  // Without the configuration's CloseClicked.
  void ClosePopup();

  Handle<Node> canvas, actionContainer;
  Handle<Text> txtHeading;
  Handle<Button> btnClose;
  Template actionTemplate;

 protected:
  void OnCreate() override;

 private:
  Routine Build(std::vector<PopupAction> actions);
  void OnCloseClicked();

  std::function<void()> onClosed_;
};

struct ShowPopupCmd {
  static void Execute(const PopupConfig& popupConfig) { Handle(PopupCtrl::Instance())->ShowPopup(popupConfig); }
};
struct ClosePopupCmd {
  static void Execute() { Handle(PopupCtrl::Instance())->ClosePopup(); }
};

// A developer's demonstration of the message pop-up, for a screen to bind to its buttons; no screen of this game
// places it.
struct PopupCtrlTests : Component {
  void ShowPopup() { ShowPopupCmd::Execute(popupConfig); }
  void OnBtnClicked1();
  void OnBtnClicked2();
  void OnClosedClicked();

  PopupConfig popupConfig;
};

}  // namespace Kestrel
