// The scene tree. A node is a rectangle placed within its parent's, with components on it. The tree owns nodes and
// components, Destroy takes effect at the end of the frame, and a reference that is stored is a Handle.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Engine {

class Scene;

// Fractions of a rectangle, for anchors and pivots.
namespace Anchor {
inline constexpr Vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace Anchor

enum class Search { ActiveOnly, IncludeInactive };

class Node final : public Object {
 public:
  explicit Node(std::string name);
  Node(const Node&) = delete;

  std::string name;

  // The anchors are fractions of the parent's rectangle. The pivot is this node's origin, as a fraction of its own.
  Vec2 anchorMin = Anchor::Center, anchorMax = Anchor::Center, pivot = Anchor::Center;
  Vec2 position{};  // Of the pivot, from the anchors.
  Vec2 size{};      // Added to the span between the anchors, so simply the size while they coincide.
  Vec2 scale{1, 1};
  float rotation = 0;

  // These return the node, for building: `parent.AddChild("Gear").Place(Anchor::TopRight, {-98, -98}, {100, 100})`.
  Node& Place(Vec2 anchor, Vec2 position, Vec2 size);
  Node& Place(Vec2 position, Vec2 size) { return Place(Anchor::Center, position, size); }
  // Fills the parent, less this margin on each side.
  Node& Stretch(Vec2 margin = {});
  Node& SetActive(bool active);

  Vec2 RectSize() const;
  // Around the pivot, before scale and rotation.
  Rect LocalRect() const;
  // Of the pivot, from the parent's pivot.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 local);
  // From the anchors to the bottom-left and the top-right corner.
  Vec2 OffsetMin() const { return position - size * pivot; }
  Vec2 OffsetMax() const { return position + size * (1.f - pivot); }
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

  // The same as LocalRect and the transform to the parent, for a walk down the tree that knows the parent's rectangle.
  Rect LocalRect(const Rect& parentRect) const;
  Affine ToParent(const Rect& parentRect) const;

  Affine ToWorld() const;
  Vec2 WorldPosition() const { return ToWorld().origin; }
  void SetWorldPosition(Vec2 world);
  Vec2 WorldScale() const;
  float WorldRotation() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  // The bounds of the corners.
  Rect WorldRect() const;
  Vec2 WorldToLocal(Vec2 world) const { return ToWorld().Inverse() * world; }

  bool IsActiveSelf() const { return active_; }
  // This node and all above it.
  bool IsActive() const { return activeInTree_; }

  Node& AddChild(std::string name);
  // Null only for the root of a scene.
  Node* Parent() const { return parent_; }
  // Later children are drawn on top. Take a ChildrenSnapshot where the loop may add or move children.
  const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
  std::vector<Handle<Node>> ChildrenSnapshot() const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node& Child(int index) const { return *children_.at(index); }
  // The first descendant of that name, depth first, active or not.
  Node* FindNode(std::string_view name) const;
  // True for the node itself too.
  bool IsWithin(const Node& ancestor) const;
  std::string Path() const;
  Scene& GetScene() const;

  enum class Keep { LocalPlace, WorldPlace };
  void SetParent(Node& parent, Keep keep = Keep::LocalPlace);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
  // Moves the node to the persistent scene.
  void KeepAcrossScenes();

  void Destroy();
  void DestroyChildren();
  // From the call of Destroy on this very node.
  bool IsBeingDestroyed() const { return dying_; }

  // Outside a scene's builder and Instantiate, an active node runs OnCreate and OnEnable before this returns.
  template <std::derived_from<Component> T, class... Args>
  T& Add(Args&&... args) {
    // Not make_shared, which would instantiate a control block for every type of component.
    T* component = new T(std::forward<Args>(args)...);
    Attach(component);
    return *component;
  }

  // The searches take a component class or any interface that a component implements. They give null for none.
  template <class T>
  T* Get() const {
    for (const auto& component : components_)
      if (T* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    T* found = Get<T>();
    return found ? *found : Add<T>();
  }
  // On this node or below it, depth first.
  template <class T>
  T* Find(Search search = Search::ActiveOnly) const {
    T* found = nullptr;
    Visit(search, [&](Component& component) { return (found = dynamic_cast<T*>(&component)) != nullptr; });
    return found;
  }
  template <class T>
  std::vector<Handle<T>> FindAll(Search search = Search::ActiveOnly) const {
    std::vector<Handle<T>> all;
    Visit(search, [&](Component& component) {
      if (T* found = dynamic_cast<T*>(&component)) all.emplace_back(found);
      return false;
    });
    return all;
  }
  // On this node or the nearest above it.
  template <class T>
  T* FindAbove() const {
    for (const Node* node = this; node; node = node->parent_)
      if (T* found = node->Get<T>()) return found;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Grows whenever any node is added, removed, moved in the tree or switched, or any component is added, removed or
  // switched: what was derived from the tree's structure holds while this stays the same.
  static std::uint64_t TreeVersion();

 private:
  friend class Lifecycle;
  friend class Scene;

  bool HostsRoutines() const override { return activeInTree_; }
  void Attach(Component* component);
  // Stops at the first component for which the visitor answers true.
  bool Visit(Search search, const std::function<bool(Component&)>& visitor) const;
  Rect ParentRect() const;

  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // Set on a scene's root only.
  std::vector<std::shared_ptr<Node>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true, activeInTree_ = true, dying_ = false;
};

// A recipe for a subtree: it adds one node to the parent, builds on it and returns it.
using Template = std::function<Node&(Node& parent)>;

// Builds at run time as a scene is built: no hook runs until the template has returned, so fields can be set first.
Node& Instantiate(Node& parent, const Template& build);

// The same, giving the T on the new node or below it.
template <class T>
T& Instantiate(Node& parent, const Template& build) {
  Node& node = Instantiate(parent, build);
  if (T* found = node.Find<T>(Search::IncludeInactive)) return *found;
  throw std::logic_error(node.Path() + " has no " + TypeName(typeid(T)));
}

}  // namespace Engine
