/*
 * Turns cubic segments into points spaced evenly by length, and moves a node along them. Bake cuts
 * each segment into chords, sums them into Length and walks them to fill BakedPoints, which the
 * queries then walk in turn; an edit of the control points therefore has to end in a bake. In the
 * components, a moved control point raises OnChanged, on which UIFollowPath rebuilds its path and
 * places the target again.
 */
#include "kit/ui/bezier_path.h"

namespace Corvane::Ui {
namespace {

constexpr float kNegligible = 1e-5f;

Vec3 PointAtDistance(const std::vector<Vec3>& points, float goal) {
  if (points.size() < 2) return {};
  float walked = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float step = glm::distance(points[i], points[i + 1]);
    // With points at x = 0, 10 and 30 and a goal of 15, the first step of 10 is passed and the
    // second is entered by (15 - 10) / 20 = 0.25, giving x = 15. Coincident points have a step of
    // 0, which must not divide.
    if (goal <= walked + step) return Lerp(points[i], points[i + 1], step > 0 ? (goal - walked) / step : 0);
    walked += step;
  }
  // Baked points cut the corners of the finer chords, so a goal near Length can lie past their
  // end.
  return points.back();
}

Vec3 Towards(Vec3 from, Vec3 to) { return glm::distance(from, to) > kNegligible ? glm::normalize(to - from) : Vec3{}; }

// The line's length is taken in the screen's plane only.
Vec3 ProjectOntoLine(Vec3 point, Vec3 a, Vec3 b) {
  const Vec3 along = b - a;
  const float squaredLength = along.x * along.x + along.y * along.y;
  // The result may lie beyond a or b, as the share is not clamped.
  return squaredLength > 0 ? a + along * glm::dot(point - a, along) / squaredLength : a;
}

}  // namespace

void BezierPath::AddPoint(Vec3 position, Vec3 inHandle, Vec3 outHandle) {
  controlPoints_.push_back({position, inHandle, outHandle});
  Bake();
}

void BezierPath::SetPoints(std::span<const Vec3> positions, std::span<const Vec3> inHandles,
                           std::span<const Vec3> outHandles) {
  controlPoints_.clear();
  if (positions.size() == inHandles.size() && positions.size() == outHandles.size())
    for (std::size_t i = 0; i < positions.size(); ++i)
      controlPoints_.push_back({positions[i], inHandles[i], outHandles[i]});
  Bake();
}

void BezierPath::Clear() { SetPoints({}, {}, {}); }

void BezierPath::Bake() {
  // No points give -1 and one point gives 0; either way the loops do not run, Length is 0 and both
  // lists stay empty.
  const int segments = static_cast<int>(controlPoints_.size()) - 1;
  Length = LengthOfSegments(0, segments);
  placeholderPoints_.clear();
  BakedPoints.clear();
  if (Length > 0) {
    // A segment's end is the next one's start, so the steps stop short of it and only the last
    // control point is added afterwards: two segments at a Detail of 64 make 129 points.
    for (int segment = 0; segment < segments; ++segment)
      for (int step = 0; step < Detail; ++step) placeholderPoints_.push_back(PointOfSegment(segment, step));
    placeholderPoints_.push_back(controlPoints_.back().Position);
    const int intervals = std::max(IntervalsIn(Length), 1);
    for (int i = 0; i <= intervals; ++i)
      BakedPoints.push_back(PointAtDistance(placeholderPoints_, Length * (i * (1.f / intervals))));
  }
  OnChanged.Raise();
}

Vec3 BezierPath::Interpolate(float t) const { return PointAtDistance(BakedPoints, Length * t); }

Vec3 BezierPath::InterpolateBetweenControlPoints(int startControlPointIndex, int endControlPointIndex, float t) const {
  const int last = static_cast<int>(controlPoints_.size()) - 1;
  if (startControlPointIndex >= last) return controlPoints_.at(last).Position;
  if (BakedPoints.size() < 2) return {};
  // For segments 100, 50 and 50 long, going from point 1 to point 3 at t = 0.5 gives 100 + 100 *
  // 0.5 = 150.
  return PointAtDistance(BakedPoints, LengthOfSegments(0, startControlPointIndex) +
                                          LengthOfSegments(startControlPointIndex, endControlPointIndex) * t);
}

