/*
 * Checks how analytics records turn into bytes and JSON, how a batch is worded for the server, and
 * what posting one costs in memory. The record tests build stored bytes by hand, read them with
 * Stat::FromElement and compare the JSON that comes out. The batch tests start from finished JSON
 * texts, which WriteBatchBody joins, and from a body that PostBatchBody sends to a local route.
 */
#include "kit/analytics/stat.h"

#include "engine/net/http.h"
#include "kit/analytics/binary_io.h"
#include "kit/core/web_http_client.h"
#include "tests/support/app_test.h"
#include "tests/support/heap.h"

namespace Corvane {
namespace {

using namespace std::literals;

std::string Texts(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (const std::string_view text : texts) AppendString(bytes, text);
  return bytes;
}

// The argument's type decides how many bytes are written, so it must match the stored field:
// Number(2) gives four bytes, Number(1.5) eight.
template <class T>
std::string Number(T value) {
  std::string bytes;
  AppendLittleEndian(bytes, value);
  return bytes;
}

TEST(StatRecord, TheCurrentFormKeepsItsTextAndTheOlderOnesAreRead) {
  Stat stat{.Id = 12,
            .Name = "Game_Start",
            .Payload = JsonObject{{"moves", 3}, {"ratio", 0.5}, {"text", "é\""}},
            .CreatedAt = "2026-03-04T12:00:00.0000000Z",
            .AppVersion = "1.0",
            .SessionNumber = 3};
  const std::string element = stat.ToElement();
  // ToElement fills Json, so it has to run before this line reads the field.
  EXPECT_EQ(stat.Json,
            R"({"id":12,"name":"Game_Start","game_type":null,"screen_name":null,"argument_type":null,)"
            R"("argument_value":null,"subgame":null,"payload":{"moves":3,"ratio":0.5,"text":"é\""},)"
            R"("created_at":"2026-03-04T12:00:00.0000000Z","app_version":"1.0","offline":false,"session_id":3})");
  EXPECT_EQ(element[0], '\7');
  const Stat read = Stat::FromElement(element);
  EXPECT_EQ(read.Json, stat.Json);
  EXPECT_EQ(read.Id, 12);

  // In order: name, app version, a count of two and the two pairs, time, offline flag, session 7,
  // then optional texts, each led by 1 when present and 0 when null. The id 42 comes last.
  const std::string version5 = "\5\2"s + Texts({"Game_End", "0.9"}) + Number(2) + Texts({"a", "1", "b", "x"}) +
                               Texts({"2020-01-01T00:00:00.0000000Z"}) + "\1"s + Number(7) + "\1"s +
                               Texts({"Classic"}) + "\0"s + "\1"s + Texts({"reason"}) + "\1"s + Texts({"lose"}) +
                               "\2"s + Number(42);
  EXPECT_EQ(Stat::FromElement(version5).Json,
            R"({"id":42,"name":"Game_End","game_type":"Classic","screen_name":null,"argument_type":"reason",)"
            R"("argument_value":"lose","subgame":null,"payload":{"a":"1","b":"x"},)"
            R"("created_at":"2020-01-01T00:00:00.0000000Z","app_version":"0.9","offline":true,"session_id":7})");
  // With the s suffix this is a string of one zero byte; as a plain literal it would be empty.
  EXPECT_EQ(Stat::FromElement("\0"s).Json,
            R"({"id":0,"name":null,"game_type":null,"screen_name":null,"argument_type":null,"argument_value":null,)"
            R"("subgame":null,"payload":null,"created_at":null,"app_version":null,"offline":false,"session_id":0})");
}

