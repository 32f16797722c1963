// A cubic Bézier curve through control points, baked into an evenly spaced polyline so that a point at a share of its
// length is quick to find; and the components that move a node along one.
// The kit offers this to games; this game does not use it.
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

class BezierPath {
 public:
  // The handles are positions, not offsets.
  struct ControlPoint {
    Vec3 Position{}, InHandle{}, OutHandle{};
  };

  int PixelsPerUnit = 100;
  float BakeInterval = 16;  // The spacing of baked points, in pixels.
  int Detail = 64;          // The chords by which a segment is measured.
  float Length = 0;
  std::vector<Vec3> BakedPoints;
  Event<> OnChanged;  // After every bake.

  // Each of these bakes. Lists of unequal length leave the path empty.
  void AddPoint(Vec3 position, Vec3 inHandle, Vec3 outHandle);
  void SetPoints(std::span<const Vec3> positions, std::span<const Vec3> inHandles, std::span<const Vec3> outHandles);
  void Clear();
  void Bake();

  Vec3 Interpolate(float t) const;
  // Throws std::out_of_range for a segment that the path does not have.
  Vec3 InterpolateBetweenControlPoints(int startControlPointIndex, int endControlPointIndex, float t) const;
  // Beyond 0 and 1 the path repeats downwards and upwards. The next call reuses the list.
  const std::vector<Vec3>& GetBakedPoints(float start, float end);
  // The share of the length at which the path comes closest to the point.
  float GetClosestOffset(Vec3 point) const;

 private:
  Vec3 PointOfSegment(int segment, int step) const;
  float LengthOfSegments(int first, int end) const;
  int IntervalsIn(float length) const;

  std::vector<ControlPoint> controlPoints_;
  std::vector<Vec3> placeholderPoints_, segmentPoints_;
};

// A control point at its node's world position. The setters keep the handles mirrored.
class UIFollowPathControlPoint : public Component {
 public:
  Event<> OnChanged;  // Also late in a frame in which the node has moved.
  Vec3 inHandle{-1, 0, 0}, outHandle{1, 0, 0};

  Vec3 Position() const { return {GetNode().WorldPosition(), 0}; }
  Vec3 GlobalInHandlePosition() const { return Position() + inHandle; }
  Vec3 GloablOutHandlePosition() const { return Position() + outHandle; }
  void SetInHandle(Vec3 handle) { SetOutHandle(-handle); }
  void SetOutHandle(Vec3 handle);

 protected:
  void LateUpdate() override;

 private:
  Vec3 cachedPosition_{};
};

enum class FollowMode { FullLenght, ClampedIndex };

// Places its target every frame at `TargetTime` of the whole path, or of the stretch between two control points.
class UIFollowPath : public Component {
 public:
  int pixelsPerUnit = 1;
  FollowMode mode = FollowMode::FullLenght;
  int startPointIndex = 0, endPointIndex = 0;
  float TargetTime = 0;
  std::vector<Handle<UIFollowPathControlPoint>> ControlPoints;
  BezierPath Path;

  const Handle<Node>& Target() const { return target_; }
  // Places it at once. A missing one is ignored.
  void SetTarget(const Handle<Node>& target);
  void UpdatePath();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override { PlaceTarget(); }

 private:
  void PlaceTarget();

  Handle<Node> target_;
  bool hasPath_ = false;
};

}  // namespace Corvane::Ui