const std::vector<Vec3>& BezierPath::GetBakedPoints(float start, float end) {
  if (start == 0 && end == 1) return BakedPoints;
  const int intervals = IntervalsIn(std::abs(end - start) * Length);
  if (intervals == 0) return segmentPoints_ = {Interpolate((start + end) / 2)};

  // The height includes the origin.
  float bottom = 0, top = 0;
  for (const Vec3& point : BakedPoints) bottom = std::min(bottom, point.y), top = std::max(top, point.y);
  segmentPoints_.clear();
  for (int i = 0; i <= intervals; ++i) {
    const float at = Lerp(start, end, static_cast<float>(i) / intervals);
    // At 1.25 this is 1, so the point at 0.25 is raised by one height; at -0.25 it is -1, so the
    // point at 0.75 is lowered by one. Exactly 1 stays the end of the path itself.
    const float repeat = at < 0 || at > 1 ? std::floor(at) : 0;
    segmentPoints_.push_back(Interpolate(at - repeat) + Vec3(0, (top - bottom) * repeat, 0));
  }
  return segmentPoints_;
}

float BezierPath::GetClosestOffset(Vec3 point) const {
  const int count = static_cast<int>(BakedPoints.size());
  if (count < 2) return 0;
  const auto nearest =
      std::ranges::min_element(BakedPoints, {}, [&](Vec3 baked) { return glm::dot(baked - point, baked - point); });
  const int index = static_cast<int>(nearest - BakedPoints.begin());

  float best = -1;
  int side = 0;
  for (const int step : {-1, 1}) {
    if (index + step < 0 || index + step >= count) continue;
    // The neighbour whose direction agrees best with that of the point tells on which side of the
    // nearest baked point to refine.
    const float alignment = glm::dot(Towards(*nearest, point), Towards(*nearest, nearest[step]));
    if (alignment > best) best = alignment, side = step;
  }
  const float offset = static_cast<float>(index) / (count - 1);
  // Even spacing makes the index a share of the length. A negative alignment means that the point
  // lies behind both neighbours, so the baked point itself is closest.
  if (best < 0) return offset;
  return offset + side * glm::distance(*nearest, ProjectOntoLine(point, *nearest, nearest[side])) / Length;
}

Vec3 BezierPath::PointOfSegment(int segment, int step) const {
  const ControlPoint &from = controlPoints_.at(segment), &to = controlPoints_.at(segment + 1);
  const float t = static_cast<float>(step) / Detail, u = 1 - t;
  return u * u * u * from.Position + 3 * u * u * t * from.OutHandle + 3 * u * t * t * to.InHandle +
         t * t * t * to.Position;
}

float BezierPath::LengthOfSegments(int first, int end) const {
  float length = 0;
  for (int segment = first; segment < end; ++segment)
    for (int step = 0; step < Detail; ++step)
      length += glm::distance(PointOfSegment(segment, step), PointOfSegment(segment, step + 1));
  return length;
}

int BezierPath::IntervalsIn(float length) const {
  // Without a spacing there would be no end of points.
  if (BakeInterval <= 0 || PixelsPerUnit <= 0) return 0;
  // A length of 1 at 100 pixels per unit and a spacing of 16 gives 1 / 0.16 = 6.25, rounded up to
  // 7 intervals.
  return CeilToInt(length / (BakeInterval / PixelsPerUnit));
}

void UIFollowPathControlPoint::SetOutHandle(Vec3 handle) {
  outHandle = handle;
  inHandle = -handle;
  OnChanged.Raise();
}

void UIFollowPathControlPoint::LateUpdate() {
  // The cached position changes only when the event is raised, so a drift too slow for one frame
  // adds up until it counts.
  if (glm::distance(Position(), cachedPosition_) < kNegligible) return;
  cachedPosition_ = Position();
  OnChanged.Raise();
}

void UIFollowPath::SetTarget(const Handle<Node>& target) {
  if (!target) return;
  target_ = target;
  PlaceTarget();
}

void UIFollowPath::UpdatePath() {
  if (!hasPath_) return;
  Path.Clear();
  for (const auto& point : ControlPoints)
    Path.AddPoint(point->Position(), point->GlobalInHandlePosition(), point->GloablOutHandlePosition());
  PlaceTarget();
}

void UIFollowPath::OnCreate() {
  // Copied before hasPath_ lets UpdatePath bake, since the spacing depends on it.
  Path.PixelsPerUnit = pixelsPerUnit;
  hasPath_ = true;
}

void UIFollowPath::OnEnable() {
  for (const auto& point : ControlPoints) Listen(this, point->OnChanged, &UIFollowPath::UpdatePath);
  UpdatePath();
}

void UIFollowPath::PlaceTarget() {
  if (!hasPath_ || !target_ || ControlPoints.empty()) return;
  if (mode == FollowMode::FullLenght) target_->SetWorldPosition(Path.Interpolate(TargetTime));
  if (mode == FollowMode::ClampedIndex)
    target_->SetWorldPosition(Path.InterpolateBetweenControlPoints(startPointIndex, endPointIndex, TargetTime));
}

}  // namespace Corvane::Ui
