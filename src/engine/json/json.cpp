/*
 * Implements the JSON value, its output as text and a check for UTF-8. A value owns at most one
 * heap block through a raw pointer in a union; the type and the short length say which union
 * member is live, and copying, moving and releasing depend on them. Lookups return shared empty
 * values for what is missing, while the editing methods create containers on demand. An empty
 * array or object may hold a null pointer, so code that uses the pointers directly must check them
 * first. JsonWriter walks a value recursively and collects the text.
 */
#include "engine/json/json.h"

#include <charconv>
#include <cstring>

namespace Engine {
namespace {

// One shared null, so that operator[] can return a reference for a missing member and lookups can
// be chained.
const Json& Null() {
  static const Json null;
  return null;
}

// The length of the well-formed UTF-8 sequence of several bytes that the text starts with, or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The leading one bits of the first byte give the length: 0xE2 is 11100010, so 3. ASCII gives 0
  // and a continuation byte gives 1, and both are refused. The text must not be empty.
  const std::size_t length = std::countl_one(byte(0));
  if (length < 2 || length > 4 || length > text.size()) return 0;
  // Keeps the payload bits of the first byte, then adds six from each further one. For E2 82 AC
  // the code goes from 0x2 to 0x82 to 0x20AC.
  char32_t code = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // The smallest code that needs each length. C0 80 decodes to 0, which is below 0x80, so this
  // overlong form is refused.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < kSmallest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = static_cast<unsigned char>(text[0]) < 0x80 ? 1 : SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

class JsonWriter {
 public:
  explicit JsonWriter(bool indented) : indented_(indented) {}

  void Write(const Json& json) {
    switch (json.type_) {
      case Json::Type::Null: text += "null"; break;
      case Json::Type::Bool: text += json.integer_ ? "true" : "false"; break;
      case Json::Type::Integer:
        text += json.aboveInt64_ ? std::to_string(std::uint64_t(json.integer_)) : std::to_string(json.integer_);
        break;
      case Json::Type::Float: WriteFloat(json.float_); break;
      case Json::Type::String: WriteString(json.Text()); break;
      case Json::Type::Array: WriteList('[', json.Items(), ']'); break;
      case Json::Type::Object: WriteList('{', json.Entries(), '}'); break;
    }
  }

  std::string text;

 private:
  void Write(const JsonObject::value_type& member) {
    WriteString(member.first);
    text += indented_ ? ": " : ":";
    Write(member.second);
  }

  void WriteList(char open, const auto& list, char close) {
    text += open;
    ++depth_;
    for (const auto& entry : list) {
      // Compares addresses to find the first entry, which needs a list that yields references to
      // its stored elements.
      if (&entry != &*list.begin()) text += ',';
      BreakLine();
      Write(entry);
    }
    --depth_;
    // The depth is already lowered, so the closing bracket lines up with the line that opened the
    // list. An empty list stays on one line.
    if (!list.empty()) BreakLine();
    text += close;
  }

  void BreakLine() {
    if (indented_) text.append("\n").append(2 * depth_, ' ');
  }

  // A whole number keeps a ".0", so that it is read back as a float.
  void WriteFloat(double value) {
    if (std::isnan(value)) return WriteString("NaN");
    if (std::isinf(value)) return WriteString(value > 0 ? "Infinity" : "-Infinity");
    // The limits keep fixed notation short enough for the buffer; 1e300 would take 301 digits.
    // Zero is named apart because it lies below the lower limit.
    const bool plain = value == 0 || (std::abs(value) >= 1e-4 && std::abs(value) < 1e15);
    char buffer[48];
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    const std::string_view digits(buffer, std::to_chars(buffer, std::end(buffer), value, format).ptr);
    text += digits;
    if (digits.find_first_of(".e") == digits.npos) text += ".0";
  }

