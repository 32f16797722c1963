/*
 * Holds the tree of nodes and works out where each one lies. A node's place depends on its
 * parent's rectangle through anchors, pivot, position and size, so world values are computed by
 * walking up the parents whenever they are asked for, and nothing is cached. Changes of activity,
 * parent or components are handed to Lifecycle, which runs the hooks they cause. Destroy only
 * queues a node, so that it can be called from within a hook.
 */
#include "engine/scene/node.h"

#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

// Where the pivot lies in the parent while `position` is zero.
Vec2 AnchorPoint(const Node& node, const Rect& parent) {
  const auto along = [](float min, float max, float anchorMin, float anchorMax, float pivot) {
    // With a parent from 0 to 100, anchors 0.25 and 0.75 and a pivot of 0.5, the fraction is 0.5
    // and the result 50.
    return min + (max - min) * (anchorMin + (anchorMax - anchorMin) * pivot);
  };
  return {along(parent.min.x, parent.max.x, node.anchorMin.x, node.anchorMax.x, node.pivot.x),
          along(parent.min.y, parent.max.y, node.anchorMin.y, node.anchorMax.y, node.pivot.y)};
}

struct Placement {
  Affine toWorld;
  Rect rect;
};

// Recurses to the root and comes back down, since each level needs its parent's rectangle to find
// both its own rectangle and its transform.
Placement PlacementOf(const Node* node) {
  if (!node) return {};
  const Placement parent = PlacementOf(node->Parent());
  return {parent.toWorld * node->ToParent(parent.rect), node->LocalRect(parent.rect)};
}

}  // namespace

Node::Node(std::string name) : name(std::move(name)) {}

Node& Node::Place(Vec2 anchor, Vec2 newPosition, Vec2 newSize) {
  anchorMin = anchorMax = anchor;
  position = newPosition;
  size = newSize;
  return *this;
}

Node& Node::Stretch(Vec2 margin) {
  anchorMin = Anchor::BottomLeft;
  anchorMax = Anchor::TopRight;
  SetOffsets(margin, -margin);
  return *this;
}

Node& Node::SetActive(bool active) {
  // Under an inactive parent only the switch changes: Lifecycle finds the effective state as
  // before and runs no hooks.
  if (IsAlive() && std::exchange(active_, active) != active) Lifecycle::Get().Refresh(*this);
  return *this;
}

Rect Node::ParentRect() const { return parent_ ? parent_->LocalRect() : Rect{}; }

Vec2 Node::RectSize() const { return anchorMin == anchorMax ? size : LocalRect().Size(); }

// With equal anchors the parent's size is multiplied by zero, so an empty rectangle does as well
// and saves the walk upwards.
Rect Node::LocalRect() const { return LocalRect(anchorMin == anchorMax ? Rect{} : ParentRect()); }

// The pivot is the origin of the result. In a parent 100 wide, anchors 0 and 1 with a size.x of
// -20 give a width of 80, which a pivot of 0.5 puts from -40 to 40.
Rect Node::LocalRect(const Rect& parentRect) const {
  const float width = parentRect.Width() * (anchorMax.x - anchorMin.x) + size.x;
  const float height = parentRect.Height() * (anchorMax.y - anchorMin.y) + size.y;
  return {{-width * pivot.x, -height * pivot.y}, {width * (1 - pivot.x), height * (1 - pivot.y)}};
}

Vec2 Node::LocalPosition() const { return AnchorPoint(*this, ParentRect()) + position; }

void Node::SetLocalPosition(Vec2 local) { position = local - AnchorPoint(*this, ParentRect()); }

// The offsets are those of the lower and upper corners from their own anchors. On an axis with
// offsets 10 and -10 and a pivot of 0.5, size becomes -20 and position 10 + -20 * 0.5 = 0.
void Node::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  size = offsetMax - offsetMin;
  position = offsetMin + size * pivot;
}

Affine Node::ToParent(const Rect& parentRect) const {
  return Affine::From(AnchorPoint(*this, parentRect) + position, rotation, scale);
}

Affine Node::ToWorld() const { return PlacementOf(this).toWorld; }

void Node::SetWorldPosition(Vec2 world) { SetLocalPosition(parent_ ? parent_->WorldToLocal(world) : world); }

// Multiplies the scales axis by axis, taking no account of rotations on the way up.
Vec2 Node::WorldScale() const { return parent_ ? parent_->WorldScale() * scale : scale; }

float Node::WorldRotation() const { return parent_ ? parent_->WorldRotation() + rotation : rotation; }

std::array<Vec2, 4> Node::WorldCorners() const {
  const auto [toWorld, rect] = PlacementOf(this);
  return {toWorld * rect.min, toWorld * Vec2(rect.min.x, rect.max.y), toWorld * rect.max,
          toWorld * Vec2(rect.max.x, rect.min.y)};
}

Rect Node::WorldRect() const {
  const auto corners = WorldCorners();
  Rect bounds{corners[0], corners[0]};
  // The upright box around the four corners, which is larger than the rectangle itself when that
  // is turned at an angle.
  for (const Vec2 corner : corners) bounds = {glm::min(bounds.min, corner), glm::max(bounds.max, corner)};
  return bounds;
}

