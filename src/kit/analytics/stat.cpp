/*
 * Turns event records into queue bytes and back, and batches of them into a request. Elements of
 * the older versions are read field by field and given their JSON text at once, so that later
 * steps handle them like the newer ones, which carry the text itself. The batch body joins these
 * texts unchanged and is then posted. A record read from JSON has only its id and text filled in;
 * its other fields keep their defaults.
 */
#include "kit/analytics/stat.h"

#include "engine/core/decimal.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/binary_queue.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

// A batch's answer, whose status alone counts: its body, which may be megabytes, is parsed but never copied.
struct UnreadAnswer {
  Json ToJson() const { return {}; }
  static UnreadAnswer FromJson(const Json&) { return {}; }
};

std::string Text(ByteReader& reader) { return std::string(reader.ReadString()); }

Tracking::Label NullableText(ByteReader& reader) {
  // Any flag but 1 means null, and then no text follows in the bytes, so none may be read.
  if (reader.Read<std::uint8_t>() != 1) return {};
  return Text(reader);
}

// A record's JSON holds its numbers as doubles, so a decimal becomes the double nearest its exact text.
Json Decimal(ByteReader& reader) {
  // Separate declarators are evaluated in order, so the four words are read as they lie in the
  // bytes. As arguments of one call, their order would be unspecified.
  const auto low = reader.Read<std::uint32_t>(), middle = reader.Read<std::uint32_t>(),
             high = reader.Read<std::uint32_t>(), flags = reader.Read<std::uint32_t>();
  return Json::Parse(Engine::Decimal::FromBits(low, middle, high, flags).ToText());
}

// The first byte gives the type, and each case must take exactly the bytes of its value, or
// everything after it is misread. Types without a case, 5 among them, are read as text.
Json TypedValue(ByteReader& reader) {
  switch (reader.Read<std::uint8_t>()) {
    case 0: return Json();
    case 1: return reader.Read<std::int32_t>();
    case 2: return reader.Read<float>();
    case 3: return reader.Read<double>();
    case 4: return Decimal(reader);
    case 6: return reader.Read<std::int64_t>();
    case 7: return reader.Read<std::uint8_t>();
    case 8: return reader.Read<std::uint8_t>() != 0;
    default: return Text(reader);
  }
}

Json LabelJson(const Tracking::Label& label) { return label ? Json(*label) : Json(); }

Stat JsonRecord(ByteReader& reader) {
  Stat stat;
  stat.Json = reader.ReadString();
  const auto parsed = Engine::Json::TryParse(stat.Json);
  if (!parsed || !parsed->IsObject()) throw BadData("A queued record is not a JSON object");
  // A record without an id counts as 0, which never raises the result of HighestQueuedId.
  stat.Id = (*parsed)["id"].Or(0);
  return stat;
}

}  // namespace

Stat Stat::FromElement(std::string_view bytes) {
  ByteReader reader(bytes);
  Stat stat;
  const auto version = reader.Read<std::uint8_t>();
  // Higher versions than 7 are read in the same way, as a text after the version byte.
  if (version >= 7) return JsonRecord(reader);
  if (version > 0) {
    stat.Type = reader.Read<std::uint8_t>();
    stat.Name = Text(reader);
    stat.AppVersion = Text(reader);
    const auto count = reader.Read<std::int32_t>();
    // A count of 0 leaves the payload null instead of an empty object, and the loop below then
    // never touches it.
    if (count > 0) stat.Payload.emplace();
    for (std::int32_t i = 0; i < count; ++i) {
      // Read in a statement of its own: the key lies before its value, and the order in which the
      // arguments of the call below are evaluated is unspecified. A repeated key keeps its last
      // value.
      std::string key = Text(reader);
      stat.Payload->insert_or_assign(std::move(key), version == 6 ? TypedValue(reader) : Engine::Json(Text(reader)));
    }
    stat.CreatedAt = Text(reader);
    // Each version added its fields at the end, so the checks must stay in this order. An element
    // of version 3 stops after the session number, which leaves the labels null and the id 0.
    if (version >= 2) stat.Offline = reader.Read<std::uint8_t>() != 0;
    if (version >= 3) stat.SessionNumber = reader.Read<std::int32_t>();
    if (version >= 4)
      for (Label* label : {&stat.GameType, &stat.ScreenName, &stat.ArgumentType, &stat.ArgumentValue, &stat.Subgame})
        *label = NullableText(reader);
    if (version >= 5) stat.Id = reader.Read<std::int32_t>();
  }
  stat.Json = stat.MakeJson();
  return stat;
}

