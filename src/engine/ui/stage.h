// All scenes as the player sees them: in drawing order, with group alpha, canvas order and clipping applied. Drawing
// and hit-testing both read this one picture, so what is on top is what is hit.
//
// A list whose view holds the whole virtual screen and more (a window of another shape) shows beyond it only the
// graphics of nodes that span their whole scene, such as a sky or a dimming, grown to cover the view; all else stays
// within the screen, and nothing beyond it can be hit.
#pragma once

#include "engine/scene/node.h"

namespace Engine {

class DrawList;
class Text;

// Marks a subtree that moves over a picture that stays still, such as a piece being dragged: all that is drawn before
// it, but for the sky, is kept as one picture and drawn again only in a frame that changes it, so that a frame costs
// little more than the sky and what moves. The picture is blended over the sky as a whole, so a translucent pixel over
// the sky may differ by a rounding step from one drawn piece by piece. Enable it for no longer than the motion.
class Lifted : public Component {
 public:
  // Its first graphic covers the view and draws what the view's own cover draws, as a second sky does. While it fades
  // in, it is left out and all drawn over the view's cover before it fades out by as much instead: the kept picture as
  // a whole, what follows it one graphic at a time, so a pixel where two of those overlap may differ a little.
  bool repeatsCover = false;
};

// Adds every visible graphic to the list, or only those on one node and below it.
void DrawScenes(DrawList& list, const Node* only = nullptr);
// The same, but while a node with Lifted shows, what is drawn between the graphic that covers the view (a screen's sky)
// and the first such node goes into `kept` instead, and `picture` is called at its place to add what stands for it.
void DrawScenes(DrawList& list, DrawList& kept, const std::function<void(DrawList&)>& picture);

// The topmost node that catches the pointer at this world point, or null.
Node* HitTest(Vec2 point);

struct Tappable {
  std::string name;  // Of the node.
  Vec2 point;        // A press here reaches it.
};
// The nodes with a pointer handler that a tap would reach now, leaving out controls that are not interactable; with a
// name, only those of that name, which spares the hit tests of all others.
std::vector<Tappable> ListTappable(std::optional<std::string_view> named = {});

// The texts on screen now, in drawing order; and the same without their tags.
std::vector<Text*> ListVisibleTextGraphics();
std::vector<std::string> ListVisibleTexts();

}  // namespace Engine
