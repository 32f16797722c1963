/*
 * Records keyframed tracks, binds them to fields in a subtree and writes their values as time
 * moves. A clip stores a way to find each target; the mixer looks it up on binding and gives each
 * distinct owner and field one slot, shared by the inputs that move it. Blending goes through Set
 * and then Apply, while a player advances its own time on OnAnimate and samples one input
 * directly.
 */
#include "engine/anim/clip.h"

#include "engine/core/time.h"
#include "engine/scene/app.h"
#include "engine/ui/group.h"

namespace Engine {

Clip& Clip::AddTrack(std::string node, ClipKeys keys, std::function<Target(Node&)> find, bool isOffset) {
  // ValueOf reads the first key without asking whether there is one.
  if (keys.empty()) throw std::logic_error("A track of '" + node + "' has no keys");
  length = std::max(length, keys.back().time);
  tracks_.push_back({std::move(node), std::move(keys), std::move(find), isOffset});
  return *this;
}

Clip& Clip::OffsetX(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) { return Target{&found, &found.position.x}; }, true);
}
Clip& Clip::OffsetY(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) { return Target{&found, &found.position.y}; }, true);
}
Clip& Clip::ScaleX(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) { return Target{&found, &found.scale.x}; });
}
Clip& Clip::ScaleY(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) { return Target{&found, &found.scale.y}; });
}
Clip& Clip::Rotation(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) { return Target{&found, &found.rotation}; });
}
Clip& Clip::Active(std::string node, ClipKeys keys) {
  // The owner has to be the node itself, because Write casts it back to Node when the field is
  // null.
  return AddTrack(node, keys, [](Node& found) { return Target{&found, nullptr}; });
}

Clip& Clip::Alpha(std::string node, ClipKeys keys) {
  return AddTrack(node, keys, [](Node& found) {
    Group& group = found.GetOrAdd<Group>();
    return Target{&group, &group.alpha};
  });
}

int ClipMixer::Add(Node& root, const Clip& clip, int layer) {
  Input input{.layer = layer};
  for (const Clip::Track& track : clip.tracks_) {
    Node* node = track.node.empty() ? &root : root.FindNode(track.node);
    if (!node) throw std::logic_error(fmt::format("A clip moves '{}', which is not below {}", track.node, root.Path()));
    const Clip::Target target = track.find(*node);
    const auto known = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) {
      return slot.owner.Get() == target.owner && slot.field == target.field;
    });
    // For a target not seen before, this index equals the size of slots_, which is the place the
    // push_back below fills. A known slot keeps its first rest value, even if the field has moved
    // since.
    input.tracks.push_back({static_cast<std::size_t>(known - slots_.begin()), track.keys, track.isOffset});
    if (known == slots_.end())
      slots_.push_back({target.owner, target.field, target.field ? *target.field : node->IsActiveSelf()});
  }
  inputs_.push_back(std::move(input));
  return static_cast<int>(inputs_.size()) - 1;
}

void ClipMixer::Set(int input, float time, float weight) {
  inputs_.at(input).time = time;
  inputs_[input].weight = weight;
}

// Each input swaps its weight's share of the value below for its own. With a rest of 10, an input
// of 20 at weight 0.25 gives 10 - 2.5 + 5 = 12.5, and one of 30 at 0.75 then gives 12.5 - 7.5 +
// 22.5 = 27.5.
void ClipMixer::Apply() {
  for (Slot& slot : slots_) slot.mixed = slot.rest;
  std::optional<int> layer;
  for (const Input& input : inputs_) {
    if (input.weight == 0) continue;
    // The first input with weight finds the optional empty and so opens a layer too. The snapshot
    // lets inputs of one layer share the same base instead of covering each other.
    if (std::exchange(layer, input.layer) != input.layer)
      for (Slot& slot : slots_) slot.below = slot.mixed;
    for (const BoundTrack& track : input.tracks) {
      Slot& slot = slots_[track.slot];
      // In this order a weight of 1 gives exactly the clip's value.
      slot.mixed = (slot.mixed - input.weight * slot.below) + input.weight * ValueOf(track, input.time);
      slot.moved = true;
    }
  }
  // Switching a node runs hooks, which may come back to this mixer: hence the indices, here and in Sample.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const bool moved = std::exchange(slots_[i].moved, false);
    // The exchange stands first so that it runs even when moved is true. A slot that has just lost
    // its last input is written once more, at rest.
    if (std::exchange(slots_[i].wasMoved, moved) || moved) Write(i, slots_[i].mixed);
  }
}

