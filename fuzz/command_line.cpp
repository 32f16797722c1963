// What the game is started with: the driver's command line, one argument a line, read by the parser of both programs,
// and the same text as a link that the system opens the game with. Whatever they hold, the options are taken or
// refused with a line that says why, and a link is taken or dropped.
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/object.h"
#include "fuzz/fuzz_app.h"
#include "kit/analytics/deeplinks.h"
#include "platform/attribution.h"
#include "platform/launch.h"
#include "screens/command_line.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string_view text = Fuzzing::TextOf(data, size);

  std::vector<std::string> arguments{"quendrix-drive"};
  for (const std::string& line : Split(text, "\n")) arguments.push_back(line);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  // The parser's answers, help and refusals alike, would fill the run's log.
  std::fflush(stdout);
  std::fflush(stderr);
  static const int kQuiet = open("/dev/null", O_WRONLY);
  const int out = dup(1), error = dup(2);
  dup2(kQuiet, 1);
  dup2(kQuiet, 2);
  RunProgram(Program::Driver, static_cast<int>(argv.size()), argv.data(), [](const GameOptions&) {});
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(out, 1);
  dup2(error, 2);
  close(out);
  close(error);

  static Engine::Object listener;
  static Corvane::Deeplinks::Deeplinks links(nullptr);
  static const bool subscribed = (links.DeepLinkActivated(listener, [](const auto&) {}), true);
  (void)subscribed;
  Engine::Platform::Launch::Get().DeepLinkActivated.Raise(std::string(text));
  Engine::Platform::AdjustVendor::Get().resolvedLinks.clear();
  return 0;
}
