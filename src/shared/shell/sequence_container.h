// A table of animation sequences by key, for a view that has one animation for each of its states.
// The shared library offers this to views; none of this game's views uses it.
#pragma once

#include "kit/ui/visual_object.h"
#include "prelude.h"

namespace Kestrel {

template <class T>
struct SequenceContainer {
  struct SequencePair {
    T key;
    Corvane::Ui::Sequence sequence;
  };

  // Plays every sequence that has this key.
  void PlaySequence(Corvane::Ui::VisualObject& visualObject, const T& key, bool isInstant) {
    for (SequencePair& pair : sequencePairs)
      if (pair.key == key) pair.sequence.Play(visualObject, isInstant);
  }

  // Not a vector, since a playing sequence must not move.
  std::deque<SequencePair> sequencePairs;
};

}  // namespace Kestrel
