// The analytics backend takes batches of event records and keeps none of them: a tester reads what it took from the
// record that `quendrix-backend --record` writes.
#include "backend/server.h"

namespace Backend {
namespace {

constexpr std::size_t kMostEvents = 50;

bool IsLabel(const Json& value) { return value.IsNull() || value.IsString(); }

// Why the record is not one that the game sends, or nothing.
std::optional<std::string> ProblemOf(const Json& event) {
  using Check = bool (*)(const Json&);
  static constexpr std::pair<std::string_view, Check> kKeys[] = {
      {"id", [](const Json& v) { return v.IsInteger(); }},
      // An old record of the game's queue has no name, time or version, and is sent as it reads.
      {"name", IsLabel},
      {"game_type", IsLabel},
      {"screen_name", IsLabel},
      {"argument_type", IsLabel},
      {"argument_value", IsLabel},
      {"subgame", IsLabel},
      {"payload", [](const Json& v) { return v.IsNull() || v.IsObject(); }},
      {"created_at", IsLabel},
      {"app_version", IsLabel},
      {"offline", [](const Json& v) { return v.IsBool(); }},
      {"session_id", [](const Json& v) { return v.IsInteger(); }},
  };
  if (!event.IsObject()) return "an event is no object";
  if (event.Size() != std::size(kKeys))
    return fmt::format("an event has {} keys, not {}", event.Size(), std::size(kKeys));
  for (const auto& [key, fits] : kKeys) {
    const Json* value = event.Find(key);
    if (!value || !fits(*value)) return fmt::format("an event's \"{}\" is missing or of the wrong type", key);
  }
  return {};
}

// 200 with {} when there is no problem, else 400 with it.
HttpResponse Outcome(std::optional<std::string> problem) {
  const Json answer = problem ? Json(JsonObject{{"code", 1000}, {"message", *problem}}) : Json(JsonObject());
  return {.status = problem ? 400 : 200, .body = answer.Dump(), .headers = {{"Content-Type", "application/json"}}};
}

}  // namespace

HttpResponse Server::AnswerPushToken(const Json& body) {
  static constexpr std::string_view kLevels[] = {"NotDetermined", "Denied", "Authorized", "Provisional", "Ephemeral"};
  if (body.Size() != 6) return Outcome(fmt::format("the request has {} keys, not 6", body.Size()));
  for (const char* key : {"app_id", "install_id", "permission_level", "os", "build_variant"})
    if (!body[key].IsString()) return Outcome(fmt::format("\"{}\" is no text", key));
  if (body["app_id"].ToString().empty() || body["install_id"].ToString().empty())
    return Outcome("app_id and install_id are required");
  if (const Json& token = body["push_token"]; !token.IsNull() && !(token.IsString() && !token.ToString().empty()))
    return Outcome("\"push_token\" is neither null nor a text");
  if (std::ranges::find(kLevels, body["permission_level"].ToString()) == std::end(kLevels))
    return Outcome("\"permission_level\" is no permission status");
  return Outcome({});
}

HttpResponse Server::AnswerEvents(const Json& body) {
  const Json& events = body["events"];
  std::optional<std::string> problem;
  if (!body["wifi"].IsBool())
    problem = "\"wifi\" is no boolean";
  else if (!events.IsArray() || events.Size() == 0 || events.Size() > kMostEvents)
    problem = fmt::format("\"events\" must hold 1 to {} records", kMostEvents);
  for (const Json& event : events.Items())
    if (!problem) problem = ProblemOf(event);
  return Outcome(problem);
}

}  // namespace Backend
