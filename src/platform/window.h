// Where the scenes are drawn: the desktop window with its frame loop, or a surface that nobody sees. There is one at a
// time, and its constructor throws, with a line that says what to do, when the machine cannot provide it.
#pragma once

#include "engine/render/bitmap.h"
#include "prelude.h"

namespace Engine {
class App;
class DrawList;
}  // namespace Engine

namespace Engine::Platform {

class Surface;

// The mouse is the first touch, Escape is the back key and minimising is the pause. At any size the virtual screen
// keeps its shape in the middle of the window, and what spans a whole scene (the sky, a dimming) spans the window too.
class Window {
 public:
  // The colour behind everything, where nothing is drawn.
  Window(const char* title, Color behind);
  ~Window();

  // Returns when the window is closed, the process is asked to end or the app asks to quit.
  void Run(App& app);

 private:
  std::unique_ptr<Surface> surface_;
};

// Needs no display.
class Offscreen {
 public:
  // Of that many pixels, for Draw.
  explicit Offscreen(Vec2i size = Vec2i(16));
  ~Offscreen();

  // The scenes as a window of the surface's size would show them, finished: for measuring. Gives the draw calls.
  int Draw();

  // The scenes as they are now, as a PNG handed to `write` a piece at a time without the whole bitmap: the screen alone
  // at its size, or all that a window of that size shows.
  void CapturePng(const std::function<void(std::string_view)>& write, std::optional<Vec2i> window = {});
  // Frames run without being drawn here: see Renderer::CountUndrawn.
  void CountUndrawn(int frames);

 private:
  std::unique_ptr<Surface> surface_;
};

// The list over transparency, drawn with the Window or Offscreen that exists, or else with one made for the purpose.
Bitmap RenderCutOut(const DrawList& list, Vec2i size);

}  // namespace Engine::Platform