Node& Node::AddChild(std::string childName) {
  Node& child = *children_.emplace_back(std::make_shared<Node>(std::move(childName)));
  child.parent_ = this;
  // A new node has no components, so copying the state is enough and no hooks are due.
  child.activeInTree_ = activeInTree_;
  ++Lifecycle::Get().treeVersion;
  return child;
}

std::vector<Handle<Node>> Node::ChildrenSnapshot() const {
  std::vector<Handle<Node>> snapshot;
  for (const auto& child : children_) snapshot.emplace_back(*child);
  return snapshot;
}

// Depth first: everything below one child is searched before the next child's name is looked at.
// The node itself is not a candidate.
Node* Node::FindNode(std::string_view wanted) const {
  for (const auto& child : children_) {
    if (child->name == wanted) return child.get();
    if (Node* found = child->FindNode(wanted)) return found;
  }
  return nullptr;
}

bool Node::IsWithin(const Node& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

// Only the root's scene_ is consulted. A destroyed node has lost both links and throws.
Scene& Node::GetScene() const {
  if (parent_) return parent_->GetScene();
  if (!scene_) ThrowStaleHandle(typeid(Node));
  return *scene_;
}

void Node::SetParent(Node& parent, Keep keep) {
  if (&parent == parent_) return;
  // A root cannot be moved, and a move to the node itself or below it would close a loop in the
  // tree.
  if (!parent_ || parent.IsWithin(*this)) throw std::logic_error(Path() + " cannot move to " + parent.Path());
  // Measured before the move, since all of these depend on the old parents.
  const Vec2 worldPosition = WorldPosition(), worldScale = WorldScale(), rectSize = RectSize();
  const float worldRotation = WorldRotation();

  // The new list takes its share of the node before the old one gives it up.
  parent.children_.push_back(std::static_pointer_cast<Node>(shared_from_this()));
  std::erase(parent_->children_, parent.children_.back());
  parent_ = &parent;

  if (keep == Keep::WorldPlace) {
    // A new parent flattened to zero on either axis leaves the local scale as it was, as there is
    // nothing to divide by.
    if (const Vec2 above = parent.WorldScale(); above.x != 0 && above.y != 0) scale = worldScale / above;
    rotation = worldRotation - parent.WorldRotation();
    // A stretched node changes size with its parent. If it was 80 wide and would now be 180,
    // size.x drops by 100 and the width is 80 again.
    size += rectSize - RectSize();
    SetWorldPosition(worldPosition);
  }
  // Needed for a move between active and inactive parents, which enables or disables the subtree.
  Lifecycle::Get().Refresh(*this);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return std::find_if(siblings.begin(), siblings.end(), [&](auto& node) { return node.get() == this; }) -
         siblings.begin();
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto from = siblings.begin() + SiblingIndex();
  // Out of range indices go to the nearest end: -1 means first.
  const auto to = siblings.begin() + std::clamp(index, 0, parent_->ChildCount() - 1);
  if (from == to) return;
  // Only the nodes between the two places shift, by one: moving A to index 2 in A B C D gives B C
  // A D.
  from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
  ++Lifecycle::Get().treeVersion;
}

void Node::KeepAcrossScenes() {
  if (Node& persistent = Scenes::Get().Persistent(); !IsWithin(persistent)) SetParent(persistent, Keep::WorldPlace);
}

void Node::Destroy() {
  // A node without a parent stays, and only its children go.
  if (!parent_) return DestroyChildren();
  if (!std::exchange(dying_, true)) Lifecycle::Get().doomedNodes.emplace_back(this);
}

void Node::DestroyChildren() {
  // Destroy only queues here, so children_ does not change during the loop.
  for (const auto& child : children_) child->Destroy();
}

// Takes ownership of the pointer. The node is set before Added is called, as that may run the
// hooks at once.
void Node::Attach(Component* component) {
  const std::shared_ptr<Component> owned(component);
  component->node_ = this;
  components_.push_back(owned);
  Lifecycle::Get().Added(owned);
}

// Stops at the first component for which the visitor returns true, and reports whether there was
// one. It walks the live lists, so the visitor must not add or remove components or nodes in them.
bool Node::Visit(Search search, const std::function<bool(Component&)>& visitor) const {
  if (search == Search::ActiveOnly && !activeInTree_) return false;
  for (const auto& component : components_)
    if (visitor(*component)) return true;
  for (const auto& child : children_)
    if (child->Visit(search, visitor)) return true;
  return false;
}

std::uint64_t Node::TreeVersion() { return Lifecycle::Get().treeVersion; }

Node& Instantiate(Node& parent, const Template& build) {
  Node* built = nullptr;
  // Hooks wait until the template is complete. If it throws, Build rethrows, so the null pointer
  // is not dereferenced.
  Lifecycle::Get().Build([&] { built = &build(parent); });
  return *built;
}

}  // namespace Engine
