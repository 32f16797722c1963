#include "engine/ui/stage.h"

#include "engine/render/draw_list.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/handlers.h"
#include "engine/ui/text.h"

namespace Engine {
namespace {

constexpr int kNone = -1;
constexpr Rect kEverywhere{Vec2(-1e9f), Vec2(1e9f)};
constexpr Rect kScreen{{}, kScreenSize};

Rect Intersect(const Rect& a, const Rect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// One active node.
struct Entry {
  // These hold until the tree's structure changes.
  Node* node;
  int parent;
  int firstGraphic = 0, graphicCount = 0;
  Group* group = nullptr;
  Canvas* canvas = nullptr;
  Mask* mask = nullptr;
  Linger* linger = nullptr;
  bool clips = false, hasHandler = false;
  bool leaving = false;            // Switched off, or below a node that was, and drawn only while it lingers.
  const Lifted* lifted = nullptr;  // The nearest enabled Lifted at or above it.
  int maskedBy = kNone;            // The nearest entry above with a mask.
  bool spansScene = false;

  // These are worked out for each use.
  Rect rect;
  Affine world;
  Rect clip = kEverywhere, pointerClip = kEverywhere;
  float alpha = 1;
  bool blocksRaycasts = true;
  int sortOrder = 0;

  Rect Bounds() const {
    Rect bounds{world * rect.min, world * rect.min};
    for (Vec2 corner : {Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight}) {
      const Vec2 point = world * rect.At(corner);
      bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    }
    return bounds;
  }
  bool IsCollapsed() const { return world.x.x * world.y.y == world.x.y * world.y.x; }
  bool Shows() const { return alpha > 0 && !IsCollapsed(); }
};

class Stage : public StaticState<Stage> {
 public:
  static Stage& Current() {
    Stage& stage = Get();
    stage.Refresh();
    return stage;
  }

  // With `kept`, what comes between the view's cover and the first lifted entry goes there, and `picture` adds what
  // stands for it.
  void Draw(DrawList& list, const Node* only, DrawList* kept = nullptr,
            const std::function<void(DrawList&)>& picture = {}) {
    const Rect& view = list.View();
    beyondScreen_ = view != kScreen && view.min.x <= 0 && view.min.y <= 0 && view.max.x >= kScreenSize.x &&
                    view.max.y >= kScreenSize.y;
    // A screen over another hides it, and costs no more than itself.
    auto order = std::span(drawOrder_);
    if (!only)
      for (std::size_t i = order.size(); i-- > 0;)
        if (CoversView(entries_[order[i]], view)) {
          order = order.subspan(i);
          break;
        }
    const bool split = kept && std::ranges::any_of(order, [&](int index) { return entries_[index].lifted != nullptr; });
    // A cover, such as a sky, may move all the time, and is cheap to draw: it stays out of the kept part.
    const std::size_t keptFrom = split && !order.empty() && CoversView(entries_[order.front()], view) ? 1 : 0;
    // A lifted copy of the view's cover that fades in shows what the cover shows when all drawn over it so far fades
    // out instead. So the copy is left out, and the kept picture and what is drawn after it, up to the copy, are faded
    // by as much: a screen less to fill.
    const int copy = keptFrom == 1 ? RepeatedCover(order.subspan(1), view) : kNone;
    float fade = 1;
    DrawList* into = &list;
    for (std::size_t at = 0; at < order.size(); ++at) {
      const Entry& entry = entries_[order[at]];
      if (split && at == keptFrom) {
        Finish(list);
        into = kept;
      }
      if (into == kept && entry.lifted) {
        Finish(*kept);
        fade = copy == kNone ? 1 : 1 - entries_[copy].alpha;
        list.alpha = fade;
        picture(list);
        into = &list;
      }
      if (order[at] == copy) {
        fade = 1;
        continue;
      }
      if (entry.graphicCount == 0 || !entry.Shows() || (entry.mask && !entry.mask->showGraphic)) continue;
      if (only && !entry.node->IsWithin(*only)) continue;
      UseMask(*into, entry.maskedBy);
      DrawGraphics(*into, entry, fade);
    }
    Finish(list);
  }

  // Of the entries over the view's cover, the first graphic of a Lifted that repeats that cover, while it fades in;
  // or none.
  int RepeatedCover(std::span<const int> over, const Rect& view) const {
    const auto first = std::ranges::find_if(over, [&](int index) {
      const Entry& entry = entries_[index];
      return entry.lifted && entry.lifted->repeatsCover && entry.graphicCount > 0;
    });
    return first != over.end() && entries_[*first].alpha < 1 && CoversView(entries_[*first], view, 0) ? *first : kNone;
  }

  // Closes the masks and resets the list's fields.
  void Finish(DrawList& list) {
    UseMask(list, kNone);
    list.transform = {};
    list.alpha = 1;
    list.blend = Blend::Normal;
    list.material = nullptr;
  }

  Node* Hit(Vec2 point) const {
    if (!kScreen.Contains(point)) return nullptr;
    for (auto index = drawOrder_.rbegin(); index != drawOrder_.rend(); ++index) {
      const Entry& entry = entries_[*index];
      if (Catches(entry) && entry.pointerClip.Contains(point) && entry.rect.Contains(entry.world.Inverse() * point))
        return entry.node;
    }
    return nullptr;
  }

  std::vector<Tappable> Tappables(std::optional<std::string_view> named) const {
    std::vector<Tappable> found;
    std::set<Node*> listed;
    for (int index : drawOrder_) {
      const Entry& entry = entries_[index];
      if (!Catches(entry) || !entry.Shows()) continue;
      Node* receiver = HandlerNode<IPointerHandler>(entry.node);
      if (!receiver || listed.contains(receiver) || (named && receiver->name != *named)) continue;
      if (const auto* control = receiver->Get<Control>(); control && !control->IsInteractable()) continue;
      if (const auto point = PointReaching(*receiver, entry)) {
        listed.insert(receiver);
        found.push_back({receiver->name, *point});
      }
    }
    return found;
  }

  std::vector<Text*> Texts() const {
    std::vector<Text*> texts;
    for (int index : drawOrder_) {
      const Entry& entry = entries_[index];
      const Rect area = Intersect(entry.Bounds(), Intersect(entry.clip, kScreen));
      if (entry.leaving || !entry.Shows() || area.Width() < 0 || area.Height() < 0) continue;
      for (Graphic* graphic : GraphicsOf(entry))
        if (auto* text = dynamic_cast<Text*>(graphic);
            text && text->color.a > 0 && text->visibleCharacters > 0 && !text->text.empty())
          texts.push_back(text);
    }
    return texts;
  }

 private:
  void Refresh() {
    bool unsorted = version_ != Node::TreeVersion();
    if (unsorted) {
      version_ = Node::TreeVersion();
      entries_.clear();
      graphics_.clear();
      drawOrder_.clear();
      Scenes::Get().ForEachRoot([&](Node& root) { Collect(root, kNone); });
    }
    for (Entry& entry : entries_) {
      const int before = entry.sortOrder;
      Place(entry);
      unsorted |= entry.sortOrder != before;
    }
    if (unsorted)
      std::sort(drawOrder_.begin(), drawOrder_.end(), [&](int a, int b) {
        return std::pair(entries_[a].sortOrder, a) < std::pair(entries_[b].sortOrder, b);
      });
  }

  void Collect(Node& node, int parent) {
    if (!node.IsActiveSelf() && !Lingers(node)) return;
    Entry entry{&node, parent, static_cast<int>(graphics_.size())};
    entry.leaving = !node.IsActiveSelf() || (parent != kNone && entries_[parent].leaving);
    entry.lifted = parent != kNone ? entries_[parent].lifted : nullptr;
    if (parent != kNone) entry.maskedBy = entries_[parent].mask ? parent : entries_[parent].maskedBy;
    for (const auto& owned : node.Components())
      if (owned->IsEnabled()) Note(*owned, entry);

    const int index = static_cast<int>(entries_.size());
    entries_.push_back(entry);
    if (entry.graphicCount > 0 || entry.hasHandler) drawOrder_.push_back(index);
    for (const auto& child : node.Children()) Collect(*child, index);
  }

  // What the stage takes from a component depends on its type alone, so each type is looked at once: the tree is
  // collected again whenever it changes, which in a busy frame means every component of every scene.
  struct Role {
    enum Kind : std::uint8_t { kOther, kGraphic, kGroup, kCanvas, kMask, kLinger, kClip, kLifted } kind = kOther;
    bool handler = false;
  };

  static Role RoleOf(Component& component) {
    using enum Role::Kind;
    const Role::Kind kind = dynamic_cast<Graphic*>(&component)        ? kGraphic
                            : dynamic_cast<Group*>(&component)        ? kGroup
                            : dynamic_cast<Canvas*>(&component)       ? kCanvas
                            : dynamic_cast<Mask*>(&component)         ? kMask
                            : dynamic_cast<Linger*>(&component)       ? kLinger
                            : dynamic_cast<RectClip*>(&component)     ? kClip
                            : dynamic_cast<const Lifted*>(&component) ? kLifted
                                                                      : kOther;
    return {kind, dynamic_cast<IPointerHandler*>(&component) || dynamic_cast<IDragHandler*>(&component) ||
                      dynamic_cast<IWheelHandler*>(&component)};
  }

  void Note(Component& component, Entry& entry) {
    const auto [known, isNew] = roles_.try_emplace(&typeid(component));
    if (isNew) known->second = RoleOf(component);
    const Role role = known->second;
    switch (role.kind) {
      case Role::kGraphic:
        graphics_.push_back(&static_cast<Graphic&>(component));
        ++entry.graphicCount;
        break;
      case Role::kGroup: entry.group = &static_cast<Group&>(component); break;
      case Role::kCanvas: entry.canvas = &static_cast<Canvas&>(component); break;
      case Role::kMask: entry.mask = &static_cast<Mask&>(component); break;
      case Role::kLinger: entry.linger = &static_cast<Linger&>(component); break;
      case Role::kClip: entry.clips = true; break;
      case Role::kLifted: entry.lifted = &static_cast<const Lifted&>(component); break;
      case Role::kOther: break;
    }
    entry.hasHandler |= role.handler;
  }

  void Place(Entry& entry) const {
    static constexpr Entry kAboveRoots{nullptr, kNone};
    const bool isRoot = entry.parent == kNone;
    const Entry& above = isRoot ? kAboveRoots : entries_[entry.parent];
    entry.rect = isRoot ? entry.node->LocalRect() : entry.node->LocalRect(above.rect);
    entry.world = isRoot ? entry.node->ToWorld() : above.world * entry.node->ToParent(above.rect);
    entry.alpha = entry.group ? above.alpha * Clamp01(entry.group->alpha) : above.alpha;
    if (entry.linger) Leave(entry);
    entry.blocksRaycasts = above.blocksRaycasts && (!entry.group || entry.group->blocksRaycasts);
    entry.sortOrder = entry.canvas ? entry.canvas->sortOrder : above.sortOrder;
    entry.clip = entry.clips ? Intersect(above.clip, entry.Bounds()) : above.clip;
    entry.pointerClip = entry.clips || entry.mask ? Intersect(above.pointerClip, entry.Bounds()) : above.pointerClip;
    // Its place is ignored, so that a shaken scene still spans the window.
    const Node& node = *entry.node;
    entry.spansScene = isRoot || (above.spansScene && node.anchorMin == Anchor::BottomLeft &&
                                  node.anchorMax == Anchor::TopRight && node.size == Vec2());
  }

  static bool Lingers(const Node& node) {
    const Linger* linger = node.Get<Linger>();
    return linger && linger->IsEnabled() && linger->Leaving();
  }

  static void Leave(Entry& entry) {
    const Linger& linger = *entry.linger;
    if (const std::optional<float> leaving = linger.Leaving()) {
      entry.alpha *= Lerp(1.f, linger.endAlpha, *leaving);
      entry.world = entry.world * Affine::From({}, 0, Vec2(Lerp(1.f, linger.endScale, Eased(linger.ease, *leaving))));
    } else if (entry.leaving && !entry.node->IsActiveSelf()) {
      entry.alpha = 0;  // It has gone, and the tree has not changed since.
    }
  }

  std::span<Graphic* const> GraphicsOf(const Entry& entry) const {
    return std::span(graphics_).subspan(entry.firstGraphic, entry.graphicCount);
  }

  void DrawGraphics(DrawList& list, const Entry& entry, float fade = 1) const {
    Rect rect = entry.rect, clip = entry.clip;
    if (beyondScreen_ && entry.spansScene)
      rect = Covering(entry, list.View());
    else if (beyondScreen_)
      clip = Intersect(clip, kScreen);
    const bool clipped = clip != kEverywhere;
    if (clipped) list.PushClip(clip);
    for (Graphic* graphic : GraphicsOf(entry)) {
      list.transform = entry.world;
      list.alpha = entry.alpha * fade;
      list.blend = graphic->additive ? Blend::Additive : Blend::Normal;
      list.material = graphic->material;
      Guarded([&] { graphic->Draw(list, rect); });
    }
    if (clipped) list.PopClip();
  }

  // At an alpha of `opaque` or more.
  bool CoversView(const Entry& entry, const Rect& view, float opaque = 1) const {
    if (entry.graphicCount == 0 || entry.alpha < opaque || entry.leaving || entry.maskedBy != kNone || entry.mask ||
        entry.world.x.y != 0 || entry.world.y.x != 0)
      return false;
    const bool stretched = beyondScreen_ && entry.spansScene;
    const Rect clip = beyondScreen_ && !stretched ? Intersect(entry.clip, kScreen) : entry.clip;
    const Rect drawn = Intersect(stretched ? view : entry.Bounds(), clip);
    // Rounding may leave the edges a hair inside the view.
    constexpr float kSlack = 1e-3f;
    if (drawn.min.x > view.min.x + kSlack || drawn.min.y > view.min.y + kSlack || drawn.max.x < view.max.x - kSlack ||
        drawn.max.y < view.max.y - kSlack)
      return false;
    return std::ranges::any_of(GraphicsOf(entry), [](const Graphic* graphic) {
      return graphic->Covers() && !graphic->additive && !graphic->material;
    });
  }

  // The entry's rectangle, in its own space, grown to cover the view as well.
  static Rect Covering(const Entry& entry, const Rect& view) {
    const Affine toLocal = entry.world.Inverse();
    Rect grown = entry.rect;
    for (Vec2 corner : {Anchor::BottomLeft, Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight}) {
      const Vec2 point = toLocal * view.At(corner);
      grown = {glm::min(grown.min, point), glm::max(grown.max, point)};
    }
    return grown;
  }

  // Opens and closes masks until this one is the innermost. Canvas order may leave a mask and come back to it.
  void UseMask(DrawList& list, int mask) {
    while (openMask_ != kNone && !IsUnderMask(mask, openMask_)) {
      list.PopMask();
      openMask_ = entries_[openMask_].maskedBy;
    }
    if (openMask_ == mask) return;
    const Entry& entry = entries_[mask];
    UseMask(list, entry.maskedBy);
    list.BeginMask();
    if (entry.graphicCount > 0) {
      DrawGraphics(list, entry);
    } else {
      list.transform = entry.world;
      list.AddQuad({}, entry.rect);
    }
    list.EndMask();
    openMask_ = mask;
  }

  bool IsUnderMask(int mask, int outer) const {
    while (mask != kNone && mask != outer) mask = entries_[mask].maskedBy;
    return mask == outer;
  }

  bool Catches(const Entry& entry) const {
    if (entry.leaving || !entry.blocksRaycasts || entry.IsCollapsed()) return false;
    const auto graphics = GraphicsOf(entry);
    return entry.hasHandler || std::any_of(graphics.begin(), graphics.end(), [](auto* g) { return g->raycastTarget; });
  }

  // Tries the middle of what shows of the entry, and then further out, in case it is partly covered.
  std::optional<Vec2> PointReaching(const Node& receiver, const Entry& entry) const {
    static constexpr std::array kFractions{0.5f, 0.3f, 0.7f, 0.15f, 0.85f, 0.02f, 0.98f};
    const Rect area = Intersect(entry.Bounds(), Intersect(entry.pointerClip, kScreen));
    if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
    for (float y : kFractions)
      for (float x : kFractions)
        if (const Vec2 point = area.At({x, y}); HandlerNode<IPointerHandler>(Hit(point)) == &receiver) return point;
    return std::nullopt;
  }

  std::optional<std::uint64_t> version_;
  std::unordered_map<const std::type_info*, Role> roles_;  // By the component's own type.
  std::vector<Entry> entries_;                             // In the order of the tree.
  std::vector<Graphic*> graphics_;
  std::vector<int> drawOrder_;  // Of the entries that are drawn or can be hit.
  int openMask_ = kNone;
  bool beyondScreen_ = false;
};

}  // namespace

void DrawScenes(DrawList& list, const Node* only) { Stage::Current().Draw(list, only); }

void DrawScenes(DrawList& list, DrawList& kept, const std::function<void(DrawList&)>& picture) {
  Stage::Current().Draw(list, nullptr, &kept, picture);
}

Node* HitTest(Vec2 point) { return Stage::Current().Hit(point); }

std::vector<Tappable> ListTappable(std::optional<std::string_view> named) {
  return Input::Get().uiEnabled ? Stage::Current().Tappables(named) : std::vector<Tappable>{};
}

std::vector<Text*> ListVisibleTextGraphics() { return Stage::Current().Texts(); }

std::vector<std::string> ListVisibleTexts() {
  std::vector<std::string> texts;
  for (const Text* text : ListVisibleTextGraphics())
    if (std::string plain = text->PlainText(); !plain.empty()) texts.push_back(std::move(plain));
  return texts;
}

}  // namespace Engine