  void WriteString(std::string_view rest) {
    constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t", kLetters = "\"\\bfnrt";
    text += '"';
    while (!rest.empty()) {
      // Long texts are mostly plain characters, which are copied in runs.
      const auto special = [](unsigned char c) { return c < 0x20 || c >= 0x80 || c == '"' || c == '\\'; };
      const std::size_t plain = std::ranges::find_if(rest, special) - rest.begin();
      text += rest.substr(0, plain);
      rest.remove_prefix(plain);
      if (rest.empty()) break;
      const auto byte = static_cast<unsigned char>(rest[0]);
      std::size_t length = 1;
      // The two lists run in step: a newline is at index 4 of kEscaped, where kLetters has 'n'.
      if (const auto escape = kEscaped.find(rest[0]); escape != kEscaped.npos) {
        text += {'\\', kLetters[escape]};
      } else if (byte < 0x20) {
        text += fmt::format("\\u{:04x}", byte);
      } else if (byte < 0x80) {
        text += rest[0];
      } else {
        // A malformed sequence costs one byte: it becomes U+FFFD, and the next byte is examined
        // afresh.
        length = SequenceLength(rest);
        text += length > 0 ? rest.substr(0, length) : "\uFFFD";
      }
      // A length of 0 must still advance by one byte, or the loop would never end.
      rest.remove_prefix(std::max<std::size_t>(length, 1));
    }
    text += '"';
  }

