// How each kind of C++ type is read and written. The second half of mapping.h; include that.
#pragma once

#include "engine/json/mapping.h"

namespace Engine {

// A declaration is enough, since the codec below takes curves only by reference; the code that
// defines its two functions includes the full type.
struct Curve;

// An explicit specialisation, so these types skip the chain of tests in the general Read and Write
// below. It has to be declared before the codec of that type is first used. The two functions are
// then ordinary ones, not templates, and are defined once in a .cpp file.
#define DECLARE_JSON_CODEC(Type)                              \
  template <>                                                 \
  struct JsonCodec<Type> {                                    \
    static void Read(const Json&, Type&, const JsonContext&); \
    static Json Write(const Type&, const JsonContext&);       \
  }

DECLARE_JSON_CODEC(Vec2);  // {"x", "y"}
DECLARE_JSON_CODEC(Vec2i);
DECLARE_JSON_CODEC(Vec3);
DECLARE_JSON_CODEC(Vec4);
DECLARE_JSON_CODEC(Color);     // {"r", "g", "b", "a"}; an HTML colour is read too.
DECLARE_JSON_CODEC(DateTime);  // ISO 8601, without trailing zeros in the fraction.
DECLARE_JSON_CODEC(TimeSpan);  // [-][d.]hh:mm:ss[.fffffff]
// {"keys": [...]}, or {"m_Curve": [...]} in the plain-field form. Reading takes both.
DECLARE_JSON_CODEC(Curve);

namespace JsonDetail {

// Looks only for a const ToJson, but Read also calls a static FromJson, so a type that is to be
// read needs both.
template <class T>
concept SelfMapped = requires(const T& value) { value.ToJson(); };
// Members is called on a record that can be changed, because the same listing serves reading and
// writing.
template <class T>
concept Record = requires(T& value, JsonMembers& members) { value.Members(members); };
// Kinds() must return, by value, a type derived from the JsonKinds of exactly this T. A class that
// merely inherits Kinds() from its base gets the list of the base, so it does not match, and a
// shared_ptr to it is created without looking at a tag.
template <class T>
concept Tagged = requires { T::Kinds().tagName; } && std::derived_from<decltype(T::Kinds()), JsonKinds<T>>;
template <class T>
concept Map = requires { typename T::mapped_type; };
// std::pair has a tuple_size too, but its own specialisation below is chosen first.
template <class T>
concept FixedArray = requires { std::tuple_size<T>::value; };

// Hides the record's type behind a void*, so that ReadRecord and WriteRecord need not be
// templates. The pointer must have been made from a T*, as the cast back adjusts nothing.
template <class T>
void ListMembers(void* record, JsonMembers& members) {
  static_cast<T*>(record)->Members(members);
}

template <class T>
Json WriteNullable(const T* value, const JsonContext& context) {
  if (value) return JsonCodec<T>::Write(*value, context);
  if constexpr (std::is_default_constructible_v<T>) {
    // The plain-field form shows a missing record with its default members. A type without a
    // default constructor is still written as null.
    if (context.Has(JsonFlags::Fields)) return JsonCodec<T>::Write(T(), context);
  }
  return nullptr;
}

}  // namespace JsonDetail

// The first branch that fits wins, so their order matters. A bool is also an unsigned integral
// type and would otherwise be read as a number up to 1, and std::string has begin() and would be
// taken for a list of characters.
template <class T>
void JsonCodec<T>::Read(const Json& json, T& value, const JsonContext& context) {
  if constexpr (std::same_as<T, Json>) {
    value = json;
  } else if constexpr (std::same_as<T, bool>) {
    value = context.ReadBool(json);
  } else if constexpr (std::unsigned_integral<T>) {
    // The limit comes from T, so the cast cuts nothing off: 300 for a std::uint8_t fails instead
    // of becoming 44.
    value = static_cast<T>(context.ReadUnsigned(json, std::numeric_limits<T>::max()));
  } else if constexpr (std::integral<T>) {
    value = static_cast<T>(context.ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::same_as<T, float>) {
    value = context.ReadFloat(json);
  } else if constexpr (std::same_as<T, double>) {
    value = context.ReadDouble(json);
  } else if constexpr (std::same_as<T, std::string>) {
    value = context.ReadString(json);
  } else if constexpr (Enum<T>) {
    std::optional<std::int64_t> named;
    if constexpr (NamedEnum<T>) named = context.ReadEnumName(json, EnumTableOf(value), FlagEnum<T>);
    std::underlying_type_t<T> number{};
    // A name and a number both pass through the codec of the underlying type, which checks the
    // range. Whether an enumerator has that number is not checked.
    JsonCodec<decltype(number)>::Read(named ? Json(*named) : json, number, context);
    value = static_cast<T>(number);
  } else if constexpr (JsonDetail::SelfMapped<T>) {
    value = T::FromJson(json);
  } else if constexpr (JsonDetail::Record<T>) {
    JsonMembers::ReadRecord(json, &value, &JsonDetail::ListMembers<T>, context);
  } else if constexpr (JsonDetail::Map<T>) {
    // Old entries go, unlike the members of a record, which stay when the JSON leaves them out.
    // Null gives an empty map.
    value.clear();
    for (const auto& [name, entry] : context.ReadObject(json)) {
      const JsonContext inner = context.Member(name);
      typename T::key_type key{};
      // Keys are converted like values. Two names may give one key, as "3" and "03" do for an
      // unsigned key; the later is then read into the entry that the earlier one filled.
      JsonCodec<decltype(key)>::Read(name, key, inner);
      JsonCodec<typename T::mapped_type>::Read(entry, value[key], inner);
    }
  } else if constexpr (JsonDetail::FixedArray<T>) {
    const JsonArray& items = context.ReadArray(json);
    // Null counts as no items, so it fails here unless the array has length 0.
    if (items.size() != value.size()) context.Fail("expected " + std::to_string(value.size()) + " items");
    for (std::size_t i = 0; i < items.size(); ++i) {
      JsonCodec<typename T::value_type>::Read(items[i], value[i], context.Item(i));
    }
  } else {
    static_assert(requires { value.begin(); }, "This type needs a `void Members(JsonMembers&)`");
    value.clear();
    std::size_t index = 0;
    for (const Json& entry : context.ReadArray(json)) {
      // A separate item, moved in once it is complete, suits sets, whose elements cannot be
      // changed in place, and std::vector<bool>, which has no bool& to give.
      auto item = typename T::value_type();
      JsonCodec<decltype(item)>::Read(entry, item, context.Item(index++));
      if constexpr (requires { typename T::key_type; }) {
        value.insert(std::move(item));
      } else {
        value.push_back(std::move(item));
      }
    }
  }
}

template <class T>
Json JsonCodec<T>::Write(const T& value, const JsonContext& context) {
  if constexpr (std::same_as<T, Json> || std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string_view>) {
    return value;
  } else if constexpr (Enum<T>) {
    if constexpr (NamedEnum<T>) {
      if (context.Has(JsonFlags::EnumNames)) return EnumName(value);
    }
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (JsonDetail::SelfMapped<T>) {
    return value.ToJson();
  } else if constexpr (JsonDetail::Record<T>) {
    return JsonMembers::WriteRecord(&value, &JsonDetail::ListMembers<T>, context);
  } else if constexpr (JsonDetail::Map<T>) {
    Json object = JsonObject();
    for (const auto& [key, entry] : value) {
      // The key gets a context with nothing but EnumNames, so an enum key is a name even where
      // enum values are written as numbers. ToString then gives a text without quotes, and 3 as
      // "3", which Read converts back.
      object.Set(JsonCodec<typename T::key_type>::Write(key, {JsonFlags::EnumNames}).ToString(),
                 JsonCodec<typename T::mapped_type>::Write(entry, context));
    }
    return object;
  } else {
    static_assert(requires { value.begin(); }, "This type needs a `void Members(JsonMembers&)`");
    Json array = JsonArray();
    for (const auto& item : value) array.Add(JsonCodec<typename T::value_type>::Write(item, context));
    return array;
  }
}

template <class T>
struct JsonCodec<const T> : JsonCodec<T> {};

template <class T>
struct JsonCodec<std::optional<T>> {
  static void Read(const Json& json, std::optional<T>& value, const JsonContext& context) {
    if (json.IsNull()) return value.reset();
    // A value that is already there is read over, not replaced: {"y": 5} read into a record with x
    // 1 and y 2 leaves x at 1.
    if (!value) value = T();
    JsonCodec<T>::Read(json, *value, context);
  }
  static Json Write(const std::optional<T>& value, const JsonContext& context) {
    return JsonDetail::WriteNullable(value ? &*value : nullptr, context);
  }
};

template <class T>
struct JsonCodec<std::unique_ptr<T>> {
  static void Read(const Json& json, std::unique_ptr<T>& value, const JsonContext& context) {
    if (json.IsNull()) return value.reset();
    // The object is kept and read in place, so other pointers to it stay valid; only null frees
    // it.
    if (!value) value = std::make_unique<T>();
    JsonCodec<T>::Read(json, *value, context);
  }
  static Json Write(const std::unique_ptr<T>& value, const JsonContext& context) {
    return JsonDetail::WriteNullable(value.get(), context);
  }
};

// Reading makes a new record, so whoever shares the old one keeps it unchanged.
template <class T>
struct JsonCodec<std::shared_ptr<T>> {
  using Plain = std::remove_const_t<T>;

  static void Read(const Json& json, std::shared_ptr<T>& value, const JsonContext& context) {
    if (json.IsNull()) return value.reset();
    std::shared_ptr<Plain> fresh;
    if constexpr (JsonDetail::Tagged<Plain>) {
      // The tag picks the class, and the new record starts from what Create makes, not from the
      // old record, which may be of another kind. The cast from void relies on Create having
      // stored a pointer to Plain.
      fresh = std::static_pointer_cast<Plain>(Plain::Kinds().Create(json, context));
    } else {
      fresh.reset(new Plain());
      if constexpr (std::is_copy_assignable_v<Plain>) {
        // Starts from a copy, so that members missing from the JSON keep their old values.
        if (value) *fresh = *value;
      }
    }
    // This is the codec of the base, so a derived record's own members are reached only through a
    // virtual Members. If it throws, `value` still holds the old record.
    JsonCodec<Plain>::Read(json, *fresh, context);
    value = std::move(fresh);
  }
  static Json Write(const std::shared_ptr<T>& value, const JsonContext& context) {
    Json json = JsonDetail::WriteNullable<Plain>(value.get(), context);
    if constexpr (JsonDetail::Tagged<Plain>) {
      // For a polymorphic T, typeid of the dereferenced record gives its actual class, by which
      // the tag is found. A null pointer gets no tag.
      if (const T* record = value.get()) return Plain::Kinds().Tagged(typeid(*record), json, context);
    }
    return json;
  }
};

// Written as an object, {"Item1": 1, "Item2": "a"}, not as an array of two. List does the job of
// the Members that std::pair lacks.
template <class A, class B>
struct JsonCodec<std::pair<A, B>> {
  static void List(void* record, JsonMembers& m) {
    m("Item1", static_cast<std::pair<A, B>*>(record)->first);
    m("Item2", static_cast<std::pair<A, B>*>(record)->second);
  }
  static void Read(const Json& json, std::pair<A, B>& value, const JsonContext& context) {
    JsonMembers::ReadRecord(json, &value, &List, context);
  }
  static Json Write(const std::pair<A, B>& value, const JsonContext& context) {
    return JsonMembers::WriteRecord(&value, &List, context);
  }
};

}  // namespace Engine
