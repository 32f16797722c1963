// The in-game log console of debug installs: the latest lines of the log in a panel above everything, newest at the
// bottom, with a close button. It keeps lines from its creation on, shown or not, and lays its text out again only
// while it is shown and something was logged.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "prelude.h"

namespace Kestrel {

class LogConsole : public Component {
 public:
  static constexpr std::size_t kKeptLines = 40;

  // The console's object template: a hidden panel with its node under `parent`.
  static Node& BuildTemplate(Node& parent);

  void Open();
  void Close();
  bool IsOpen() const;
  const std::deque<std::string>& Lines() const { return lines_; }

  Event<> OnConsoleOpened;
  Handle<Node> panel;
  Handle<Text> text;
  Handle<Button> closeButton;

 protected:
  void OnCreate() override;
  void LateUpdate() override;

 private:
  std::deque<std::string> lines_;
  bool changed_ = false;
};

}  // namespace Kestrel
