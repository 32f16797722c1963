/*
 * Shows a system dialog and gives the answer both to the callback and through the task.
 */
#include "kit/core/native_popups.h"

namespace Corvane {
namespace {

Task<bool> Ask(Platform::MessageDialog dialog, NativePopups::Callback callback) {
  const int pressed = co_await Platform::System::ShowDialog(dialog);
  // Button 0 is yes, so the yes text must come first in the list. With a single button, any result
  // counts as yes.
  const bool isYes = pressed == 0 || dialog.buttons.size() == 1;
  if (callback) callback(isYes);
  co_return isYes;
}

}  // namespace

Task<bool> NativePopups::ShowPopup(std::string title, std::string message, std::string yesButtonText,
                                   Callback callback) {
  return Ask({title, message, {yesButtonText}}, std::move(callback));
}

Task<bool> NativePopups::ShowPopup(std::string title, std::string message, std::string yesButtonText,
                                   std::string noButtonText, Callback callback) {
  return Ask({title, message, {yesButtonText, noButtonText}}, std::move(callback));
}

}  // namespace Corvane
