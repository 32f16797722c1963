/*
 * Plays a text animation by rebuilding the whole tagged string for a share t of its duration. Play
 * caches the base text and restarts the routine; Show then hands t to AnimateText, and
 * TagCharacter turns it into the character's own time. The scrub slider reaches Show through
 * Update instead.
 */
#include "gameplay/presentation/text_animator.h"

#include "engine/ui/utf8.h"

namespace Kestrel {

void TextAnimatorCtrl::OnStart() {
  useScrubSlider = false;
  scrubTime = scrubTimeOnStart;
  CacheBaseText();
}

void TextAnimatorCtrl::Update() {
  if (useScrubSlider) Show(scrubTime);
}

void TextAnimatorCtrl::Play() {
  CacheBaseText();
  playing_.Stop();
  playing_ = PlayRoutine();
}

Routine TextAnimatorCtrl::PlayRoutine() {
  scrubTime = 1;
  onAnimationStarted.Raise();
  if (tmpText) tmpText->style.autoSize = false;
  // A duration of 0 skips the loop, so the end state shows at once.
  for (float elapsed = 0; elapsed < animationDuration; elapsed += Time::Get().delta) {
    Show(elapsed / animationDuration);
    co_await NextFrame();
  }
  Show(1);  // However long the last frame was, no character stays halfway.
  onAnimationCompleted.Raise();
  if (tmpText) tmpText->style.autoSize = true;
}

void TextAnimatorCtrl::Show(float t) {
  if (!tmpText) return;
  if (animateSpacing) tmpText->style.characterSpacing = spacingCurve.Evaluate(t);
  tmpText->text = AnimateText(t);
}

std::string TextAnimatorCtrl::AnimateText(float t) const {
  const std::u32string characters = DecodeUtf8(baseText_);
  std::string text;
  // Walks code points, not bytes, so that no tag cuts a multi-byte character.
  for (int index = 0; index < std::ssize(characters); ++index)
    text += TagCharacter(EncodeUtf8(characters.substr(index, 1)), characters.size(), index, t);
  return text;
}

std::string TextAnimatorCtrl::TagCharacter(std::string text, int stringLength, int characterPosition, float t) const {
  // Starts are spread so that the last possible one ends at t = 1. With 5 characters, a share of
  // 0.25 and Left, character 2 starts at 2 * 0.75 / 4 = 0.375, and at t = 0.5 its own time is
  // 0.125 / 0.25 = 0.5. The max avoids a division by 0 for a single character.
  const float start = GetStartForDirection(stringLength, characterPosition) * (1 - perCharacterDuration) /
                      std::max(stringLength - 1, 1);
  const float own = (t - start) / perCharacterDuration;
  const auto plain = [](float number) { return FormatNumber(number, "0.###"); };
  if (animateHeight) text = fmt::format("<voffset={}em>{}</voffset>", plain(heightCurve.Evaluate(own)), text);
  if (animateSize) text = fmt::format("<size={}%>{}</size>", plain(sizeCurve.Evaluate(own) * 100), text);
  if (!animateColour) return text;
  const Color color = gradient.Evaluate(own);
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", byte(color.r), byte(color.g), byte(color.b),
                     byte(color.a), text);
}

int TextAnimatorCtrl::GetStartForDirection(int stringLength, int characterPosition) const {
  const int fromEnd = stringLength - characterPosition - 1;
  switch (animationDirection) {
    case TextAnimationDirection::Left: return characterPosition;
    case TextAnimationDirection::Right: return fromEnd;
    // Integer division picks the left of two middles: 5 characters give 2, 1, 0, 1, 2 and 4 give
    // 1, 0, 1, 2.
    case TextAnimationDirection::CenterOut: return std::abs(characterPosition - (stringLength - 1) / 2);
    case TextAnimationDirection::EndsIn: return std::min(characterPosition, fromEnd);
  }
  throw std::out_of_range("animationDirection");
}

}  // namespace Kestrel