// An existing text is written as it is: changes to the fields after it was made do not reach the
// queue.
std::string Stat::ToElement() {
  if (Json.empty()) Json = MakeJson();
  std::string element(1, char(Version));
  AppendString(element, Json);
  return element;
}

std::string Stat::MakeJson() const {
  // Engine::Json is written in full because plain Json is the member string here.
  return Engine::Json(JsonObject{{"id", Id},
                                 {"name", LabelJson(Name)},
                                 {"game_type", LabelJson(GameType)},
                                 {"screen_name", LabelJson(ScreenName)},
                                 {"argument_type", LabelJson(ArgumentType)},
                                 {"argument_value", LabelJson(ArgumentValue)},
                                 {"subgame", LabelJson(Subgame)},
                                 {"payload", Payload ? Engine::Json(*Payload) : Engine::Json()},
                                 {"created_at", LabelJson(CreatedAt)},
                                 {"app_version", LabelJson(AppVersion)},
                                 {"offline", Offline},
                                 {"session_id", SessionNumber}})
      .Dump();
}

// Unlike ToElement, this does not make a missing text. An empty one would be written as such and
// rejected with BadData on reading.
std::string PipelineElement(const Stat& record) {
  std::string element(1, char(1));
  AppendString(element, record.Json);
  return element;
}

Stat PipelineStatFromElement(std::string_view bytes) {
  ByteReader reader(bytes);
  reader.Take(1);
  return JsonRecord(reader);
}

Task<int> HighestQueuedId(std::filesystem::path file, Stat (*fromElement)(std::string_view)) {
  int highest = 0;
  try {
    const auto image = co_await Files::ReadAsync(file);
    if (!image) co_return 0;
    for (const std::string_view element : BinaryQueue::Elements(file, *image))
      highest = std::max(highest, fromElement(element).Id);
  } catch (const std::exception& error) {
    SDK::Logger().Warning("[CRVSDK][Analytics] The ids of {} are unknown: {}", file.filename().string(), error.what());
  }
  // After an error this is the highest id met before it: ids 4 and 9 followed by a damaged element
  // give 9.
  co_return highest;
}

void WriteBatchBody(std::string& body, bool wifi, std::string_view token, std::span<const Stat> records) {
  body.clear();
  // The token is a JSON string, escaped: a quote in it must not spoil this and every later batch.
  body.append(R"({ "wifi" : )").append(wifi ? "true" : "false").append(R"(, "token" : )");
  body.append(Json(token).Dump()).append(R"(, "events" : [)");
  // The first record is known by its address and gets no comma. The texts go in unchecked, so a
  // single empty one would break the whole array.
  for (const Stat& record : records) body.append(&record == records.data() ? "" : ", ").append(record.Json);
  body.append("] }");
}

// The client and the body are taken by value, so that they live in the coroutine until the answer
// is there. A missing client and any status but 200, even 204, fail with the same message.
Task<> PostBatchBody(std::shared_ptr<Network::WebHttpClient> client, std::string body) {
  if (!client) throw std::runtime_error("Failed to send events to server");
  const auto result = co_await client->PostTextAsync<UnreadAnswer, UnreadAnswer>(
      fmt::format("/api/v{}/events/log", GameServer::ApiLevel), body);
  if (result.HttpStatusCode != 200) throw std::runtime_error("Failed to send events to server");
}

}  // namespace Corvane
