/*
 * Cleans up and converts texts, colours and typed numbers, and reads the pointer's position. The
 * functions are independent and keep no state; bad colour or number text yields a fallback value
 * instead of an exception.
 */
#include "shared/palefern/utils.h"

#include "engine/core/strings.h"
#include "engine/ui/controls.h"
#include "engine/ui/input.h"

namespace Palefern {

std::string StringExtensions::SanitizeUrl(std::string_view url) {
  return Replace(Replace(Trim(url), " ", ""), "htps://", "https://");
}

std::string StringExtensions::CapitalizeFirstLetter(std::string_view text) {
  return text.empty() ? "" : ToUpper(text.substr(0, 1)).append(text.substr(1));
}

std::string ColorExtensions::ToHex(Color color) {
  // A channel of 0.25 gives 63.75, which is 3F here but 40 in ColorToHtmlString.
  const auto byte = [](float channel) { return TruncateToInt(Clamp01(channel) * 255); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

std::string Utils::ColorToHtmlString(Color color) {
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

Color Utils::HtmlStringToColor(std::string_view htmlString) { return Color::Parse(htmlString).value_or(kWhite); }

Vec2 Utils::GetMouseWorldPosition() { return Input::Get().pointer.position; }

bool InputFieldExtensions::TryGetIntValue(const TextField& inputField, int& result, bool onlyPositive) {
  const std::optional<int> number = ParseInt(inputField.Value());
  result = number.value_or(0);
  // With onlyPositive, "-5" leaves -5 in result and returns false.
  return number && (!onlyPositive || result >= 0);
}

}  // namespace Palefern
