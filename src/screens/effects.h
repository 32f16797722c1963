// The game's effects, with their looks.
#pragma once

#include "engine/ui/particles.h"
#include "prelude.h"

namespace Kestrel {

class FireworksSequenceCtrl;
class PoolCtrl;
class TextAnimatorCtrl;
struct BoardView;
struct ColorPaletteLut;

std::shared_ptr<const ColorPaletteLut> BlockPalette();

// Line clears and their previews, the bursts of shapes and taps, the shake and the hit stop.
void BuildBoardEffects(Node& screen, const BoardView& view);

// A volley over the upper half of the screen, launched each time it is shown.
FireworksSequenceCtrl& BuildFireworks(Node& screen);

// Gold and white twinkles that shrink away, with these settings for the rest.
ParticleSystem& AddSparkles(Node& parent, std::string name, ParticleSettings settings);

// The small bursts that a picture's reveal plays on its cells as they light, each in its cell's colour: a pool of at
// most this many, in a new child that is also the space they are placed in.
PoolCtrl& AddRevealBursts(Node& parent, int most);

// Makes the letters of this term hop in, one after another, each time the text is shown.
TextAnimatorCtrl& AddLetterHop(Text& text, std::string term);

}  // namespace Kestrel
