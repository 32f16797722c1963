/*
 * These tests pin how JSON text becomes values and returns to text, first for the bare Json value
 * and then for typed records. Offer, Limits and Prize each list their members once in Members, and
 * that one list serves both reading and writing. The flags given with a member or with a call then
 * decide how nulls, defaults and enums appear. Failures must surface as JsonSyntaxError for bad
 * text and JsonShapeError for a value of the wrong form. The last test covers the enum names that
 * the mapping also relies on.
 */
#include <gtest/gtest.h>

#include "engine/core/bytes.h"
#include "prelude.h"
#include "tests/support/heap.h"

namespace Engine {
namespace {

enum class Edge { Top = 1, Bottom };
// These texts differ from the identifiers, so a test can tell which of the two was written: Bottom
// must come out as "bottom".
ENUM_TEXTS(Edge, {Top, "top"}, {Bottom, "bottom"})
enum class Mode : std::uint8_t { None, Solo = 2, Team = 4 };
// The values 2 and 4 are single bits, so Solo and Team combine to 6, while bit 1 has no name.
ENUM_NAMES(Mode, None, Solo, Team)
ENUM_FLAGS(Mode)

struct Limits {
  // Defaults other than zero show whether an absent member keeps its initializer: reading only
  // "max":3 leaves min at 1.
  int min = 1, max = 9;
  void Members(JsonMembers& m) { JSON_FIELDS(m, min, max); }
};

struct Prize {
  virtual ~Prize() = default;
  virtual void Members(JsonMembers&) {}
  static JsonKinds<Prize> Kinds();
};
struct Coins : Prize {
  int amount = 0;
  void Members(JsonMembers& m) override { m("amount", amount, JsonFlags::Required); }
};
// The kind is matched without its qualifiers: "Shop.Coins, Game" is read as Coins and written back
// as plain "Coins". A name that was not added here is a shape error.
JsonKinds<Prize> Prize::Kinds() { return JsonKinds<Prize>("$type").Add<Coins>("Coins"); }

struct Offer {
  std::optional<std::string> title;
  std::string secret;
  Edge edge = Edge::Top;
  Limits limits;
  std::optional<std::vector<int>> steps;
  OrderedMap<Mode, float> weights;
  std::shared_ptr<Prize> prize;
  JsonObject rest;

