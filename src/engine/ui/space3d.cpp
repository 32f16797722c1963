/*
 * Turns the boxes below a space's node into shaded flat quads. A corner passes through the
 * transforms above it into the space, through ToView into the camera's frame, and through
 * ProjectSeen to pixels; VisibleFaces does this for each face and Draw adds the results to the
 * list. Nothing is cached, so a changed field counts from the next call. Only the order of the
 * faces hides one behind another.
 */
#include "engine/ui/space3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace Engine {
namespace {

constexpr float kNearest = 0.01f;  // Units in front of the camera, below which nothing shows.

// glm keeps columns; these read the matrix as it is written on paper.
float At(const Mat4& m, int row, int col) { return m[col][row]; }

// Each step up multiplies on the left, so the node's own transform acts first. The walk ends at
// the space's node, whose own Transform3D is not counted; a null node gives the identity.
Mat4 ToSpaceOf(const Node* node) {
  Mat4 toSpace(1);
  for (; node && !node->Get<Space3D>(); node = node->Parent())
    if (const auto* transform = node->Get<Transform3D>()) toSpace = transform->ToParent() * toSpace;
  return toSpace;
}

// The six faces of a unit box about the origin: the outward normal, then the corners as seen from outside, top-left
// first and going clockwise.
struct FaceCorners {
  Vec3 normal;
  std::array<Vec3, 4> corners;
};
constexpr std::array<FaceCorners, 6> kFaces{{
    {{1, 0, 0}, {{{.5f, .5f, .5f}, {.5f, .5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f}}}},
    {{-1, 0, 0}, {{{-.5f, .5f, -.5f}, {-.5f, .5f, .5f}, {-.5f, -.5f, .5f}, {-.5f, -.5f, -.5f}}}},
    {{0, 1, 0}, {{{-.5f, .5f, -.5f}, {.5f, .5f, -.5f}, {.5f, .5f, .5f}, {-.5f, .5f, .5f}}}},
    {{0, -1, 0}, {{{-.5f, -.5f, .5f}, {.5f, -.5f, .5f}, {.5f, -.5f, -.5f}, {-.5f, -.5f, -.5f}}}},
    {{0, 0, 1}, {{{-.5f, .5f, .5f}, {.5f, .5f, .5f}, {.5f, -.5f, .5f}, {-.5f, -.5f, .5f}}}},
    {{0, 0, -1}, {{{.5f, .5f, -.5f}, {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}}}},
}};

}  // namespace

// glm multiplies on the right, so the last rotation written, about z, is the first a point gets.
// SetFromMatrix solves for just this order: change both together.
Mat4 Turn(Vec3 eulerAngles) {
  Mat4 m = glm::rotate(Mat4(1), eulerAngles.y * kDegreesToRadians, {0, 1, 0});
  m = glm::rotate(m, eulerAngles.x * kDegreesToRadians, {1, 0, 0});
  return glm::rotate(m, eulerAngles.z * kDegreesToRadians, {0, 0, 1});
}

Mat4 Transform3D::ToParent() const { return glm::scale(glm::translate(Mat4(1), position) * Turn(eulerAngles), scale); }

Mat4 Transform3D::ToSpace() const { return ToSpaceOf(&GetNode()); }

Vec3 Transform3D::SpacePosition() const { return Vec3(ToSpace()[3]); }

// Undoes the transforms above the node, so none of them may have a scale of zero.
void Transform3D::SetSpacePosition(Vec3 inSpace) {
  position = Vec3(glm::inverse(ToSpaceOf(GetNode().Parent())) * Vec4(inSpace, 1));
}

void Transform3D::SetParent(Node& parent) {
  // Taken before the move, since afterwards the walk up goes through the new parent.
  const Mat4 toSpace = ToSpace();
  GetNode().SetParent(parent);
  SetFromMatrix(glm::inverse(ToSpaceOf(&parent)) * toSpace);
}

