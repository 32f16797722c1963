// Converts between JSON and C++ values. A record lists its members once, and the list serves reading and writing:
//
//   void Offer::Members(JsonMembers& m) {
//     m("offer_id", Id);
//     m("kind", Kind, JsonFlags::EnumNames | JsonFlags::OmitDefault);
//     JSON_FIELDS(m, price, rewards);  // These travel under their own names.
//   }
//   auto offer = ParseJson<Offer>(text);
//   Save(ToJsonText(offer));
//
// Define Members in the .cpp when the header is widely included. Members may be bools, numbers, strings, enums, Json,
// records, optionals, shared and unique pointers, pairs, sequences, arrays, sets, maps (keyed by text, integer or
// enum), vectors, colours, dates and durations, and any type with `Json ToJson() const` and `static T FromJson(Json)`.
//
// Reading matches names ignoring case, skips unknown members and leaves absent ones as they were. It fills nested
// records in place and replaces containers. Null empties an optional, pointer, string or container, leaves a nested
// record alone, and is the wrong shape for anything else. Use an optional where null and empty must differ.
#pragma once

#include <typeinfo>

#include "engine/core/date_time.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/json/json.h"
#include "engine/json/parsed_ahead.h"

namespace Engine {

// Given for one member, or for a whole conversion, where they apply to every member.
enum class JsonFlags {
  None = 0,
  OmitNull = 1 << 0,
  OmitDefault = 1 << 1,  // Null, false, zero and the empty text are not written.
  ReadOnly = 1 << 2,     // Read from JSON but never written.
  Required = 1 << 3,     // Reading fails when it is absent or null.
  EnumNames = 1 << 4,    // Enums are written by name. Reading always takes both.
  // The plain-field form, which has no null: an empty optional or pointer is written as "", [] or a default record,
  // and null is read as if the member were absent.
  Fields = 1 << 5,
  Indented = 1 << 6,
};
ENUM_FLAGS(JsonFlags)

// Where a conversion is in the document, and the conversions of single values.
struct JsonContext {
  JsonFlags flags = JsonFlags::None;
  const JsonContext* parent = nullptr;
  std::string_view name;  // Null for an item of an array.
  std::size_t index = 0;

  JsonContext Member(std::string_view member) const { return {flags, this, member}; }
  JsonContext Item(std::size_t item) const { return {flags, this, {}, item}; }
  bool Has(JsonFlags flag) const { return HasFlag(flags, flag); }
  [[noreturn]] void Fail(std::string_view reason) const;

  bool ReadBool(const Json& json) const;
  std::int64_t ReadInteger(const Json& json, std::int64_t min, std::int64_t max) const;
  std::uint64_t ReadUnsigned(const Json& json, std::uint64_t max) const;
  double ReadDouble(const Json& json) const;
  float ReadFloat(const Json& json) const;
  std::string ReadString(const Json& json) const;
  const JsonArray& ReadArray(const Json& json) const;
  const JsonObject& ReadObject(const Json& json) const;
  std::optional<std::int64_t> ReadEnumName(const Json& json, const EnumTable& table, bool isFlagSet) const;

 private:
  [[noreturn]] void Expected(std::string_view what, const Json& found) const;
};

// Specialise this to map a type that cannot be given members of its own.
template <class T>
struct JsonCodec {
  static void Read(const Json& json, T& value, const JsonContext& context);
  static Json Write(const T& value, const JsonContext& context);
};

// A value of any mappable type, with the type erased so that the logic around it is compiled only once.
struct JsonRef {
  template <class T>
    requires(!std::same_as<std::remove_const_t<T>, JsonRef>)
  JsonRef(T& value) : value(std::addressof(value)), read(&Read<T>), write(&Write<T>) {}

  void* value;
  void (*read)(const Json&, void*, const JsonContext&);
  Json (*write)(const void*, const JsonContext&);

 private:
  template <class T>
  static void Read(const Json& json, void* value, const JsonContext& context) {
    JsonCodec<T>::Read(json, *static_cast<T*>(value), context);
  }
  template <class T>
  static Json Write(const void* value, const JsonContext& context) {
    return JsonCodec<T>::Write(*static_cast<const T*>(value), context);
  }
};

class JsonMembers {
 public:
  void operator()(std::string_view name, JsonRef member, JsonFlags flags = JsonFlags::None);
  // A value that is written but never read, such as a computed one.
  template <class T>
  void WriteOnly(std::string_view name, const T& value, JsonFlags flags = JsonFlags::None) {
    if (!Reading()) Put(name, JsonCodec<T>::Write(value, Enter(name, flags)), flags);
  }
  // Keeps the members that the record does not list, and writes them after the others.
  void Rest(JsonObject& unknown) { rest_ = &unknown; }
  void Fields(std::string_view names, std::initializer_list<JsonRef> members);

