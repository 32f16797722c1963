/*
 * Turns numbers into text and back, and compares, trims, splits and fills in text, working byte by
 * byte. Numbers are written by ShortestText, which chooses plain or scientific notation, or by
 * LayOut, to which the pictures and the letter patterns other than hexadecimal are reduced. The
 * numeric parsers are all ParseNumber with a different type. No state is kept between calls, and
 * text is returned as new strings that do not depend on the views passed in.
 */
#include "engine/core/strings.h"

#include <charconv>

namespace Engine {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Plain notation from 0.0001 up to the first power of ten that the type cannot count to in ones.
template <class T>
std::string ShortestText(T value, T plainLimit) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const bool plain = value == 0 || (std::abs(value) >= T(1e-4) && std::abs(value) < plainLimit);
  // The limits on plain notation also bound its length: 1e300 written out in full would not fit in
  // these 40 characters, and to_chars would fail.
  char buffer[40];
  const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  return ToUpper({buffer, std::to_chars(buffer, std::end(buffer), value, format).ptr});
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  std::string number = Trim(text);
  // from_chars refuses a leading plus, so one is dropped. "+-5" keeps its plus and so fails, where
  // dropping it would read -5.
  if (number.starts_with('+') && !number.starts_with("+-")) number.erase(0, 1);
  T value{};
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  // Without the test of `stop`, "12px" would be read as 12.
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

struct NumberLayout {
  int leastDigits = 1, leastDecimals = 0, mostDecimals = 0;
  bool thousands = false;
};

std::string LayOut(long double value, NumberLayout layout) {
  // Rounding once, on the scaled value, lets a carry reach the digits before the point: 9.996 with
  // two decimals becomes 1000, which is then cut into "10" and "00".
  const long double scaled = std::round(std::abs(value) * std::pow(10.L, layout.mostDecimals));
  // The zero padding guarantees enough digits for the cut below. 0.05 with two decimals is scaled
  // to 5, padded to "005" and cut into "0" and "05".
  std::string whole = fmt::format("{:0{}.0f}", scaled, layout.leastDigits + layout.mostDecimals);
  std::string decimals = whole.substr(whole.size() - layout.mostDecimals);
  whole.resize(whole.size() - decimals.size());
  while (std::ssize(decimals) > layout.leastDecimals && decimals.ends_with('0')) decimals.pop_back();
  // Working from the right keeps the remaining positions valid: "1234567" gets a comma at 4, then
  // at 1. The index is signed, so fewer than three digits give a negative start and no comma.
  if (layout.thousands)
    for (auto at = std::ssize(whole) - 3; at > 0; at -= 3) whole.insert(at, ",");
  // The rounded value decides about the sign, so -0.001 with two decimals is "0.00" without a
  // minus.
  return (value < 0 && scaled != 0 ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals;
}

// Only the span from the first to the last 0 or # is the picture; the text around it is copied.
// "$#,##0.0#" asks for one whole digit, commas and one to two decimals, so 1234.5 gives
// "$1,234.5". A per cent sign anywhere multiplies the value by 100 and is itself copied.
std::string LayOutByPicture(long double value, std::string_view pattern) {
  const size_t first = pattern.find_first_of("0#"), end = pattern.find_last_of("0#") + 1;
  // With no 0 or # in the pattern, `end` has wrapped round to 0, so this return must come before
  // it is used.
  if (first == pattern.npos) return ToText(static_cast<double>(value));
  const std::string_view picture = pattern.substr(first, end - first);
  const std::string_view whole = picture.substr(0, picture.find('.')), decimals = picture.substr(whole.size());
  const auto count = [](std::string_view text, char c) { return std::min<int>(std::ranges::count(text, c), 20); };
  const NumberLayout layout{count(whole, '0'), count(decimals, '0'), count(decimals, '0') + count(decimals, '#'),
                            Contains(whole, ",")};
  return fmt::format("{}{}{}", pattern.substr(0, first), LayOut(Contains(pattern, "%") ? value * 100 : value, layout),
                     pattern.substr(end));
}

}  // namespace

std::string ToText(float value) { return ShortestText(value, 1e7f); }
std::string ToText(double value) { return ShortestText(value, 1e15); }

std::string WithThousands(std::int64_t value) { return LayOut(value, {.thousands = true}); }

std::string FormatNumber(long double value, std::string_view pattern) {
  if (pattern.empty() || !std::isfinite(value)) return ToText(static_cast<double>(value));
  // The number after the letter is optional: "N" alone means two decimals and "D" alone one digit.
  // A pattern that starts with one of the letters below, in either case, is never taken as a
  // picture.
  const std::optional<int> given = ParseInt(pattern.substr(1));
  const int digits = std::clamp(given.value_or(1), 1, 99), decimals = std::clamp(given.value_or(2), 0, 99);
  switch (Upper(pattern[0])) {
    case 'D': return LayOut(value, {.leastDigits = digits});
    case 'F': return LayOut(value, {1, decimals, decimals});
    case 'N': return LayOut(value, {1, decimals, decimals, true});
    case 'P': return LayOut(value * 100, {1, decimals, decimals, true}) + " %";
    case 'X': {
      const std::string hex = fmt::format("{:0{}x}", std::llround(value), digits);
      return pattern[0] == 'X' ? ToUpper(hex) : hex;
    }
    default: return LayOutByPicture(value, pattern);
  }
}

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseNumber<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = ToLower(Trim(text));
  return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Lower(c);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Upper(c);
  return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoreCase(a, b) == 0;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  // Bytes are compared as unsigned, so those of non-ASCII characters sort after ASCII whether or
  // not char is signed. When one text is a prefix of the other, the shorter sorts first.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (const int order = std::uint8_t(Upper(a[i])) - std::uint8_t(Upper(b[i]))) return order;
  return (a.size() > b.size()) - (a.size() < b.size());
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string Trim(std::string_view text, std::string_view characters) {
  // If every character is to be trimmed, find_last_not_of gives npos, and adding 1 wraps it to 0,
  // which leaves an empty text.
  return TrimStart(text.substr(0, text.find_last_not_of(characters) + 1), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
  // substr throws for a start beyond the end, so npos is brought down to the size.
  return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
  return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  // This relies on Split keeping empty parts: "a--b" splits into "a", "" and "b", so both dashes
  // are replaced. An empty `from` leaves the text unchanged.
  return Join(Split(text, from), to);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
  std::vector<std::string> parts;
  while (true) {
    // An empty separator would be found at 0 for ever without advancing, so it yields the whole
    // text as one part.
    const size_t end = separator.empty() ? text.npos : text.find(separator);
    const std::string_view part = text.substr(0, end);
    if (!part.empty() || empty == EmptyParts::Keep) parts.emplace_back(part);
    if (end == text.npos) return parts;
    text.remove_prefix(end + separator.size());
  }
}

std::string FormatTextWith(std::string_view text, std::span<const TextArg> args) {
  std::string result;
  for (size_t used = 0; !text.empty(); text.remove_prefix(used)) {
    // A doubled brace is stepped over as two characters, but only the first is written.
    used = text.starts_with("{{") || text.starts_with("}}") ? 2 : 1;
    if (const size_t close = used == 1 && text[0] == '{' ? text.find('}') : text.npos; close != text.npos) {
      const std::string_view inside = text.substr(1, close - 1);
      const size_t colon = inside.find(':');
      // Text that is not a number becomes -1, which as a size_t is larger than any argument count,
      // so one comparison rejects both bad and missing indexes. For "{1:D2}" the index is 1 and
      // the pattern "D2".
      if (const size_t index = ParseInt(inside.substr(0, colon)).value_or(-1); index < args.size()) {
        result += args[index].format(colon == inside.npos ? "" : inside.substr(colon + 1));
        // The loop header removes the placeholder. What was inserted is not scanned again, so
        // braces in an argument stay as they are.
        used = close + 1;
        continue;
      }
    }
    result += text[0];
  }
  return result;
}

}  // namespace Engine
