// Creates the log console once the install is known to be a debug install, however long that takes, and hides the
// banner whenever the console opens. An install that never becomes one never has a console.
#pragma once

#include "tools/debug/log_console.h"

namespace Kestrel {

class LogConsoleCtrl : public Component {
 public:
  // The console's object template.
  Template consoleTemplate = &LogConsole::BuildTemplate;

 protected:
  void OnStart() override { CreateConsoleWhenDebugging(); }
  void OnDestroy() override;

 private:
  Routine CreateConsoleWhenDebugging();
  void OnConsoleOpened();

  Handle<LogConsole> console_;
};

}  // namespace Kestrel