TEST(StatRecord, VersionSixKeepsTheTypesOfItsValues) {
  // The value is 61 with a scale of 7, so 61 / 10^7 = 0.0000061, and the top bit of the last word
  // makes it negative.
  const std::string decimal = Number(61u) + Number(0u) + Number(0u) + Number(0x80070000u);  // -0.0000061
  // Each name is followed by a tag from 0 to 9 and then the value, whose width depends on the tag;
  // null has none. The ten entries must agree with Number(10) below.
  const std::string values = Texts({"null"}) + "\0"s + Texts({"int"}) + "\1"s + Number(-5) + Texts({"float"}) + "\2"s +
                             Number(0.25f) + Texts({"double"}) + "\3"s + Number(1.5) + Texts({"decimal"}) + "\4"s +
                             decimal + Texts({"text"}) + "\5"s + Texts({"t"}) + Texts({"long"}) + "\6"s +
                             Number(std::int64_t(1) << 40) + Texts({"byte"}) + "\7\xff"s + Texts({"bool"}) + "\x08\1"s +
                             Texts({"other"}) + "\x09"s + Texts({"o"});
  const std::string element = "\6\0"s + Texts({"E", "1"}) + Number(10) + values + Texts({"now"}) + "\0"s + Number(1) +
                              "\0\0\0\0\0"s + Number(5);
  EXPECT_EQ(Json::Parse(Stat::FromElement(element).Json)["payload"],
            Json::Parse(R"({"null":null,"int":-5,"float":0.25,"double":1.5,"decimal":-0.0000061,"text":"t",)"
                        R"("long":1099511627776,"byte":255,"bool":true,"other":"o"})"));
}

TEST(StatRecord, BytesThatAreNoRecordAreRefused) {
  // Refused in turn: no bytes, a version alone, a length of 16 with two bytes behind it, JSON that
  // is no object, broken JSON, an older record that stops after its name, and an overlong length.
  for (const std::string& bytes : {""s, "\7"s, "\7\x10{}"s, "\7"s + Texts({"[1]"}), "\7"s + Texts({"{"}),
                                   "\5\0"s + Texts({"E"}), "\7\xff\xff\xff\xff\xff\x01"s})
    EXPECT_THROW(Stat::FromElement(bytes), BadData) << testing::PrintToString(bytes);
}

TEST(StatRecord, ABatchBodyIsSpacedJustSoAndItsTokenIsAJsonString) {
  std::vector<Stat> records(2);
  records[0].Json = R"({"id":1})";
  records[1].Json = R"({"id":2})";
  std::string body;
  WriteBatchBody(body, false, "abc.def", records);
  EXPECT_EQ(body, R"({ "wifi" : false, "token" : "abc.def", "events" : [{"id":1}, {"id":2}] })");
  // A token with a quote would otherwise make every later batch unreadable.
  WriteBatchBody(body, true, R"(a"b\c)", std::span(records).first(1));
  // The same string was passed twice, so this also shows that the second call replaces the first
  // body.
  EXPECT_EQ(Json::Parse(body)["token"], R"(a"b\c)");
  EXPECT_EQ(Json::Parse(body)["events"].Size(), 1u);
}

using BatchPost = Testing::AppTest;

// As a server answering a batch with megabytes: only the answer's status counts, so the frames that receive it do not
// copy the tree that its parse builds off them.
TEST_F(BatchPost, ALargeAnswerIsReadForItsStatusWithoutCopyingItsTree) {
  if (!Testing::ThreadAllocations::Counted()) GTEST_SKIP() << "the allocations are counted on the sanitizers' heap";
  // That is 524288 items, and a text of 1048577 bytes with its commas and brackets.
  constexpr std::size_t kItems = 1 << 19;
  const std::string large = "[" + Join(std::vector<std::string>(kItems, "0"), ",") + "]";
  Http::Get().Route("large.invalid",
                    [&large](const HttpRequest&) { return HttpResponse{.status = 200, .body = large}; });
  const auto client = std::make_shared<Network::WebHttpClient>("http://large.invalid");
  // Made only after the text is built, so that the building is not counted.
  const Testing::ThreadAllocations frames;
  const Task<> sent = PostBatchBody(client, "{}");
  for (int frame = 0; frame < 100 && !sent.IsDone(); ++frame) RunFrames();
  ASSERT_TRUE(sent.IsDone());
  EXPECT_NO_THROW(sent.Result());
  // The text, about two bytes an item, may be copied on the frames; a tree of its items may not.
  EXPECT_LT(frames.Bytes(), kItems * sizeof(Json));
}

}  // namespace
}  // namespace Corvane
