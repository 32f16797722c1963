/*
 * Builds the console's nodes and feeds them from the log. From creation on, each logged line goes
 * into a bounded queue and sets changed_; LateUpdate later joins the queue into the text, so many
 * lines in one frame cost a single layout.
 */
#include "tools/debug/log_console.h"

#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

// Indexed by the level's number, so it has to follow the order of LogLevel: 1 gives 'W'.
constexpr std::string_view kLevels = "IWEX";

}  // namespace

Node& LogConsole::BuildTemplate(Node& parent) {
  // Above the developer menu that opens it, and above the frame-rate graph.
  Node& canvas = Palefern::AddCanvas(parent, "LogConsole", Palefern::CanvasLayer::Debug, 4);
  auto& console = canvas.Add<LogConsole>();
  Node& panel = canvas.AddChild("Panel").Stretch({24, 60});
  panel.Add<Image>(Color::Hex(0x101018)).raycastTarget = true;
  console.panel = panel;

  Node& lines = panel.AddChild("Lines").Stretch({20, 20});
  // Takes 130 off the height and moves the area down by half of that, 65, which frees the top for
  // the close button.
  lines.size.y -= 130;
  lines.position.y -= 65;
  // The oldest lines leave at the top.
  lines.Add<RectClip>();
  console.text =
      lines.Add<Text>("", TextStyle{.size = 36, .align = Anchor::BottomLeft, .lineSpacing = 1.1f, .richText = false});

  Node& close = panel.AddChild("Close").Place(Anchor::TopRight, {-20, -20}, {200, 100});
  close.pivot = Anchor::TopRight;
  close.Add<Image>(Color::Hex(0x5A5A5A));
  close.AddChild("Label").Stretch().Add<Text>("Close", TextStyle{.size = 40});
  console.closeButton = close.Add<Button>().OnClick(console, &LogConsole::Close);

  // Hides the panel alone; the component sits on the canvas above it and goes on collecting lines.
  panel.SetActive(false);
  return canvas;
}

void LogConsole::OnCreate() {
  Log::OnLine().Subscribe(*this, [this](LogLevel level, std::string_view line) {
    // Copies the line, cut to its first 300 characters, since the view belongs to the caller.
    lines_.push_back(fmt::format("{} {}", kLevels[static_cast<int>(level)], line.substr(0, 300)));
    // The 41st line pushes out the first.
    if (lines_.size() > kKeptLines) lines_.pop_front();
    changed_ = true;
  });
}

void LogConsole::Open() {
  // Opening an open console raises no second event.
  if (!panel || IsOpen()) return;
  panel->SetActive(true);
  changed_ = true;
  OnConsoleOpened.Raise();
}

void LogConsole::Close() {
  if (panel) panel->SetActive(false);
}

bool LogConsole::IsOpen() const { return panel && panel->IsActiveSelf(); }

void LogConsole::LateUpdate() {
  // The mark stays set while the console is hidden, so nothing logged meanwhile is lost to the
  // next layout.
  if (!changed_ || !IsOpen() || !text) return;
  changed_ = false;
  text->text = Join(lines_, "\n");
}

}  // namespace Kestrel