  void Members(JsonMembers& m) {
    // Members that no other line claims are gathered here. They are written last, although this
    // line comes first.
    m.Rest(rest);
    // ReadOnly means read from JSON but left out when writing, so "s" arrives in the record and
    // never in its text.
    m("secret", secret, JsonFlags::ReadOnly);
    m("edge", edge, JsonFlags::EnumNames);
    JSON_FIELDS(m, title, limits, steps, weights);
    // A null prize is left out when writing. While reading, the member must be offered even though
    // the pointer is still null, or it could never be filled.
    if (prize || m.Reading()) m("prize", prize);
  }
};

TEST(Json, TextSurvivesARoundTrip) {
  // The integers are the limits of the signed and unsigned 64-bit types, which a detour through
  // double would round. The object's keys are out of alphabetical order to show that their order
  // is kept.
  for (const char* text : {R"({"z":1,"a":[true,null,{}],"m":[]})", "9223372036854775807", "-9223372036854775808",
                           "18446744073709551615", "100000.0", "0.1", "1e-07", R"("a\"\\\n\u0001é😀")"}) {
    EXPECT_EQ(Json::Parse(text).Dump(), text);
  }
  EXPECT_EQ(Json::Parse("\xEF\xBB\xBF{\"a\":[1],/* note */\"b\":{}}").Dump(true),
            "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
}

TEST(Json, AlwaysWritesWhatItCanRead) {
  // A float is written with the digits a float needs, so 0.1f gives 0.1, and a whole one keeps
  // ".0" so that it stays a floating number. Each broken byte becomes one U+FFFD.
  EXPECT_EQ(Json(JsonArray{0.1f, 16777216.f, "a\xFF\xC3"}).Dump(), "[0.1,16777216.0,\"a\uFFFD\uFFFD\"]");
  EXPECT_EQ(ParseJson<float>(ToJsonText(-INFINITY)), -INFINITY);
  // NaN is unequal even to itself, so it needs isnan rather than a comparison.
  EXPECT_TRUE(std::isnan(ParseJson<double>(ToJsonText(NAN))));
}

// Exactly the well-formed UTF-8 texts come back from a string as they went in.
TEST(Json, KnowsWhichTextsAStringKeeps) {
  // The refused texts are a lead byte with nothing after it, an overlong form of "/", an encoded
  // surrogate and a byte that UTF-8 never uses.
  for (const auto& [bytes, utf8] :
       std::initializer_list<std::pair<std::string_view, bool>>{{"", true},
                                                                {"plain", true},
                                                                {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
                                                                {"\xC3", false},
                                                                {"\xC0\xAF", false},
                                                                {"\xED\xA0\x80", false},
                                                                {"a\xFFz", false}}) {
    EXPECT_EQ(IsUtf8(bytes), utf8) << ToHex(bytes);
    EXPECT_EQ(Json::Parse(Json(std::string(bytes)).Dump()).ToString() == bytes, utf8) << ToHex(bytes);
  }
}

TEST(Json, RejectsWhatIsNotJson) {
  // 1e999 is well-formed but overflows a double, and the 9999 nested arrays must end in an
  // exception rather than exhaust the stack.
  for (const std::string& text : std::vector<std::string>{"", "{", "[1] 2", "1e999", "\"\xFF\"",
                                                          std::string(9999, '[') + std::string(9999, ']')}) {
    EXPECT_THROW(Json::Parse(text), JsonSyntaxError) << text.substr(0, 20);
  }
}

// A quarter of a megabyte of text made of one item, over and over.
std::string Repeated(std::string_view open, std::string_view item, std::string_view close) {
  std::string text(open);
  while (text.size() < (256 << 10)) text.append(item).append(",");
  // The last comma gives way to the closing bracket, so only the first character of close is used.
  text.back() = close[0];
  return text;
}

TEST(Json, AParsedValueTakesAtMostTenTimesItsText) {
  for (const std::string& text :
       {Repeated("[", "0", "]"), Repeated("[", "\"abc\"", "]"), Repeated("[", "\"a text that is on the heap\"", "]"),
        Repeated("[", "[]", "]"), Repeated("[", "{\"name\":1.5,\"on\":true}", "]")}) {
    // Measured once the text exists, so that only the parsed value counts. An item "[]," has 3
    // characters and may therefore take 30 bytes.
    const std::size_t before = Testing::HeapInUse();
    const Json json = Json::Parse(text);
    EXPECT_LE(Testing::HeapInUse() - before, 10 * text.size()) << text.substr(0, 20);
    EXPECT_EQ(json.Dump(), text);
  }
  // Each of these would take more, so it is refused before it does.
  for (const std::string& text : {Repeated("[", "[0]", "]"), Repeated("[", "{\"a\":1}", "]")})
    EXPECT_THROW(Json::Parse(text), JsonSyntaxError) << text.substr(0, 20);
}

TEST(Json, ScalarsConvertLeniently) {
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The cases with -1 do not
  // convert to int, and Or returns its fallback instead of throwing.
  const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4},    {"\" 12\"", 12},    {"true", 1},
                                               {"[]", -1}, {"1e300", -1}, {"2147483648", -1}, {"\"1x\"", -1}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(Json::Parse(text).Or(-1), expected) << text;
  EXPECT_TRUE(Json("True").As<bool>());
  EXPECT_THROW(Json("1").As<bool>(), JsonShapeError);
  EXPECT_THROW(Json(-1).As<unsigned>(), JsonShapeError);
  EXPECT_EQ(Json(UINT64_MAX).As<std::uint64_t>(), UINT64_MAX);
  EXPECT_EQ(Json(42).As<std::string>(), "42");
}

TEST(Json, MergePatchAndEquality) {
  Json json = Json::Parse(R"({"a":{"b":1,"c":2},"d":[1]})");
  // In a merge patch null removes a member, objects merge and anything else replaces: b goes, e is
  // added and d turns from an array into 4.
  json.MergePatch(Json::Parse(R"({"a":{"b":null,"e":{"f":3}},"d":4})"));
  EXPECT_TRUE(json == Json::Parse(R"({"d":4.0,"a":{"e":{"f":3},"c":2}})"));
  // The new value comes from inside the tree it replaces, so it has to survive the end of that
  // tree.
  json = json["a"]["e"];
  EXPECT_EQ(json.Dump(), R"({"f":3})");
  EXPECT_TRUE(json["f"]["missing"][0].IsNull());
}

TEST(JsonMapping, OneListReadsAndWrites) {
  // Member and enum names match whatever their case, and an enum may also come as its number: the
  // key "2" is Solo.
  const auto offer = ParseJson<Offer>(R"({"extra":[1],"SECRET":"s","edge":2,"Limits":{"max":3},"steps":[],
      "weights":{"team":0.3,"2":1},"prize":{"$type":"Shop.Coins, Game","amount":5}})");
  EXPECT_EQ(offer.secret, "s");
  EXPECT_EQ(ToJsonText(offer),
            R"({"edge":"bottom","title":null,"limits":{"min":1,"max":3},"steps":[],)"
            R"("weights":{"Team":0.3,"Solo":1.0},"prize":{"$type":"Coins","amount":5},"extra":[1]})");
}

TEST(JsonMapping, FlagsDecideWhatBecomesOfNull) {
  EXPECT_EQ(ToJsonText(Offer(), JsonFlags::Fields),
            R"({"edge":"top","title":"","limits":{"min":1,"max":9},"steps":[],"weights":{}})");
  // OmitDefault goes by the zero of the type, not by the initializer: min is 0 and vanishes
  // although Limits starts it at 1. Edge::Top is 1 and stays, as does the empty map.
  EXPECT_EQ(ToJsonText(Offer{.limits = {0, 2}}, JsonFlags::OmitDefault),
            R"({"edge":"top","limits":{"max":2},"weights":{}})");
  // Under Fields a null leaves the int as it was, while without that flag the same null is an
  // error, as the next test shows.
  EXPECT_EQ(ParseJson<Limits>(R"({"min":null})", JsonFlags::Fields).min, 1);
  EXPECT_FALSE(ParseJson<std::optional<Limits>>("null"));
}

TEST(JsonMapping, AWrongShapeSaysWhereAndChangesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"null", "$: "},
      {R"({"title":"new","steps":[1,{}]})", "$.steps[1]: "},
      {R"({"limits":{"min":null}})", "$.limits.min: "},
      {R"({"edge":"left"})", "$.edge: "},
      {R"({"weights":{"300":1}})", "$.weights.300: "},
      {R"({"prize":{"$type":"System.Process"}})", "$.prize.$type: "},
      {R"({"prize":{"$type":"Coins"}})", "$.prize.amount: "},
  };
  for (const auto& [text, place] : cases) {
    // In the second case the title is valid and only a later member fails, so "old" survives only
    // if nothing is stored before the whole record has been read.
    Offer offer{.title = "old"};
    try {
      OverwriteFromJson(Json::Parse(text), offer);
      ADD_FAILURE() << text;
    } catch (const JsonShapeError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(place)) << error.what();
    }
    EXPECT_EQ(offer.title, "old");
  }
}

