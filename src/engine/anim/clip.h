// A clip is keyframed movement for a subtree. It names the nodes that it moves ("" is the subtree's root), so one clip
// serves every instance of a template. A ClipMixer is sampled by hand; a ClipPlayer runs by itself.
//
//   Clip("Pop").Scale("Icon", {{0, 0}, {0.3f, 1, Ease::OutBack}}).Alpha("Glow", {{0, 1}, {0.5f, 0}});
//   Clip().Alpha("", 0).OffsetY("Panel", -80);  // A pose.
#pragma once

#include "engine/anim/curve.h"
#include "engine/anim/ease.h"
#include "engine/scene/node.h"

namespace Engine {

struct ClipKey {
  float time, value;
  Ease ease = Ease::Linear;  // Of the way to this key.
};

// At least one key, in order of time.
struct ClipKeys : std::vector<ClipKey> {
  ClipKeys(float constant) : vector{{0, constant}} {}
  ClipKeys(std::initializer_list<ClipKey> keys) : vector(keys) {}
};

class Clip {
 public:
  Clip() = default;
  explicit Clip(std::string name) : name(std::move(name)) {}

  std::string name;
  float length = 0;  // Grows to hold every key.

  // From where the node was when it was first bound.
  Clip& OffsetX(std::string node, ClipKeys keys);
  Clip& OffsetY(std::string node, ClipKeys keys);
  Clip& Scale(std::string node, ClipKeys keys) { return ScaleX(node, keys).ScaleY(node, keys); }
  Clip& ScaleX(std::string node, ClipKeys keys);
  Clip& ScaleY(std::string node, ClipKeys keys);
  Clip& Rotation(std::string node, ClipKeys keys);
  // Of the node and all below it, through its Group, which is added if need be.
  Clip& Alpha(std::string node, ClipKeys keys);
  // Switches at each key. In a mix the node is active while anything that has weight says so.
  Clip& Active(std::string node, ClipKeys keys);
  // Any number of a component: `Field("Bar", &Image::fillAmount, {{0, 0}, {1, 1}})`.
  template <class T>
  Clip& Field(std::string node, float T::* field, ClipKeys keys) {
    return AddTrack(std::move(node), std::move(keys), [field](Node& found) {
      T& component = *Handle<T>(found.Get<T>());
      return Target{&component, &(component.*field)};
    });
  }

 private:
  friend class ClipMixer;
  struct Target {
    Object* owner;
    float* field;  // Null for the node's active flag.
  };
  struct Track {
    std::string node;
    ClipKeys keys;
    std::function<Target(Node&)> find;
    bool isOffset;
  };

  Clip& AddTrack(std::string node, ClipKeys keys, std::function<Target(Node&)> find, bool isOffset = false);

  std::vector<Track> tracks_;
};

// Binds clips to one subtree, once, and then writes them without searching or allocating. What a value was when it was
// first bound is its rest value. A node that has since been destroyed is left out.
class ClipMixer {
 public:
  // Gives the index of the new input; throws if the clip names a node that is not there. Add layers in ascending order.
  int Add(Node& root, const Clip& clip, int layer = 0);
  // Forgets the inputs but not the rest values.
  void Clear() { inputs_.clear(); }

  void Set(int input, float time, float weight);
  // Mixes each layer's inputs by weight. The weight that a value lacks comes from the layers below, and at last from
  // its rest value. A value that nothing moves any more goes back to rest and is then left alone.
  void Apply();
  // Writes that clip alone and leaves all other values as they are.
  void Sample(int input, float time);

 private:
  struct Slot {
    Handle<Object> owner;
    float* field;
    float rest;
    float below = 0, mixed = 0;
    bool moved = false, wasMoved = false;
  };
  struct BoundTrack {
    std::size_t slot;
    ClipKeys keys;
    bool isOffset;
  };
  struct Input {
    std::vector<BoundTrack> tracks;
    int layer;
    float time = 0, weight = 0;
  };

  float ValueOf(const BoundTrack& track, float time) const;
  void Write(std::size_t slot, float value);

  std::vector<Slot> slots_;
  std::vector<Input> inputs_;
};

// Plays one clip at a time on its node's subtree, on game time. The last pose stays when a clip ends or is stopped.
class ClipPlayer : public Component {
 public:
  enum class Repeat { Once, Loop };

  std::string playOnEnable;  // The name of a clip, or empty.
  float speed = 1;
  // With the name of the clip.
  Event<const std::string&> OnFinished;
  // With the name of a clip as it starts, and as it ends, is stopped or is replaced.
  Event<const std::string&> OnEntered, OnExited;

  ClipPlayer& AddClip(Clip clip, Repeat repeat = Repeat::Once);
  bool HasClip(std::string_view name) const;
  // From the start, whose pose shows at once. Throws for a name that was not added.
  void Play(std::string_view name);
  void Stop();
  // Shows the pose at that fraction of a clip, without playing it.
  void Sample(std::string_view name, float fraction);
  bool IsPlaying() const { return current_ != nullptr; }
  // The playing clip's time in lengths of it, counting every loop: 2.5 is halfway through its third. 0 when nothing
  // plays, and for a clip of no length.
  float NormalizedTime() const;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  struct Entry {
    Clip clip;
    Repeat repeat;
    std::optional<int> input;
  };

  Entry& Bound(std::string_view name);
  void Advance();

  std::map<std::string, Entry, std::less<>> clips_;
  ClipMixer mixer_;
  Entry* current_ = nullptr;
  float time_ = 0, played_ = 0;  // Within the clip, and in all since it started.
};

}  // namespace Engine
