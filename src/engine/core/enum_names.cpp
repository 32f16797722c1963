/*
 * Turns enumerator values into text and back by searching the table in order, so the first of
 * several equal entries wins, and numbers stand in where names are lacking.
 */
#include "engine/core/enum_names.h"

#include "engine/core/strings.h"

namespace Engine {

std::string EnumTable::NameOf(std::int64_t value, bool flags) const {
  for (const EnumEntry& entry : entries) {
    if (entry.value == value) return std::string(entry.name);
  }
  std::string names;
  std::int64_t unnamed = value;
  for (const EnumEntry& entry : entries) {
    // Takes an entry only while all its bits are still unnamed: with A = 1, B = 2 and AB = 3
    // listed in that order before C = 4, 7 reads "A, B, C".
    if (!flags || entry.value == 0 || (unnamed & entry.value) != entry.value) continue;
    unnamed &= ~entry.value;
    names.append(names.empty() ? "" : ", ").append(entry.name);
  }
  // One bit without a name turns the whole value into a number.
  return names.empty() || unnamed != 0 ? std::to_string(value) : names;
}

std::optional<std::int64_t> EnumTable::Parse(std::string_view text, bool ignoreCase, bool flags) const {
  if (flags) {
    std::int64_t all = 0;
    for (const std::string& name : Split(text, ",")) {
      // Each part may be a name or a number, and one bad part fails the whole text.
      const auto flag = Parse(name, ignoreCase, false);
      if (!flag) return std::nullopt;
      all |= *flag;
    }
    return all;
  }
  const std::string name = Trim(text);
  for (const EnumEntry& entry : entries) {
    if (ignoreCase ? EqualsIgnoreCase(entry.name, name) : entry.name == name) return entry.value;
  }
  return ParseInt64(name);
}

}  // namespace Engine
