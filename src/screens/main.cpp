/*
 * Runs the game: given its options, it makes the app and starts the game before the window and the
 * sound device open.
 */
#include "engine/audio/audio.h"
#include "engine/scene/app.h"
#include "gameplay/presentation/theme.h"
#include "platform/window.h"
#include "screens/command_line.h"

int main(int argc, char** argv) {
  using namespace Kestrel;
  return RunProgram(Program::Game, argc, argv, [](const GameOptions& options) {
    App app;
    StartGame(options);
    Platform::Window window("Quendrix", Theme::kDim.WithAlpha(1));
    Audio::Get().OpenDevice();
    window.Run(app);
  });
}
