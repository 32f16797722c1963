// For benchmarks that need the whole game: a fresh installation, started the same way every time and left to settle.
#pragma once

#include "engine/io/files.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/ui/stage.h"
#include "platform/window.h"
#include "screens/title_card.h"
#include "tests/driver/driver.h"
#include "tests/driver/player.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {

// The size of a phone's picture that software drawing must fill.
inline constexpr Vec2i kPhonePixels{540, 960};

// The frames of the title card that a game starts with, drawn as its window draws them: meanwhile the driver makes
// every kind of drawing that the screens after it use.
inline void DrawTitleCard(Driver& driver, Platform::Offscreen& offscreen) {
  for (int frame = 0; frame < RoundToInt(kTitleSeconds * Driver::kFramesPerSecond); ++frame) {
    driver.RunFrames();
    offscreen.Draw();
  }
}

// The benchmarks' game on its data folder, seeded and on a fixed clock; `remoteConfig` is a merge patch on the remote
// configuration, as `--remote-config` takes it, written into that folder.
inline GameOptions BenchOptions(const Testing::TempFolder& temp, std::string_view remoteConfig = {}) {
  GameOptions options{.dataDirectory = temp.path, .seed = 1, .clock = DateTime::Of(2026, 3, 4, 12)};
  if (remoteConfig.empty()) return options;
  options.remoteConfig = temp.path / "remote-config.json";
  Files::Write(options.remoteConfig, remoteConfig);
  return options;
}

// The remote flag that plays every classic and journey game on the layered engine.
inline constexpr std::string_view kLayeredEngine = R"({"new_gameplay_system_enabled": true})";

struct RunningGame {
  // `prepare` runs once the game is set up, before its first frame; `remoteConfig` as `BenchOptions` takes it. With
  // `drawn`, the title card is drawn there.
  explicit RunningGame(const std::function<void()>& prepare = {}, std::string_view remoteConfig = {},
                       Platform::Offscreen* drawn = nullptr)
      : driver(BenchOptions(temp, remoteConfig), prepare) {
    if (drawn) DrawTitleCard(driver, *drawn);
    driver.Wait(drawn ? 15 - kTitleSeconds : 15);
  }

  Testing::TempFolder temp;
  Driver driver;
};

// How many times over the triangles of a frame in such a window fill it: what software drawing pays for, beside the
// clear.
inline float FilledScreens() {
  DrawList list;
  list.Clear(Viewport::Fit(kPhonePixels).Shown());
  DrawScenes(list);
  return list.FilledShare();
}

// Made before the game that draws into it.
struct PhoneOffscreen {
  Platform::Offscreen offscreen{kPhonePixels};
};

// The game drawn as a window of a phone's size would draw it, from its title card on.
struct DrawnRunningGame : PhoneOffscreen, RunningGame {
  explicit DrawnRunningGame(const std::function<void()>& prepare = {}, std::string_view remoteConfig = {})
      : RunningGame(prepare, remoteConfig, &offscreen) {}

  // The whole of one frame, as the window's loop runs it; the draw calls it made.
  int Frame() {
    driver.RunFrames();
    return offscreen.Draw();
  }
};

// A classic game some moves in.
struct DrawnGame : DrawnRunningGame {
  // `settled` runs once the game has settled, before it is played.
  explicit DrawnGame(const std::function<void()>& prepare = {}, std::string_view remoteConfig = {},
                     const std::function<void()>& settled = {})
      : DrawnRunningGame(prepare, remoteConfig) {
    if (settled) settled();
    // A fresh installation plays its tutorial first, which goes on into a classic game.
    Reach(driver, Destination::Classic);
    Play(driver, 10);
    driver.Wait(3);
    // The first drawing uploads the textures.
    offscreen.Draw();
    // From here the frames take what the file worker has done and wait for none of it, as the game's do on the real
    // clock, whatever an earlier benchmark of the same run left set.
    Files::WaitForResultsEachFrame(false);
  }
};

}  // namespace Kestrel
