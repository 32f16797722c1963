#include <csignal>
#include <iostream>

#include "screens/command_line.h"
#include "tests/driver/driver.h"

int main(int argc, char** argv) {
  using namespace Kestrel;
  // A reader that has gone ends the loop below, so the game still quits in good order.
  std::signal(SIGPIPE, SIG_IGN);
  return RunProgram(Program::Driver, argc, argv, [](const GameOptions& options) {
    Driver driver(options);
    for (std::string line; std::cout && std::getline(std::cin, line);)
      std::cout << driver.Execute(line).Dump() << std::endl;
  });
}