  // A member has its new value as soon as it is listed, so a record can check or derive things at the end of its list.
  bool Reading() const { return source_ != nullptr; }
  [[noreturn]] void Fail(std::string_view reason) const { context_.Fail(reason); }

  using List = void (*)(void* record, JsonMembers&);
  static void ReadRecord(const Json& json, void* record, List list, const JsonContext& context);
  static Json WriteRecord(const void* record, List list, const JsonContext& context);

 private:
  JsonMembers(const JsonContext& context, const JsonObject* source) : context_(context), source_(source) {}
  JsonContext Enter(std::string_view name, JsonFlags flags) const;
  void Put(std::string_view name, Json value, JsonFlags flags);

  const JsonContext& context_;
  const JsonObject* source_;
  std::vector<std::string> listed_;
  JsonObject written_;
  JsonObject* rest_ = nullptr;
};

#define JSON_FIELDS(members, ...) (members).Fields(#__VA_ARGS__, {__VA_ARGS__})

// The fixed list of records that a `shared_ptr<Base>` may hold, and the member whose text chooses among them. The base
// has a virtual Members and a `static JsonKinds<Base> Kinds()`:
//
//   return JsonKinds<Goal>("$type").Add<ScoreGoal>("ScoreGoal").Add<GemGoal>("GemGoal");
//
// An unlisted tag is the wrong shape. A "$type" tag may be qualified, as in "Namespace.ScoreGoal, Module". Without a
// tag the record listed under "" is built.
struct JsonKindList {
  struct Kind {
    std::string_view tag;
    const std::type_info* type;
    std::shared_ptr<void> (*create)();
  };

  std::shared_ptr<void> Create(const Json& json, const JsonContext& context) const;
  Json Tagged(const std::type_info& type, const Json& record, const JsonContext& context) const;

  std::string_view tagName;
  std::vector<Kind> kinds;
};

template <class Base>
struct JsonKinds : JsonKindList {
  explicit JsonKinds(std::string_view tagName) : JsonKindList{tagName} {}
  template <std::derived_from<Base> T>
  JsonKinds& Add(std::string_view tag) {
    kinds.push_back(
        {tag, &typeid(T), []() -> std::shared_ptr<void> { return std::shared_ptr<Base>(std::make_shared<T>()); }});
    return *this;
  }
};

template <class T>
Json ToJson(const T& value, JsonFlags flags = JsonFlags::None) {
  return JsonCodec<T>::Write(value, {flags});
}
template <class T>
std::string ToJsonText(const T& value, JsonFlags flags = JsonFlags::None) {
  return ToJson(value, flags).Dump(HasFlag(flags, JsonFlags::Indented));
}

// Null is the wrong shape for a record here; ask for an optional or a pointer where it is allowed.
template <class T>
T FromJson(const Json& json, JsonFlags flags = JsonFlags::None) {
  T value = T();
  JsonCodec<T>::Read(json, value, {flags});
  return value;
}
template <class T>
T ParseJson(std::string_view text, JsonFlags flags = JsonFlags::None) {
  return FromJson<T>(*JsonParsedAhead::TreeOf(text), flags);
}

// Reads the members that are present over an existing value. A copyable one is left untouched by a failure.
template <class T>
void OverwriteFromJson(const Json& json, T& target, JsonFlags flags = JsonFlags::None) {
  if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
    T copy = target;
    JsonCodec<T>::Read(json, copy, {flags});
    target = std::move(copy);
  } else {
    JsonCodec<T>::Read(json, target, {flags});
  }
}

void LogBadJson(std::string_view source, const JsonError& error);

// Logs the source and the reason of a failure, and gives the fallback. An empty text gives it silently.
template <class T>
T ParseJsonOr(std::string_view text, std::string_view source, T fallback = T(), JsonFlags flags = JsonFlags::None) {
  try {
    if (!text.empty()) return ParseJson<T>(text, flags);
  } catch (const JsonError& error) {
    LogBadJson(source, error);
  }
  return fallback;
}

template <class T>
T Json::As() const {
  return FromJson<T>(*this);
}
template <class T>
T Json::Or(T fallback) const {
  try {
    if (!IsNull()) return As<T>();
  } catch (const JsonShapeError&) {
  }
  return fallback;
}

}  // namespace Engine

#include "engine/json/codecs.h"
