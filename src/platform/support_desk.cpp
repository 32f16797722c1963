/*
 * Runs each opening from its opened event to Closed, with a wait in between. Credentials and sent
 * requests go to the shared SupportDesk, so they outlast the opening.
 */
#include "platform/support_desk.h"

#include "engine/net/uri.h"
#include "platform/system.h"

namespace Engine::Platform {

Routine SupportUi::SubmitNewRequest(std::string text) {
  SupportOpened.Raise();
  // The form's own close button turns it down.
  const int pressed = co_await System::ShowForm(
      {Term("Support/Title"), Term("Support/Body", {{"ADDRESS", settings.requestAddress}}), {Term("Support/Write")}});
  if (pressed == 0) {
    text += "\n\n\n";
    for (const auto& [id, value] : invisibleCustomFields) text += fmt::format("{}: {}\n", id, value);
    // The text holds line breaks, which OpenUrl would refuse as control characters, so it is
    // escaped first.
    if (System::OpenUrl(fmt::format("mailto:{}?body={}", settings.requestAddress, EscapeUriData(text)))) {
      SupportDesk::Get().sentRequests.push_back(invisibleCustomFields);
      RequestSent.Raise();
    }
  }
  // Has to stay last, as the object may be gone once the listeners return.
  Closed.Raise();
}

Routine SupportUi::OpenHelpCenter() {
  HelpCenterOpened.Raise();
  System::OpenUrl(settings.helpCenterUrl);
  co_await NextFrame();
  Closed.Raise();
}

void SupportUi::SetUserCredentials(std::string email, std::string name) {
  SupportDesk::Get().userEmail = std::move(email);
  SupportDesk::Get().userName = std::move(name);
}

}  // namespace Engine::Platform