void Transform3D::SetFromMatrix(const Mat4& toParent) {
  position = Vec3(toParent[3]);
  scale = {glm::length(Vec3(toParent[0])), glm::length(Vec3(toParent[1])), glm::length(Vec3(toParent[2]))};
  Mat4 turn(1);
  // An axis scaled to zero has no direction left; it gets a zero column instead of a division by
  // zero.
  for (int col = 0; col < 3; ++col) turn[col] = Vec4(scale[col] > 0 ? Vec3(toParent[col]) / scale[col] : Vec3(), 0);
  // The turn is Ry·Rx·Rz, whose middle row is (cos x sin z, cos x cos z, -sin x).
  const float x = std::asin(std::clamp(-At(turn, 1, 2), -1.f, 1.f));
  float y, z;
  if (std::abs(At(turn, 1, 2)) < 0.99999f) {
    y = std::atan2(At(turn, 0, 2), At(turn, 2, 2));
    z = std::atan2(At(turn, 1, 0), At(turn, 1, 1));
  } else {  // Looking straight up or down, y and z turn about the same axis: z takes none of it.
    // With z at 0 the first column is (cos y, 0, -sin y), which gives y even where cos x is 0.
    y = std::atan2(-At(turn, 2, 0), At(turn, 0, 0));
    z = 0;
  }
  // Angles come back within half a turn: 450 about y returns as 90, the same turn in other
  // numbers.
  eulerAngles = Vec3(x, y, z) / kDegreesToRadians;
}

Mat4 Space3D::ToView() const {
  Mat4 m = glm::rotate(Mat4(1), viewAngles.z * kDegreesToRadians, {0, 0, 1});
  m = glm::rotate(m, viewAngles.x * kDegreesToRadians, {1, 0, 0});
  return glm::rotate(m, viewAngles.y * kDegreesToRadians, {0, 1, 0});
}

std::optional<Vec2> Space3D::Project(Vec3 inSpace) const { return ProjectSeen(Vec3(ToView() * Vec4(inSpace, 1))); }

std::optional<Vec2> Space3D::ProjectSeen(Vec3 seen) const {
  const float ahead = cameraDistance - seen.z;
  // Also keeps the divisor below from reaching zero. With a unitSize of 100 and a cameraDistance
  // of 8, x = 1 lands at 100 pixels for z = 0, at 200 for z = 4, and nowhere for z = 8.
  if (ahead < kNearest) return std::nullopt;
  return Vec2(seen) * (unitSize * cameraDistance / ahead);
}

float Space3D::Brightness(Vec3 normal) const {
  const float facing = std::max(0.f, glm::dot(glm::normalize(normal), glm::normalize(towardsLight)));
  return ambient + (1 - ambient) * facing;
}

std::vector<Space3D::Face> Space3D::VisibleFaces() const {
  std::vector<Face> faces;
  const Vec3 camera{0, 0, cameraDistance};
  const Mat4 toView = ToView();
  for (const Handle<Box3D>& box : GetNode().FindAll<Box3D>()) {
    const Mat4 toSeen = toView * ToSpaceOf(&box->GetNode()) * glm::scale(Mat4(1), box->size);
    // The inverse transpose keeps normals square to their faces when the axes are scaled unevenly.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(toSeen)));
    for (const FaceCorners& unit : kFaces) {
      Face face{.normal = glm::normalize(normals * unit.normal), .sprite = box->sprite};
      std::array<Vec3, 4> corners;
      Vec3 center{};
      for (int i = 0; i < 4; ++i) center += (corners[i] = Vec3(toSeen * Vec4(unit.corners[i], 1))) / 4.f;
      // The line to the camera decides, not the normal's z: in perspective, a unit box at x = 3
      // shows its left side, though that normal has z = 0.
      if (glm::dot(face.normal, camera - center) <= 0) continue;
      bool shows = true;
      for (int i = 0; i < 4 && shows; ++i) {
        const auto projected = ProjectSeen(corners[i]);
        shows = projected.has_value();
        if (shows) face.corners[i] = *projected;
      }
      // One corner too near drops the whole face; it is not cut.
      if (!shows) continue;
      face.depth = glm::length(camera - center);
      const float light = Brightness(face.normal);
      face.color = box->color * Color{light, light, light, 1};
      faces.push_back(std::move(face));
    }
  }
  // Stable, so faces of equal depth keep their order from frame to frame while the tree does.
  std::ranges::stable_sort(faces, std::greater{}, &Face::depth);
  return faces;
}

void Space3D::Draw(DrawList& list, const Rect&) {
  for (const Face& face : VisibleFaces()) {
    const Color tint = face.color * color;
    // Matches the corner order of kFaces, top-left first, with v running upwards.
    static constexpr std::array<Vec2, 4> kUv{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    std::array<Vertex, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = {face.corners[i], kUv[i], tint};
    list.AddQuad(face.sprite, corners);
  }
}

}  // namespace Engine
