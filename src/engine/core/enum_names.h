// Names for enumerators. List them once, at namespace scope beside the enum (after the class, for a nested one):
//
//   enum class Edge { Top = 1, Bottom };
//   ENUM_NAMES(Edge, Top, Bottom)     or, for other texts,     ENUM_TEXTS(Edge, {Top, "top"}, {Bottom, "bottom"})
//
// The enum can then be formatted, parsed and read from JSON by name. ENUM_FLAGS(Edge) makes it a set of flags.
#pragma once

#include "engine/core/std.h"

namespace Engine {

template <class E>
concept Enum = std::is_enum_v<E>;

struct EnumEntry {
  constexpr EnumEntry(Enum auto value, std::string_view name = {})
      : value(static_cast<std::int64_t>(value)), name(name) {}

  std::int64_t value;
  std::string_view name;
};

struct EnumTable {
  std::string_view typeName;
  std::span<const EnumEntry> entries;

  std::string NameOf(std::int64_t value, bool flags) const;
  std::optional<std::int64_t> Parse(std::string_view text, bool ignoreCase, bool flags) const;
};

template <class E>
concept NamedEnum = Enum<E> && requires(E value) { EnumTableOf(value); };
template <class E>
concept FlagEnum = Enum<E> && requires(E value) { IsFlagEnum(value); };

// Combined flags read "A, B"; a value without a name gives its number.
template <NamedEnum E>
std::string EnumName(E value) {
  return EnumTableOf(value).NameOf(static_cast<std::int64_t>(value), FlagEnum<E>);
}

// Takes whatever EnumName gives, so also any number that fits.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
  const auto value = EnumTableOf(E{}).Parse(text, ignoreCase, FlagEnum<E>);
  if (!value || static_cast<std::int64_t>(static_cast<E>(*value)) != *value) return std::nullopt;
  return static_cast<E>(*value);
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const EnumEntry& entry : EnumTableOf(E{}).entries) values.push_back(static_cast<E>(entry.value));
  return values;
}

// Whether every bit of `flags` is set, which is always so for the empty set.
template <FlagEnum E>
constexpr bool HasFlag(E set, E flags) {
  return (set & flags) == flags;
}

// Gives each entry its word of a list such as "Top, Bottom".
template <std::size_t N>
constexpr std::array<EnumEntry, N> NameEnumEntries(std::string_view list, const EnumEntry (&values)[N]) {
  auto entries = std::to_array(values);
  for (EnumEntry& entry : entries) {
    list.remove_prefix(list.find_first_not_of(", "));
    entry.name = list.substr(0, list.find_first_of(", "));
    list.remove_prefix(entry.name.size());
  }
  return entries;
}

}  // namespace Engine

#define ENUM_NAMES(Type, ...)                                                                \
  [[maybe_unused]] inline ::Engine::EnumTable EnumTableOf(Type) {                            \
    using enum Type;                                                                         \
    static constexpr auto kEntries = ::Engine::NameEnumEntries(#__VA_ARGS__, {__VA_ARGS__}); \
    return {#Type, kEntries};                                                                \
  }

#define ENUM_TEXTS(Type, ...)                                        \
  [[maybe_unused]] inline ::Engine::EnumTable EnumTableOf(Type) {    \
    using enum Type;                                                 \
    static constexpr ::Engine::EnumEntry kEntries[] = {__VA_ARGS__}; \
    return {#Type, kEntries};                                        \
  }

#define ENUM_FLAGS(Type)                                                                                        \
  [[maybe_unused]] constexpr void IsFlagEnum(Type) {}                                                           \
  [[maybe_unused]] constexpr Type operator|(Type a, Type b) { return Type(std::int64_t(a) | std::int64_t(b)); } \
  [[maybe_unused]] constexpr Type operator&(Type a, Type b) { return Type(std::int64_t(a) & std::int64_t(b)); } \
  [[maybe_unused]] constexpr Type operator~(Type a) { return Type(~std::int64_t(a)); }                          \
  [[maybe_unused]] constexpr Type& operator|=(Type& a, Type b) { return a = a | b; }                            \
  [[maybe_unused]] constexpr Type& operator&=(Type& a, Type b) { return a = a & b; }

template <Engine::NamedEnum E>
struct fmt::formatter<E> {
  constexpr auto parse(format_parse_context& context) { return context.begin(); }
  auto format(E value, format_context& context) const {
    const std::string name = Engine::EnumName(value);
    return std::copy(name.begin(), name.end(), context.out());
  }
};
