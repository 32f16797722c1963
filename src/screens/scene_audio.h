// Gives a scene its sound. The clips are made by assets/sound/generate.py.
#pragma once

#include "prelude.h"

namespace Kestrel {

class AudioManager;
class FeedbackBehaviour;

enum class SceneMusic { None, Menu, Game };

// Adds the AudioManager with every slot filled; the music begins when the scene starts. Call it before building
// anything that plays a sound as it is shown.
AudioManager& AddSceneAudio(Node& root, SceneMusic music);

// The sound and the vibration that a feedback asks for as it appears, on the scene's audio manager if it has one.
void PlayFeedbackCues(const FeedbackBehaviour& feedback);

// The names that PlayVoByName knows: short phrases, from the mildest praise to the highest.
inline constexpr std::array kPraiseVoices{"praise-1", "praise-2", "praise-3", "praise-4", "praise-5", "praise-6"};

}  // namespace Kestrel