  bool indented_;
  int depth_ = 0;
};

static_assert(sizeof(Json) == 16);

Json::Json() = default;
Json::Json(double value) : type_(Type::Float), float_(value) {}
Json::Json(const char* text) : Json(std::string_view(text)) {}
Json::Json(std::string_view text) : Json(std::string(text)) {}
Json::Json(std::string text) : type_(Type::String) {
  // Eight bytes still fit in place: "deadline" does, "deadlines" gets a block.
  if (text.size() > sizeof short_) {
    shortLength_ = kOnHeap;
    text_ = new std::string(std::move(text));
  } else {
    shortLength_ = static_cast<std::uint8_t>(text.size());
    std::ranges::copy(text, short_);
  }
}
Json::Json(JsonArray items) : type_(Type::Array) { items_ = items.empty() ? nullptr : new JsonArray(std::move(items)); }
Json::Json(JsonObject members) : type_(Type::Object) {
  entries_ = members.empty() ? nullptr : new JsonObject(std::move(members));
}

Json::Json(const Json& other) : type_(other.type_), aboveInt64_(other.aboveInt64_), shortLength_(other.shortLength_) {
  // Copies the eight bytes whatever they hold, which is enough for numbers and short texts. A
  // pointer is only borrowed until the lines below replace it with a block of its own. If `new`
  // throws, the destructor does not run, so the other value's block is not deleted.
  std::memcpy(short_, other.short_, sizeof short_);
  if (IsString() && shortLength_ == kOnHeap) text_ = new std::string(*other.text_);
  if (IsArray() && items_) items_ = new JsonArray(*other.items_);
  if (IsObject() && entries_) entries_ = new JsonObject(*other.entries_);
}

Json::Json(Json&& other) noexcept { TakeFrom(other); }
Json::~Json() { Release(); }

// Leaves the other value null, so that its destructor deletes nothing. What this value held is not
// released here; assignment does that first.
void Json::TakeFrom(Json& other) noexcept {
  type_ = std::exchange(other.type_, Type::Null);
  aboveInt64_ = other.aboveInt64_;
  shortLength_ = other.shortLength_;
  std::memcpy(short_, other.short_, sizeof short_);
}

void Json::Release() noexcept {
  if (IsString() && shortLength_ == kOnHeap) delete text_;
  if (IsArray()) delete items_;
  if (IsObject()) delete entries_;
  type_ = Type::Null;
}

Json::Json(float value) : Json(static_cast<double>(value)) {
  char buffer[32];
  double shortest = 0;
  // The double nearest to 0.1f is written as 0.10000000149011612. Going through the float's own
  // shortest digits, "0.1", gives the double 0.1 instead.
  std::from_chars(buffer, std::to_chars(buffer, std::end(buffer), value).ptr, shortest);
  // NaN equals nothing, so it keeps the value set above.
  if (static_cast<float>(shortest) == value) float_ = shortest;
}

// Takes a copy, since the new value may be a part of the old one.
Json& Json::operator=(Json other) noexcept {
  Release();
  TakeFrom(other);
  return *this;
}

std::string Json::Dump(bool indented) const {
  JsonWriter writer(indented);
  writer.Write(*this);
  // The move is spelled out because returning a member of a local object would copy it.
  return std::move(writer.text);
}

std::string Json::ToString() const { return IsString() ? std::string(Text()) : Dump(); }

std::string_view Json::Text() const {
  if (!IsString()) return {};
  return shortLength_ == kOnHeap ? std::string_view(*text_) : std::string_view(short_, shortLength_);
}

const JsonArray& Json::Items() const {
  static const JsonArray none;
  return IsArray() && items_ ? *items_ : none;
}

const JsonObject& Json::Entries() const {
  static const JsonObject none;
  return IsObject() && entries_ ? *entries_ : none;
}

std::size_t Json::Size() const { return IsArray() ? Items().size() : Entries().size(); }

const Json* Json::Find(std::string_view name) const { return Entries().Find(name); }

const Json& Json::operator[](std::string_view name) const {
  const Json* found = Find(name);
  return found ? *found : Null();
}

const Json& Json::operator[](std::size_t index) const {
  const JsonArray& items = Items();
  return index < items.size() ? items[index] : Null();
}

JsonArray& Json::EditItems() {
  if (IsNull()) *this = Json(JsonArray());
  if (!IsArray()) throw JsonShapeError("Only an array has items");
  // An empty array has no block yet, but the caller needs a real one to add to.
  if (!items_) items_ = new JsonArray();
  return *items_;
}

JsonObject& Json::EditEntries() {
  if (IsNull()) *this = Json(JsonObject());
  if (!IsObject()) throw JsonShapeError("Only an object has members");
  if (!entries_) entries_ = new JsonObject();
  return *entries_;
}

Json& Json::Edit(std::string_view name) { return EditEntries()[std::string(name)]; }

void Json::Set(std::string_view name, Json value) { Edit(name) = std::move(value); }

void Json::Add(Json item) { EditItems().push_back(std::move(item)); }

bool Json::Remove(std::string_view name) { return IsObject() && entries_ && entries_->erase(name); }

// The patch must not be a part of this value, since it is walked by reference while this value
// changes.
void Json::MergePatch(const Json& patch) {
  if (!patch.IsObject()) {
    *this = patch;
    return;
  }
  if (!IsObject()) *this = JsonObject();
  for (const auto& [name, value] : patch.Entries()) {
    if (value.IsNull()) {
      Remove(name);
    } else {
      // A missing member starts as null and is patched like the others, so nulls inside the patch
      // do not get stored: {} patched with {"a": {"b": null}} gives {"a": {}}.
      Edit(name).MergePatch(value);
    }
  }
}

// Serves bools too, whose 0 or 1 is in `integer_`. Callers check the type first, as other kinds
// keep something else in the union. Integers beyond 2^53 may be rounded.
double Json::Number() const {
  if (type_ == Type::Float) return float_;
  return aboveInt64_ ? static_cast<double>(std::uint64_t(integer_)) : static_cast<double>(integer_);
}

bool Json::operator==(const Json& other) const {
  if (type_ != other.type_) return IsNumber() && other.IsNumber() && Number() == other.Number();
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool:
    // The flag tells -1 from 18446744073709551615, which have the same bits.
    case Type::Integer: return integer_ == other.integer_ && aboveInt64_ == other.aboveInt64_;
    case Type::Float: return float_ == other.float_;
    case Type::String: return Text() == other.Text();
    case Type::Array: return Items() == other.Items();
    case Type::Object: break;
  }
  // With equal sizes and names that do not repeat, looking up one side's members in the other is
  // enough.
  if (Size() != other.Size()) return false;
  for (const auto& [name, value] : Entries()) {
    const Json* counterpart = other.Find(name);
    if (!counterpart || *counterpart != value) return false;
  }
  return true;
}

}  // namespace Engine
