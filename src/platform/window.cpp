#include "platform/window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/app.h"
#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "platform/system.h"

namespace Engine::Platform {
namespace {

constexpr const char* kSurfaceKey = "surface";
const auto kProcessStart = std::chrono::steady_clock::now();

template <class T, auto Release>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Release), Release>>;

[[noreturn]] void Fail(std::string_view problem, std::string_view advice) {
  throw std::runtime_error(fmt::format("{} ({}). {}", problem, SDL_GetError(), advice));
}

struct Video {
  explicit Video(bool visible) {
    if (!visible) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // SDL turns SIGINT and SIGTERM into a quit event, which only the window's loop would read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, visible ? "0" : "1");
    // GLX ends the process when it has no driver, where EGL reports it.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    constexpr std::string_view kAdvice = "Start the game from a desktop session, or use quendrix-drive.";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on", kAdvice);
    // Without a display SDL falls back to its offscreen driver, where the game would run unseen for ever.
    if (visible && !SDL_getenv("SDL_VIDEODRIVER") && SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("neither X11 nor Wayland answers");
      Fail("There is no display to open a window on", kAdvice);
    }
  }
  ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// As tall as the desktop comfortably allows.
Vec2i InitialSize() {
  SDL_Rect desktop{0, 0, 1280, 720};
  SDL_GetDisplayUsableBounds(0, &desktop);
  return Viewport::Fit(glm::min(Vec2(desktop.w, desktop.h) * 0.9f, kScreenSize)).size;
}

}  // namespace

class Surface {
 public:
  Surface(const char* title, bool visible, Vec2i size = Vec2i(16)) : video(visible) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
      SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    if (visible) size = InitialSize();
    window.reset(
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (window) context.reset(SDL_GL_CreateContext(window.get()));
    if (!context)
      Fail("OpenGL ES 3.0 is not available",
           "Install libgles2, libegl1 and libgl1-mesa-dri, or try LIBGL_ALWAYS_SOFTWARE=1.");
    renderer.emplace();
    SDL_SetWindowData(window.get(), kSurfaceKey, this);
  }

  // The screen alone, or the whole window that shows it and the world beside it, for a picture of that many pixels.
  const DrawList& ListScenes(Vec2i pixels, const Rect& view = {{}, kScreenSize}) {
    const Vec2 density = Vec2(pixels) / view.Size();
    list.Clear(view, density);
    kept.Clear(view, density);
    DrawScenes(list, kept, [&](DrawList& into) {
      if (kept.BatchCount() > 0) into.AddQuad(renderer->Keep(kept, pixels), view);
    });
    return list;
  }

  // Fills the whole window.
  int DrawWindow() {
    Vec2i pixels;
    SDL_GL_GetDrawableSize(window.get(), &pixels.x, &pixels.y);
    Display::Get().pixels = pixels;
    renderer->Draw(ListScenes(pixels, Viewport::Fit(pixels).Shown()), pixels);
    return renderer->DrawCalls();
  }

  // Each needs those above it for the whole of its life.
  Video video;
  Owned<SDL_Window, SDL_DestroyWindow> window;
  Owned<void, SDL_GL_DeleteContext> context;
  std::optional<Renderer> renderer;
  DrawList list, kept;
};

namespace {

void SetIcon(SDL_Window* window) {
  const auto icon = Bitmap::Decode(Files::Read(Resources::Path("icon.png")).value_or(""));
  if (!icon) return;
  const Vec2i size = icon->Size();
  std::vector<std::uint8_t> fromTop;
  for (int y = size.y - 1; y >= 0; --y) fromTop.insert(fromTop.end(), icon->Row(y).begin(), icon->Row(y).end());
  const Owned<SDL_Surface, SDL_FreeSurface> pixels(
      SDL_CreateRGBSurfaceWithFormatFrom(fromTop.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32));
  SDL_SetWindowIcon(window, pixels.get());
}

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return std::nullopt;
  }
}

class FrameLoop {
 public:
  FrameLoop(Surface& surface, App& app) : surface_(surface), window_(surface.window.get()), app_(app) {}

  void RunFrame() {
    app_.RunFrame(Lap());
    Draw();
  }

  void Run() {
    const AppEvents& events = AppEvents::Get();
    while (!events.quitRequested) {
      SDL_Event event;
      if (events.isPaused) {
        // The time-out is for a signal, which does not always end the wait.
        const bool woken = SDL_WaitEventTimeout(&event, 250);
        app_.Sleep(Lap());
        if (woken) Handle(event);
      } else if (SDL_PollEvent(&event)) {
        Handle(event);
      } else {
        RunFrame();
        Display::Get().neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        Pace();
      }
    }
  }

 private:
  using SteadyClock = std::chrono::steady_clock;
  using Duration = std::chrono::duration<double>;

  double Lap() {
    const auto previous = std::exchange(lapStart_, SteadyClock::now());
    return Duration(lapStart_ - previous).count();
  }

  void Draw() {
    Guarded([&] { surface_.DrawWindow(); });
    SDL_GL_SwapWindow(window_);
  }

