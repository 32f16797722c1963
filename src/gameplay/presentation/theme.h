// The game's colours, type and measures. The screens and the mechanics' views take them from here, so that they all
// look like one game.
#pragma once

#include "engine/ui/text.h"
#include "prelude.h"

namespace Kestrel::Theme {

inline constexpr Color kText = kWhite;
inline constexpr Color kQuietText = Color::Hex(0xB7B1F0);
inline constexpr Color kAccent = Color::Hex(0xFFD23F);
// The top of the sky, and every dark outline.
inline constexpr Color kInk = Color::Hex(0x1B1848);
inline constexpr Color kPanel = Color::Hex(0x171543);
inline constexpr Color kPanelEdge = Color::Hex(0x5A53B8);
inline constexpr Color kDim = Color::Hex(0x0B0926, 0.74f);
// The cream frame of a finished picture.
inline constexpr Color kPictureFrame = Color::Hex(0xFFF6E6);

inline constexpr float kMargin = 48;
inline constexpr float kTouchTarget = 112;
// What a dialog or a panel leaves for its content.
inline constexpr float kContentWidth = 760;

// Buttons and ribbons come in these.
enum class Hue { Green, Blue, Violet, Red, Gold };

struct Type {
  Font font;
  float size;
  Color color = kText;
  bool outlined = false;  // For busy ground.

  constexpr Type Sized(float newSize) const { return {font, newSize, color, outlined}; }
  constexpr Type Colored(Color newColor) const { return {font, size, newColor, outlined}; }
  constexpr Type Outlined() const { return {font, size, color, true}; }
};

inline constexpr Type kScore{Font::Black, 168};
inline constexpr Type kHeadline{Font::Black, 104, kAccent, true};
inline constexpr Type kTitle{Font::Black, 72};
inline constexpr Type kNumber{Font::Black, 56, kAccent};
inline constexpr Type kBody{Font::Bold, 48};
inline constexpr Type kQuiet{Font::Bold, 48, kQuietText};
inline constexpr Type kSmall{Font::Bold, 36, kQuietText};

}  // namespace Kestrel::Theme
