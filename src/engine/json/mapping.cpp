/*
 * Does the part of the mapping that needs no templates: lenient reading of scalars, walking the
 * members of a record, and choosing a record's class by its tag. ReadRecord and WriteRecord create
 * a JsonMembers and run a listing function on it; for each member listed, its call operator either
 * reads from the source object or adds to the written one. Contexts form a chain through their
 * parent pointers, from which errors build a path and writing counts its depth. A parent must
 * therefore outlive the contexts below it.
 */
#include "engine/json/mapping.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace Engine {
namespace {

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  std::uint64_t number = 0;
  // The whole text must be digits: "", "-1" and "12a" give nothing, and a number beyond 64 bits is
  // an error, not a wrapped value.
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

std::string PathOf(const JsonContext& context) {
  if (!context.parent) return "$";
  const std::string above = PathOf(*context.parent);
  // A null data pointer marks an array item, so a member whose name is empty still counts as a
  // member. A full path looks like $.users[2].id.
  return context.name.data() ? fmt::format("{}.{}", above, context.name) : fmt::format("{}[{}]", above, context.index);
}

// An exact match wins wherever it stands. Failing that, the first name that differs only in case
// is taken.
const Json* FindMember(const JsonObject& object, std::string_view name) {
  if (const Json* exact = object.Find(name)) return exact;
  for (const auto& [key, value] : object) {
    if (EqualsIgnoreCase(key, name)) return &value;
  }
  return nullptr;
}

// "Namespace.Record, Module" gives "Record".
std::string_view Unqualified(std::string_view type) {
  type = type.substr(0, type.find(','));
  // Without a dot, rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
  return type.substr(type.rfind('.') + 1);
}

}  // namespace

// Always throws, which is why readers can end in Expected or Fail without returning a value.
void JsonContext::Fail(std::string_view reason) const {
  throw JsonShapeError(fmt::format("{}: {}", PathOf(*this), reason));
}

// Names only the kind of what was found: the value may be a secret.
void JsonContext::Expected(std::string_view what, const Json& found) const {
  // Indexed by Json::Type, so the order must match that enum.
  constexpr const char* kKinds[] = {"null", "a bool", "an integer", "a float", "a text", "an array", "an object"};
  Fail(fmt::format("expected {}, found {}", what, kKinds[static_cast<int>(found.type_)]));
}

bool JsonContext::ReadBool(const Json& json) const {
  if (json.IsBool() || json.IsNumber()) return json.Number() != 0;
  if (const auto value = ParseBool(json.Text())) return *value;
  Expected("a bool", json);
}

std::int64_t JsonContext::ReadInteger(const Json& json, std::int64_t min, std::int64_t max) const {
  std::optional<std::int64_t> value;
  if (json.IsString()) {
    value = ParseInt64(json.Text());
  } else if (json.type_ == Json::Type::Float) {
    // Below 2^63 the result fits, and NaN fails the comparison as well. In the default rounding
    // mode 2.5 gives 2 and 3.5 gives 4.
    if (std::abs(json.float_) < 0x1p63) value = std::llrint(json.float_);
  } else if ((json.IsInteger() && !json.aboveInt64_) || json.IsBool()) {
    // Numbers above the signed range are left out, since their bits would read as negative.
    value = json.integer_;
  }
  if (!value || *value < min || *value > max) Expected(fmt::format("an integer from {} to {}", min, max), json);
  return *value;
}

std::uint64_t JsonContext::ReadUnsigned(const Json& json, std::uint64_t max) const {
  // Handles what a signed integer cannot hold, such as 18446744073709551615 as a number or a text.
  const auto exact = json.aboveInt64_ ? std::uint64_t(json.integer_) : ParseUnsigned(json.Text());
  if (exact && *exact <= max) return *exact;
  // Floats, bools and the rest go this way, and the lower limit of 0 turns negatives away. Without
  // the std::min, a limit of UINT64_MAX would become -1 and nothing would pass.
  return ReadInteger(json, 0, std::min<std::uint64_t>(max, INT64_MAX));
}

double JsonContext::ReadDouble(const Json& json) const {
  if (json.IsBool() || json.IsNumber()) return json.Number();
  if (const auto number = ParseDouble(json.Text())) return *number;
  Expected("a number", json);
}

float JsonContext::ReadFloat(const Json& json) const { return static_cast<float>(ReadDouble(json)); }

std::string JsonContext::ReadString(const Json& json) const {
  if (json.IsArray() || json.IsObject()) Expected("a text", json);
  // A number or bool gives its JSON text, so 7 becomes "7".
  return json.IsNull() ? "" : json.ToString();
}