  // Drivers accept vsync without always honouring it, so a frame that came clearly early sleeps for the rest.
  void Pace() {
    Display& display = Display::Get();
    if (SDL_DisplayMode mode; SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
      display.refreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const Duration period(1.0 / display.FrameRate());
    if (SteadyClock::now() - lapStart_ < period * 0.9) std::this_thread::sleep_until(lapStart_ + period);
  }

  Vec2 ToWorld(int x, int y) const {
    Vec2i size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return Viewport::Fit(size).ToWorld(Vec2(x, y));
  }

  void Handle(const SDL_Event& event) {
    Input& input = Input::Get();
    switch (event.type) {
      case SDL_QUIT: AppEvents::Get().quitRequested = true; break;
      case SDL_WINDOWEVENT: Handle(event.window); break;
      case SDL_MOUSEMOTION: input.QueuePointerMove(ToWorld(event.motion.x, event.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) input.QueuePointerDown(ToWorld(event.button.x, event.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) input.QueuePointerUp(ToWorld(event.button.x, event.button.y));
        break;
      case SDL_MOUSEWHEEL:
        input.QueueWheel(ToWorld(event.wheel.mouseX, event.wheel.mouseY), {event.wheel.preciseX, event.wheel.preciseY});
        break;
      case SDL_TEXTINPUT: input.QueueText(event.text.text); break;
      case SDL_KEYDOWN: Handle(event.key); break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_LSHIFT) input.QueueLeftShift(false);
        break;
    }
  }

  void Handle(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    if (code == SDLK_LSHIFT) Input::Get().QueueLeftShift(true);
    if (code >= SDLK_a && code <= SDLK_z && !event.repeat) Input::Get().QueueLetter(static_cast<char>(code));
    const std::optional<Key> key = KeyOf(code);
    // Holding Escape must not back out of one screen after another.
    if (key && !(event.repeat && key == Key::Back)) Input::Get().QueueKey(*key);
  }

  void Handle(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        app_.SetFocused(false);
        app_.SetPaused(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        // As on a phone, coming back brings the focus too, whichever window has the keyboard.
        if (!AppEvents::Get().isPaused) break;
        [[fallthrough]];
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        app_.SetPaused(false);
        app_.SetFocused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST: app_.SetFocused(false); break;
    }
  }

  Surface& surface_;
  SDL_Window* window_;
  App& app_;
  SteadyClock::time_point lapStart_ = SteadyClock::now();
};

}  // namespace

Window::Window(const char* title, Color behind) : surface_(std::make_unique<Surface>(title, true)) {
  surface_->renderer->background = behind;
  SDL_SetWindowMinimumSize(surface_->window.get(), 180, 320);
  SDL_GL_SetSwapInterval(1);
}

Window::~Window() = default;

void Window::Run(App& app) {
  SetIcon(surface_->window.get());
  System::Get().hasWindow = true;
  System::Get().launchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
  FrameLoop loop(*surface_, app);
  // The first frame, which builds the first scene, is drawn before the window shows, and again as it shows, so that the
  // window never opens on an empty picture.
  loop.RunFrame();
  SDL_ShowWindow(surface_->window.get());
  loop.RunFrame();
  loop.Run();
  System::Get().hasWindow = false;
}

Offscreen::Offscreen(Vec2i size) : surface_(std::make_unique<Surface>("", false, size)) {}

Offscreen::~Offscreen() = default;

void Offscreen::CapturePng(const std::function<void(std::string_view)>& write, std::optional<Vec2i> window) {
  if (!window) return surface_->renderer->CapturePng(surface_->ListScenes(kScreenSize), kScreenSize, write);
  surface_->renderer->CapturePng(surface_->ListScenes(*window, Viewport::Fit(*window).Shown()), *window, write);
}

void Offscreen::CountUndrawn(int frames) { surface_->renderer->CountUndrawn(frames); }

int Offscreen::Draw() {
  const int drawCalls = surface_->DrawWindow();
  surface_->renderer->Finish();
  SDL_GL_SwapWindow(surface_->window.get());
  return drawCalls;
}

namespace {

// Without a window, the cut-outs are drawn on one hidden surface, made at the first and kept for the run: a window, a
// context and a renderer made for each would cost every capture a long frame.
struct CutOutSurface : StaticState<CutOutSurface> {
  std::unique_ptr<Surface> surface;
};

}  // namespace

Bitmap RenderCutOut(const DrawList& list, Vec2i size) {
  if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr)
    return static_cast<Surface*>(SDL_GetWindowData(window, kSurfaceKey))->renderer->CaptureCutOut(list, size);
  std::unique_ptr<Surface>& kept = CutOutSurface::Get().surface;
  // Another surface that was made after it, and has gone, took the current context with it.
  if (kept)
    SDL_GL_MakeCurrent(kept->window.get(), kept->context.get());
  else
    kept = std::make_unique<Surface>("", false);
  return kept->renderer->CaptureCutOut(list, size);
}

}  // namespace Engine::Platform