void ClipMixer::Sample(int input, float time) {
  for (std::size_t i = 0; i < inputs_.at(input).tracks.size(); ++i) {
    const BoundTrack& track = inputs_[input].tracks[i];
    Write(track.slot, ValueOf(track, time));
  }
}

float ClipMixer::ValueOf(const BoundTrack& track, float time) const {
  const Slot& slot = slots_[track.slot];
  const ClipKeys& keys = track.keys;
  // Strictly later, so a key counts from its exact time on, and the last of several keys at one
  // time wins.
  const auto next = std::find_if(keys.begin(), keys.end(), [time](const ClipKey& key) { return key.time > time; });
  const ClipKey& last = next == keys.begin() ? *next : next[-1];
  float value = last.value;
  // Before the first key and after the last, the nearest key's value holds. A null field is not
  // blended, so an active flag changes only at keys.
  if (slot.field && next != keys.end() && time > last.time)
    value = LerpUnclamped(value, next->value, Eased(next->ease, InverseLerp(last.time, next->time, time)));
  return track.isOffset ? slot.rest + value : value;
}

void ClipMixer::Write(std::size_t index, float value) {
  const Slot& slot = slots_[index];
  if (!slot.owner) return;
  // The active flag is mixed as a number: 1 at weight 0.2 with 0 at weight 0.8 gives 0.2, which
  // switches the node on.
  if (slot.field)
    *slot.field = value;
  else
    static_cast<Node&>(*slot.owner).SetActive(value > 0.001f);
}

ClipPlayer& ClipPlayer::AddClip(Clip clip, Repeat repeat) {
  Entry& entry = clips_[clip.name];
  if (current_ == &entry) Stop();
  // This also empties the entry's input, so the next use binds the new clip.
  entry = {std::move(clip), repeat};
  return *this;
}

bool ClipPlayer::HasClip(std::string_view name) const { return clips_.contains(name); }

ClipPlayer::Entry& ClipPlayer::Bound(std::string_view name) {
  const auto found = clips_.find(name);
  if (found == clips_.end()) throw std::logic_error(fmt::format("{} has no clip '{}'", GetNode().Path(), name));
  Entry& entry = found->second;
  if (!entry.input) entry.input = mixer_.Add(GetNode(), entry.clip);
  return entry;
}

void ClipPlayer::Play(std::string_view name) {
  // Bound comes before Stop, so an unknown name throws and leaves the current clip playing.
  Entry& entry = Bound(name);
  Stop();
  current_ = &entry;
  time_ = played_ = 0;
  mixer_.Sample(*entry.input, 0);
  OnEntered.Raise(entry.clip.name);
}

void ClipPlayer::Sample(std::string_view name, float fraction) {
  const Entry& entry = Bound(name);
  mixer_.Sample(*entry.input, entry.clip.length * fraction);
}

float ClipPlayer::NormalizedTime() const {
  return current_ && current_->clip.length > 0 ? played_ / current_->clip.length : 0;
}

void ClipPlayer::Stop() {
  if (const Entry* left = std::exchange(current_, nullptr)) OnExited.Raise(left->clip.name);
}

void ClipPlayer::OnEnable() {
  Listen(this, AppEvents::Get().OnAnimate, &ClipPlayer::Advance);
  if (!playOnEnable.empty()) Play(playOnEnable);
}

void ClipPlayer::Advance() {
  if (!current_) return;
  const Entry& entry = *current_;
  const float length = entry.clip.length, from = time_, to = from + Time::Get().delta * speed;
  // A looping clip of no length is played as if once, since fmod by 0 gives no number.
  const bool loops = entry.repeat == Repeat::Loop && length > 0, reachesEnd = to >= length;
  time_ = loops ? std::fmod(to, length) : to;
  played_ += to - from;
  mixer_.Sample(*entry.input, time_);
  if (!reachesEnd || loops) return;
  // Stopping first lets a listener of OnFinished play another clip without this one being stopped
  // afterwards.
  Stop();
  // A copy, because a listener may call AddClip with this name and overwrite the entry.
  OnFinished.Raise(std::string(entry.clip.name));
}

}  // namespace Engine