// Null counts as empty. The reference may point into the JSON value, so it must not outlive it.
const JsonArray& JsonContext::ReadArray(const Json& json) const {
  if (!json.IsArray() && !json.IsNull()) Expected("an array", json);
  return json.Items();
}

const JsonObject& JsonContext::ReadObject(const Json& json) const {
  if (!json.IsObject() && !json.IsNull()) Expected("an object", json);
  return json.Entries();
}

std::optional<std::int64_t> JsonContext::ReadEnumName(const Json& json, const EnumTable& table, bool isFlagSet) const {
  // No result tells the caller to read the value as a number; a text that names nothing fails
  // instead.
  if (!json.IsString()) return std::nullopt;
  if (const auto exact = table.Parse(json.Text(), false, isFlagSet)) return exact;
  if (const auto loose = table.Parse(json.Text(), true, isFlagSet)) return loose;
  Fail(fmt::format("\"{:.40}\" is no {}", json.Text(), table.typeName));
}

void JsonMembers::operator()(std::string_view name, JsonRef member, JsonFlags flags) {
  const JsonContext inner = Enter(name, flags);
  if (!Reading()) {
    if (!HasFlag(flags, JsonFlags::ReadOnly)) Put(name, member.write(member.value, inner), flags);
    return;
  }
  if (listed_.empty()) listed_.reserve(8);  // Most records list a few members: one block, not one per doubling.
  // Noted even when the JSON lacks the member, because ReadRecord compares against this list to
  // find what is left over.
  listed_.emplace_back(name);
  const Json* found = FindMember(*source_, name);
  if (HasFlag(flags, JsonFlags::Required) && (!found || found->IsNull())) inner.Fail("a value is required");
  // A missing member keeps its value. So does a null one in the plain-field form; elsewhere the
  // codec receives the null and may, for example, reset an optional.
  if (found && !(found->IsNull() && inner.Has(JsonFlags::Fields))) member.read(*found, member.value, inner);
}

// The names come as one text, such as "r, g, b, a", and are cut off one by one in step with the
// members, so there must be a name for each.
void JsonMembers::Fields(std::string_view names, std::initializer_list<JsonRef> members) {
  for (const JsonRef& member : members) {
    names.remove_prefix(names.find_first_not_of(", "));
    const std::string_view name = names.substr(0, names.find_first_of(", "));
    names.remove_prefix(name.size());
    (*this)(name, member);
  }
}

JsonContext JsonMembers::Enter(std::string_view name, JsonFlags flags) const {
  JsonContext inner = context_.Member(name);
  // Of the member's own flags only these two reach what lies below it. The others concern this
  // member alone.
  inner.flags |= flags & (JsonFlags::EnumNames | JsonFlags::Fields);
  return inner;
}

void JsonMembers::Put(std::string_view name, Json value, JsonFlags flags) {
  flags |= context_.flags;
  if (HasFlag(flags, JsonFlags::OmitNull) && value.IsNull()) return;
  // 0.0 is dropped too, as it equals 0. Empty arrays and objects are kept.
  if (HasFlag(flags, JsonFlags::OmitDefault) && (value.IsNull() || value == false || value == 0 || value == "")) return;
  written_.insert_or_assign(std::string(name), std::move(value));
}

void JsonMembers::ReadRecord(const Json& json, void* record, List list, const JsonContext& context) {
  if (json.IsNull()) {
    // Null is an error only at the root; further down it leaves the record as it was.
    if (!context.parent) context.Fail("expected an object, found null");
    return;
  }
  JsonMembers members(context, &context.ReadObject(json));
  list(record, members);
  if (!members.rest_) return;
  for (const auto& [name, value] : json.Entries()) {
    const auto matches = [&](const std::string& listed) { return EqualsIgnoreCase(listed, name); };
    // Ignores case like FindMember, so a member that was read under another spelling is not also
    // kept as left over.
    if (std::ranges::none_of(members.listed_, matches)) members.rest_->insert_or_assign(name, value);
  }
}

Json JsonMembers::WriteRecord(const void* record, List list, const JsonContext& context) {
  // A record that points to itself would never end.
  int depth = 0;
  for (const JsonContext* above = context.parent; above; above = above->parent) ++depth;
  if (depth >= Json::kMaxDepth) context.Fail("nested too deeply");

  JsonMembers members(context, nullptr);
  // The const is cast away because reading shares this listing type. A listing must not change the
  // record while it is written.
  list(const_cast<void*>(record), members);
  if (members.rest_) {
    // Listed members win over kept ones of the same name.
    for (const auto& [name, value] : *members.rest_) members.written_.try_emplace(name, value);
  }
  return std::move(members.written_);
}

