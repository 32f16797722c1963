// A JSON value. Objects keep the order of their members, 64-bit integers are exact, and a value knows whether it was
// a whole number. Records and containers are converted to and from it by engine/json/mapping.h.
//
//   Json body = JsonObject{{"id", 7}, {"tags", JsonArray{"a", "b"}}};
//   int id = Json::Parse(text)["user"]["id"].As<int>();
#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/std.h"

namespace Engine {

struct JsonError : std::runtime_error {
  using runtime_error::runtime_error;
};
// The text is not JSON.
struct JsonSyntaxError : JsonError {
  using JsonError::JsonError;
};
// It is JSON, but not of the shape that was asked for. The message says where.
struct JsonShapeError : JsonError {
  using JsonError::JsonError;
};

// Whether the text is well-formed UTF-8, which a JSON string keeps as it is; other bytes are written as U+FFFD.
bool IsUtf8(std::string_view text);

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = OrderedMap<std::string, Json>;

class Json {
 public:
  enum class Type { Null, Bool, Integer, Float, String, Array, Object };
  static constexpr int kMaxDepth = 64;

  Json();
  Json(std::nullptr_t) : Json() {}
  template <std::integral T>
  Json(T value)
      : type_(std::same_as<T, bool> ? Type::Bool : Type::Integer), integer_(static_cast<std::int64_t>(value)) {
    aboveInt64_ = std::is_unsigned_v<T> && integer_ < 0;
  }
  // Keeps the float's shortest decimal, so that 0.1f is written as 0.1.
  Json(float value);
  Json(double value);
  Json(const char* text);
  Json(std::string_view text);
  Json(std::string text);
  Json(JsonArray items);
  Json(JsonObject members);
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(Json other) noexcept;
  ~Json();

  // Allows comments and a byte-order mark. Throws JsonSyntaxError, also for an empty text, one nested too deeply, and
  // one whose value would take more than about ten times its size in memory.
  static Json Parse(std::string_view text);
  static std::optional<Json> TryParse(std::string_view text);
  // Always valid JSON: NaN and the infinities become texts, and bytes that are not UTF-8 become U+FFFD.
  std::string Dump(bool indented = false) const;
  // A text without its quotes; anything else as compact JSON.
  std::string ToString() const;

  Type GetType() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsInteger() const { return type_ == Type::Integer; }
  bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Float; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }

  // Converts to any type that mapping.h knows, or throws JsonShapeError. Scalars are lenient: numbers, bools and texts
  // that spell them convert to each other, and fractions round half to even.
  template <class T>
  T As() const;
  // The fallback stands in for null and for whatever does not convert.
  template <class T>
  T Or(T fallback) const;

  // Reading never fails: what is not an array has no items, what is not an object has no members, and a member or
  // item that is missing is null. Names match exactly.
  const JsonArray& Items() const;
  const JsonObject& Entries() const;
  std::size_t Size() const;
  const Json* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  const Json& operator[](std::string_view name) const;
  const Json& operator[](std::size_t index) const;

  // Editing turns null into an object or an array, and throws JsonShapeError for any other kind.
  JsonArray& EditItems();
  JsonObject& EditEntries();
  // The member, added as null if it is missing.
  Json& Edit(std::string_view name);
  void Set(std::string_view name, Json value);
  void Add(Json item);
  bool Remove(std::string_view name);
  // RFC 7396: objects merge, null removes a member, all else replaces.
  void MergePatch(const Json& patch);

  // Member order does not count, and 1 equals 1.0.
  bool operator==(const Json& other) const;

 private:
  friend struct JsonContext;
  friend class JsonWriter;

  static constexpr std::uint8_t kOnHeap = 0xFF;

  double Number() const;
  // Empty for what is not a text.
  std::string_view Text() const;
  void TakeFrom(Json& other) noexcept;
  void Release() noexcept;

  // Sixteen bytes, so that a parsed array of numbers takes about eight times the size of its text: a number, a text of
  // up to eight bytes and an empty container are held in place, and only what is larger has a block of its own.
  Type type_ = Type::Null;
  bool aboveInt64_ = false;       // `integer_` holds the bits of an unsigned number.
  std::uint8_t shortLength_ = 0;  // Of a text in `short_`, or kOnHeap for one in `text_`.
  union {
    std::int64_t integer_ = 0;
    double float_;
    char short_[8];
    std::string* text_;
    JsonArray* items_;  // Null while empty, as is `entries_`.
    JsonObject* entries_;
  };
};

}  // namespace Engine
