/*
 * Carries out the app's requests to the desktop and records them in the shared System state. With
 * hasWindow set they go on to SDL; otherwise the record is all that happens, and dialogs answer
 * with dialogAnswer. Forms depend on showForm instead, not on the window.
 */
#include "platform/system.h"

#include <SDL.h>

#include "engine/core/strings.h"

namespace Engine::Platform {
namespace {

bool MayOpen(const std::string& address) {
  constexpr std::string_view kSchemes[] = {"http://", "https://", "mailto:", "market://"};
  const auto hasScheme = [&](std::string_view scheme) {
    // Strictly longer, so a bare "mailto:" with nothing after it is refused.
    return address.size() > scheme.size() && StartsWithIgnoreCase(address, scheme);
  };
  return std::ranges::any_of(kSchemes, hasScheme) &&
         std::ranges::none_of(address, [](unsigned char c) { return std::iscntrl(c); });
}

int RunMessageBox(const MessageDialog& dialog) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  // The size is read before each push, so ids run 0, 1, 2 and equal the labels' indexes.
  for (const std::string& label : dialog.buttons)
    buttons.push_back({.buttonid = static_cast<int>(buttons.size()), .text = label.c_str()});
  const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               .window = SDL_GL_GetCurrentWindow(),
                               .title = dialog.title.c_str(),
                               .message = dialog.message.c_str(),
                               .numbuttons = static_cast<int>(buttons.size()),
                               .buttons = buttons.data()};
  // A box that cannot be shown reads as dismissed.
  int pressed = MessageDialog::kDismissed;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) Log::Error("Cannot show \"{}\": {}", dialog.title, SDL_GetError());
  return pressed;
}

}  // namespace

bool System::OpenUrl(const std::string& address) {
  if (!MayOpen(address)) {
    Log::Warning("Not opening \"{}\": it is no web, mail or store address", address);
    return false;
  }
  // Recorded before the attempt, so an address that SDL then fails to open is listed too.
  Get().openedUrls.push_back(address);
  // SDL passes the address to xdg-open as one argument, without a shell.
  if (!Get().hasWindow || SDL_OpenURL(address.c_str()) == 0) return true;
  Log::Error("Cannot open {}: {}", address, SDL_GetError());
  return false;
}

void System::SetClipboard(std::string text) {
  if (Get().hasWindow) SDL_SetClipboardText(text.c_str());
  Get().clipboard = std::move(text);
}

Task<int> System::ShowDialog(MessageDialog dialog) {
  Get().shownDialogs.push_back(dialog);
  // As on a phone, the answer never comes inside the call.
  co_await NextFrame();
  co_return Get().hasWindow ? RunMessageBox(dialog) : Get().dialogAnswer;
}

Task<int> System::ShowForm(MessageDialog form) {
  Get().shownDialogs.push_back(form);
  // Without showForm the answer is dialogAnswer even when a window is open: by default 0, the
  // first button.
  if (Get().showForm) co_return co_await Get().showForm(std::move(form));
  co_await NextFrame();
  co_return Get().dialogAnswer;
}

}  // namespace Engine::Platform
