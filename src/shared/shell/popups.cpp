/*
 * Drives two reusable pop-ups. The question stores its configuration, and a press takes it out,
 * locks both buttons and runs the matching callback; its display follows the app state. The
 * message pop-up rebuilds its row of buttons a frame after each request and switches its own
 * canvas on.
 */
#include "shared/shell/popups.h"

#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {

void ConfirmationPopupCtrl::OnCreate() {
  SceneComponentInstance::OnCreate();
  Hide();
}

void ConfirmationPopupCtrl::OnEnable() {
  Listen(this, confirmButton->OnClicked, [this] {
    // Taken out before the callback runs, because the callback may configure the next question and
    // overwrite pending_. Such a follow-up needs CloseOnConfirm to be false, as closing clears
    // pending_.
    const ConfirmationPopupConfig config = TakeAnswer();
    if (config.ConfirmCallback) config.ConfirmCallback();
    if (config.CloseOnConfirm) CloseConfirmationPopup();
  });
  Listen(this, denyButton->OnClicked, [this] {
    if (const auto deny = TakeAnswer().DenyCallback) deny();
  });
}

void ConfirmationPopupCtrl::ConfigureConfirmationPopup(const ConfirmationPopupConfig& config) {
  pending_ = config;
  ToggleButtonInteractivity(true);
  // A configuration left wholly at its defaults is logged, and the texts stay as they were.
  if (!config.CloseOnConfirm && config.ConfirmationHeaderText.empty() && config.ConfirmationBodyText.empty() &&
      !config.ConfirmCallback && !config.DenyCallback)
    return ZentrioLogger::LogError("[JQ][ConfirmationPopupCtrl][ConfigureConfirmationPopup] -> config is default");
  if (headerText) headerText->SetTerm(config.ConfirmationHeaderText);
  if (bodyText) bodyText->SetTerm(config.ConfirmationBodyText);
}

void ConfirmationPopupCtrl::CloseConfirmationPopup() {
  ChangeAppStateCmd::Execute("", AppState::BackStateName);
  Hide();
  pending_ = {};
}

ConfirmationPopupConfig ConfirmationPopupCtrl::TakeAnswer() {
  ToggleButtonInteractivity(false);
  // Leaves an empty configuration behind, so an answer can run its callback only once.
  return std::exchange(pending_, {});
}

void ConfirmationPopupCtrl::ToggleButtonInteractivity(bool interactable) {
  confirmButton->interactable = denyButton->interactable = interactable;
}

void ShowConfirmationPanelPopupCmd::Execute(const ConfirmationPopupConfig& config) {
  if (ConfirmationPopupCtrl* popup = ConfirmationPopupCtrl::Instance())
    popup->ConfigureConfirmationPopup(config);
  else
    ZentrioLogger::LogError(
        "[JQ][ShowConfirmationPopupCmd][Execute] -> Controllers.ConfirmationPopupCtrl.Instance is null");
  // Comes after configuring, so the texts are in place when the scene reacts to the state.
  ChangeAppStateCmd::Execute("", ConfirmationPopupCtrl::State);
}

void PopupActionBtnCtrl::OnBtnClicked() {
  if (callback) callback();
}

void PopupCtrl::OnCreate() {
  SceneComponentInstance::OnCreate();
  btnClose->OnClick(*this, &PopupCtrl::OnCloseClicked);
  ClosePopup();
}

void PopupCtrl::ShowPopup(const PopupConfig& config) {
  if (txtHeading) txtHeading->text = config.PopupHeadingText;
  btnClose->GetNode().SetActive(config.ShowCloseButton);
  onClosed_ = config.CloseClicked;
  // Drops a Build still waiting for its frame: of two requests in one frame, only the later gets
  // buttons.
  StopRoutines();
  Build(config.Actions);
}

// The actions are copied in, since the caller's configuration may be gone after the wait.
Routine PopupCtrl::Build(std::vector<PopupAction> actions) {
  co_await NextFrame();
  actionContainer->DestroyChildren();
  for (const PopupAction& action : actions) {
    auto* button = Instantiate(*actionContainer, actionTemplate).Get<PopupActionBtnCtrl>();
    if (!button) continue;
    if (button->btnLabel) button->btnLabel->text = action.BtnLabel;
    button->callback = action.Callback;
  }
  canvas->SetActive(true);
}

void PopupCtrl::ClosePopup() {
  canvas->SetActive(false);
  onClosed_ = nullptr;
}

void PopupCtrl::OnCloseClicked() {
  // ClosePopup clears onClosed_, so the callback is moved out first. Running it after the close
  // lets it open another pop-up without that being closed again.
  const auto onClosed = std::move(onClosed_);
  ClosePopup();
  if (onClosed) onClosed();
}

void PopupCtrlTests::OnBtnClicked1() { ZentrioLogger::Log("OnBtnClicked1"); }

void PopupCtrlTests::OnBtnClicked2() {
  ZentrioLogger::Log("OnBtnClicked2");
  ClosePopupCmd::Execute();
}

void PopupCtrlTests::OnClosedClicked() { ZentrioLogger::Log("OnClosedClicked"); }

}  // namespace Kestrel
