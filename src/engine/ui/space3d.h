// A small 3-D world inside the 2-D tree, for a few solid boxes such as a cube of blocks. A Space3D graphic is its root
// and its camera; below it, a node's Transform3D places it in its parent's 3-D frame, and a Box3D makes it a box.
// Each frame the space gathers the faces of its boxes, projects them in perspective onto its own rectangle, and draws
// them from the farthest to the nearest, each shaded by how squarely it faces the light. Put no 2-D graphic below a
// space: it would be drawn flat, and not in depth with the boxes.
//
//   auto& space = node.Add<Space3D>();          // x right, y up, z towards the viewer; units of `unitSize` pixels
//   Node& pivot = node.AddChild("Pivot");
//   auto& turn = pivot.Add<Transform3D>();
//   pivot.AddChild("Block").Add<Box3D>(Sprite::Find("powerups/cube_face"), kWhite);
//   Tweens::To(turn, turn.eulerAngles, {0, 450, 0}, 1);  // angles are degrees, and may pass 360
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

using Mat4 = glm::mat4;

// A turn by Euler angles in degrees: about z, then x, then y.
Mat4 Turn(Vec3 eulerAngles);

// Where a node stands in its parent's frame: moved, turned (see Turn) and sized.
class Transform3D : public Component {
 public:
  Vec3 position{}, eulerAngles{}, scale{1, 1, 1};

  Mat4 ToParent() const;
  // To the frame of the space above; the product of the transforms on the way, where nodes without one count as none.
  Mat4 ToSpace() const;
  Vec3 SpacePosition() const;
  void SetSpacePosition(Vec3 inSpace);
  // Moves the node under another in the same space, where it keeps its place, its turn and its size in the space.
  void SetParent(Node& parent);
  // Sets the three fields from a transform of the parent's frame, which must not shear.
  void SetFromMatrix(const Mat4& toParent);
};

// A box about its node's origin, of `size` units along the node's axes.
class Box3D : public Component {
 public:
  Box3D() = default;
  explicit Box3D(Sprite face, Color tint = kWhite) : sprite(std::move(face)), color(tint) {}

  Sprite sprite;  // Drawn on each face, upright as the face is seen from outside with y up.
  Color color;
  Vec3 size{1, 1, 1};
};

class Space3D : public Graphic {
 public:
  // One face as it is drawn, in the space's node's coordinates.
  struct Face {
    std::array<Vec2, 4> corners;  // Top-left, top-right, bottom-right, bottom-left, as seen from outside.
    float depth = 0;              // From the camera to the face's centre.
    Vec3 normal{};                // As the camera sees it: z towards the camera.
    Color color;                  // Shaded.
    Sprite sprite;
  };

  float unitSize = 100;      // Pixels for a unit at depth 0.
  float cameraDistance = 8;  // Units from the origin along z.
  // How the camera looks at the space's origin: the space turned about its y axis, then tipped about the camera's x
  // axis, then rolled about its z axis. (30, -40, 0) looks down on it from above and to the right.
  Vec3 viewAngles{};
  Vec3 towardsLight{-0.35f, 0.8f, 0.5f};
  float ambient = 0.45f;  // The share of the light that even a face turned away from it gets.
  // The light stays with the camera, whatever the view's turn.

  // Where a point of the space shows; none behind or at the camera.
  std::optional<Vec2> Project(Vec3 inSpace) const;
  // The shade of a face with this normal: from `ambient` to 1.
  float Brightness(Vec3 normal) const;
  // The faces turned towards the camera, farthest first.
  std::vector<Face> VisibleFaces() const;

  void Draw(DrawList& list, const Rect& rect) override;

 private:
  Mat4 ToView() const;
  std::optional<Vec2> ProjectSeen(Vec3 seen) const;
};

}  // namespace Engine
