// The vocabulary that screens are made of. Each function adds one named node of a sensible size to the middle of its
// parent. In a dialog, a panel or a stack it is laid out from there; elsewhere, move it with At:
//
//   Node& screen = Ui::Screen(root, "Lobby");
//   Ui::At(Ui::PrimaryButton(screen, "Classic", Term("Lobby/Classic")), Anchor::Bottom, {0, 400}).OnClick(...);
//
//   Ui::DialogParts settings = Ui::Dialog(screen, "Settings", Term("Settings/Title"));
//   Ui::ToggleRow(settings.content, "Music", Term("Settings/Music"), "icons/music");
//   Ui::CloseButton(settings).OnClick(...);
#pragma once

#include "engine/ui/controls.h"
#include "gameplay/presentation/widget_basics.h"
#include "screens/theme/motion.h"

namespace Kestrel::Ui {

using Theme::Hue;

// The text of a button, a toggle row, a ribbon, a banner or a timer.
template <class Widget>
Text& Caption(Widget& widget) {
  return *Handle(NodeOf(widget).template Find<Text>(Search::IncludeInactive));
}

// The dusk sky with its stars and hills, over the whole parent, and over the whole window when it spans its scene. It
// is opaque.
Node& Background(Node& parent);
// A background and, over it, the node that is returned: it fills the scene and fades in.
Node& Screen(Node& root, std::string name);
// Eight letter blocks, 900 wide, that drop into place and now and then do a wave.
Node& Logo(Node& parent, bool dropIn = true);

// At the size at which the sprite was drawn.
Image& Picture(Node& parent, std::string name, std::string_view sprite);
// Wraps into lines of even length, and is as tall as its text.
Text& Paragraph(Node& parent, std::string name, std::string text, Theme::Type type = Theme::kBody,
                float width = Theme::kContentWidth);

// Every button sinks when pressed, clicks, and is grey while not `interactable`. An icon is a sprite's name.
// The one green main button of a screen.
Button& PrimaryButton(Node& parent, std::string name, std::string caption, std::string_view icon = {});
Button& SecondaryButton(Node& parent, std::string name, std::string caption, Hue hue = Hue::Blue,
                        std::string_view icon = {});
// Round.
Button& IconButton(Node& parent, std::string name, std::string_view icon);
// Quiet text alone, for "No thanks" and links.
Button& TextButton(Node& parent, std::string name, std::string caption);
// Makes a button of any node: its children sink, so put the looks there.
Button& MakeButton(Node& node);
// Lets the back key press this button whenever a tap could. Of several such, the one that was shown last answers.
Button& OnBackKey(Button& button);

// An icon, a caption and a switch. The whole row takes the tap.
Toggle& ToggleRow(Node& parent, std::string name, std::string caption, std::string_view icon, bool isOn = true);

// Invisible, and just large enough for their children: top to bottom, and left to right.
Node& Stack(Node& parent, std::string name, float spacing = 24);
Node& Strip(Node& parent, std::string name, float spacing = 24);
// Makes `viewport` a clipped view that scrolls a column `width` wide, pinned to its top and as tall as its children;
// returns the column.
Node& ScrollColumn(Node& viewport, std::string name, float width, float spacing = 24);
// A dark card that stacks its children and grows with them. For a plain one, use a Picture of "ui/panel".
Node& Panel(Node& parent, std::string name, float spacing = 16);
Node& Divider(Node& parent);

struct DialogParts {
  Node& root;     // Dims the screen and takes all input. Activate it to show the dialog, which then springs in.
  Node& content;  // The card: it stacks its children and grows with them.
  Text& title;    // On a ribbon over the card's top edge.
};
// An empty title leaves the ribbon hidden.
DialogParts Dialog(Node& parent, std::string name, std::string title, Hue hue = Hue::Violet);
// In the dialog's corner, and pressed by the back key. What it does is up to the caller.
Button& CloseButton(const DialogParts& dialog, std::string name = "Close");

Node& Ribbon(Node& parent, std::string name, std::string caption, Hue hue = Hue::Violet);
// A dark band across the screen, for announcements.
Node& Banner(Node& parent, std::string name, std::string caption);

// Gives the fill, whose `fillAmount` is the progress, at first 0. The bar itself is the fill's parent.
Image& Bar(Node& parent, std::string name, float width = 640);

struct TimerParts {
  Node& root;
  Image& ring;  // Its `fillAmount` is the time left.
  Text& number;
};
TimerParts RadialTimer(Node& parent, std::string name = "Timer");

// It sits on the parent's top right corner.
Node& RedDot(Node& parent, std::string name = "RedDot");

Node& Spinner(Node& parent, std::string name = "Spinner");
// Slowly turning rays and a glow, to put behind a prize.
Node& Halo(Node& parent, std::string name, float size = 760, Color tint = Theme::kAccent);
// Rays that fan upwards from the middle of its bottom edge over a glow, to put behind a chest that opens.
Node& GodRay(Node& parent, std::string name, Color tint);

}  // namespace Kestrel::Ui
