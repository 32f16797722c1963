// Text helpers. Text is UTF-8; case and white space are those of ASCII, and numbers are written and read the same way
// in every locale.
#pragma once

#include "engine/core/std.h"

namespace Engine {

// The shortest text that reads back as the same number: "0.1", "3", "1E-05", "1E+15", "NaN", "-Infinity".
std::string ToText(float value);
std::string ToText(double value);
// "True" or "False".
std::string ToText(std::same_as<bool> auto value) { return value ? "True" : "False"; }
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string ToText(T value) {
  return std::to_string(value);
}
// "1,234,567"
std::string WithThousands(std::int64_t value);
// The pattern is "F2" (decimals), "N0" (and thousands), "P1" (per cent), "D4" or "X2" (least digits), or a picture such
// as "00", "0.0#" or "#,##0". Halves round away from zero.
std::string FormatNumber(long double value, std::string_view pattern);

// Each allows white space around the value, and gives nothing for any other stray text or a value out of range.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);  // "true" or "false" in any case.

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Negative, zero or positive, as `a` sorts before, with or after `b`.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// The order of a map or set whose keys ignore case.
struct LessIgnoreCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
};

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
// Empty, or only white space.
inline bool IsBlank(std::string_view text) { return text.find_first_not_of(kWhiteSpace) == text.npos; }
std::string Trim(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimStart(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);
// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

enum class EmptyParts { Keep, Skip };
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);

// The items are texts or numbers, or `toText` makes them so.
template <class Range, class Projection = std::identity>
std::string Join(const Range& items, std::string_view separator, Projection toText = {}) {
  std::string text;
  std::string_view gap;
  for (const auto& item : items) {
    text += std::exchange(gap, separator);
    const auto& value = std::invoke(toText, item);
    if constexpr (requires { ToText(value); })
      text += ToText(value);
    else
      text += value;
  }
  return text;
}

// One argument of FormatText: a text, a number, or a value with a `Format(pattern)` of its own, such as a date.
struct TextArg {
  template <class T>
    requires std::is_arithmetic_v<T> || std::convertible_to<const T&, std::string_view> ||
             requires(const T& value) { value.Format(""); }
  TextArg(const T& value) {
    if constexpr (std::is_arithmetic_v<T>)
      format = [value](std::string_view pattern) {
        return pattern.empty() ? ToText(value) : FormatNumber(value, pattern);
      };
    else if constexpr (std::convertible_to<const T&, std::string_view>)
      format = [text = std::string(value)](std::string_view) { return text; };
    else
      format = [value](std::string_view pattern) { return value.Format(pattern); };
  }

  std::function<std::string(std::string_view pattern)> format;
};

// Fills "{0}" and "{1:D2}" in a text that is known only at run time; "{{" and "}}" are braces. A placeholder that is
// malformed or has no argument stays as it is.
std::string FormatTextWith(std::string_view text, std::span<const TextArg> args);
template <class... Args>
std::string FormatText(std::string_view text, const Args&... args) {
  return FormatTextWith(text, std::array<TextArg, sizeof...(Args)>{TextArg(args)...});
}

}  // namespace Engine