std::shared_ptr<void> JsonKindList::Create(const Json& json, const JsonContext& context) const {
  const Json* found = FindMember(context.ReadObject(json), tagName);
  const std::string tag = found ? context.Member(tagName).ReadString(*found) : "";
  for (const Kind& kind : kinds) {
    // The first kind that fits is created, and nothing outside the list can be. A missing tag
    // counts as empty and fits a kind with an empty tag. Under "$type" the short name is enough:
    // "Old.Circle, A" finds "New.Circle, B".
    if (kind.tag == tag || (tagName == "$type" && Unqualified(kind.tag) == Unqualified(tag))) return kind.create();
  }
  context.Member(tagName).Fail(fmt::format("\"{:.120}\" is not allowed here", tag));
}

Json JsonKindList::Tagged(const std::type_info& type, const Json& record, const JsonContext& context) const {
  for (const Kind& kind : kinds) {
    // Compares the exact class, so one derived from a listed kind is not found.
    if (*kind.type != type) continue;
    JsonObject tagged;
    if (!kind.tag.empty()) tagged[std::string(tagName)] = kind.tag;
    // The tag is already in place and comes first; try_emplace leaves it alone if the record has a
    // member of that name.
    for (const auto& [name, value] : record.Entries()) tagged.try_emplace(name, value);
    return tagged;
  }
  context.Fail("this kind of record has no tag");
}

void LogBadJson(std::string_view source, const JsonError& error) {
  Log::Error("Could not read {}: {}", source, error.what());
}

namespace {

template <class Vector>
void ListAxes(void* record, JsonMembers& m) {
  // The braces make a name of one letter: axis 1 gives "y".
  for (int axis = 0; axis < Vector::length(); ++axis) m({&"xyzw"[axis], 1}, (*static_cast<Vector*>(record))[axis]);
}

void ListChannels(void* record, JsonMembers& m) {
  auto& [r, g, b, a] = *static_cast<Color*>(record);
  JSON_FIELDS(m, r, g, b, a);
}

template <class T>
T Parsed(const std::optional<T>& value, std::string_view what, const JsonContext& context) {
  if (!value) context.Fail(fmt::format("expected {}", what));
  return *value;
}

}  // namespace

#define DEFINE_VECTOR_CODEC(Type)                                                         \
  void JsonCodec<Type>::Read(const Json& json, Type& value, const JsonContext& context) { \
    JsonMembers::ReadRecord(json, &value, &ListAxes<Type>, context);                      \
  }                                                                                       \
  Json JsonCodec<Type>::Write(const Type& value, const JsonContext& context) {            \
    return JsonMembers::WriteRecord(&value, &ListAxes<Type>, context);                    \
  }

DEFINE_VECTOR_CODEC(Vec2)
DEFINE_VECTOR_CODEC(Vec2i)
DEFINE_VECTOR_CODEC(Vec3)
DEFINE_VECTOR_CODEC(Vec4)

void JsonCodec<Color>::Read(const Json& json, Color& value, const JsonContext& context) {
  // Anything but a text goes the way of a record, so an array fails there and a null inside
  // another record changes nothing.
  if (!json.IsString()) return JsonMembers::ReadRecord(json, &value, &ListChannels, context);
  value = Parsed(Color::Parse(json.ToString()), "a colour", context);
}

Json JsonCodec<Color>::Write(const Color& value, const JsonContext& context) {
  return JsonMembers::WriteRecord(&value, &ListChannels, context);
}

void JsonCodec<DateTime>::Read(const Json& json, DateTime& value, const JsonContext& context) {
  // ReadString passes null on as an empty text and a number as its digits, so the parser decides
  // about both.
  value = Parsed(DateTime::Parse(context.ReadString(json)), "a date", context);
}

Json JsonCodec<DateTime>::Write(const DateTime& value, const JsonContext&) { return value.ToIso(); }

void JsonCodec<TimeSpan>::Read(const Json& json, TimeSpan& value, const JsonContext& context) {
  value = Parsed(TimeSpan::Parse(context.ReadString(json)), "a duration", context);
}

Json JsonCodec<TimeSpan>::Write(const TimeSpan& value, const JsonContext&) { return value.ToString(); }

}  // namespace Engine