TEST(JsonMapping, OverwritingLeavesASharedRecordToItsOtherOwners) {
  const auto before = std::make_shared<const Limits>(Limits{4, 5});
  auto after = before;
  // Both pointers share one record here. Overwriting must give after a record of its own, with min
  // 4 carried over, and leave before at 4 and 5.
  OverwriteFromJson(JsonObject{{"max", 7}}, after);
  EXPECT_EQ(ToJsonText(std::pair(before, after)), R"({"Item1":{"min":4,"max":5},"Item2":{"min":4,"max":7}})");
}

TEST(JsonMapping, EngineValuesAndContainers) {
  // The first argument serves only to name T; its value is ignored.
  const auto same = []<class T>(T, const char* text) { EXPECT_EQ(ToJsonText(ParseJson<T>(text)), text); };
  same(Vec2(), R"({"x":1.5,"y":-2.0})");
  same(Color(), R"({"r":0.2,"g":0.0,"b":1.0,"a":0.5})");
  same(DateTime(), R"("2024-05-01T10:20:30.12Z")");
  same(TimeSpan(), R"("-1.04:00:00")");
  same(std::map<int, std::set<std::string>>(), R"({"3":["a","b"]})");
  same(std::vector<bool>(), "[true,false]");
  EXPECT_THROW((ParseJson<std::array<int, 3>>("[1,2]")), JsonShapeError);
}

TEST(EnumNames, NamesFlagsAndNumbers) {
  // Mode(3) is Solo plus an unnamed bit, so the whole value prints as a number rather than as half
  // a name.
  EXPECT_EQ(fmt::format("{} {} {}", Mode::Solo | Mode::Team, Mode(3), Edge::Top), "Solo, Team 3 top");
  EXPECT_EQ(ParseEnum<Mode>("Team, Solo"), Mode(6));
  EXPECT_EQ(ParseEnum<Mode>("4"), Mode::Team);
  EXPECT_EQ(ParseEnum<Mode>("team", true), Mode::Team);
  EXPECT_FALSE(ParseEnum<Mode>("team"));
  // 256 does not fit the 8-bit type and must not wrap round to 0, which is None.
  EXPECT_FALSE(ParseEnum<Mode>("256"));
}

}  // namespace
}  // namespace Engine
