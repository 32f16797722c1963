#include "backend/liveops.h"

#include <fstream>

namespace Backend {
namespace {

namespace fs = std::filesystem;

constexpr std::array kPaths = {"/api/v3/init",
                               "/api/v3/campaigns",
                               "/api/v2/events/current",
                               "/api/v2/events/open_chests",
                               "/api/v3/piggy_banks/current",
                               "/api/v3/catalog",
                               "/api/v3/rewards/consume"};

Json ReadOr(const fs::path& file, Json fallback) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return fallback;
  std::ifstream stream(file, std::ios::binary);
  return Json::Parse(std::string(std::istreambuf_iterator<char>(stream), {}));
}

HttpResponse Reply(const Json& body, const std::string& origin, int status = 200) {
  return {.status = status,
          .body = Replace(body.Dump(), "{server}", origin),
          .headers = {{"Content-Type", "application/json"}}};
}

bool IsCreativesOwn(const Json& trigger) {
  const Json& key = trigger["key"];
  return key == Json("creative_received") || key == Json("creative_action");
}

bool Holds(const Json& condition, const Json& trigger) {
  if (condition.IsNull()) return true;
  const Json& value = trigger["arguments"][condition["argument"].Or(std::string())];
  return value.IsNumber() && value.As<double>() >= condition["at_least"].Or(0.0);
}

// A timer's "ends_in" seconds become its end, counted from now, as the content cannot know when it is served.
Json WithTimers(Json creative) {
  if (!creative["layout"].IsArray()) return creative;
  for (Json& entry : creative.Edit("layout").EditItems())
    if (entry["type"] == Json("timer") && entry["value"]["ends_in"].IsInteger()) {
      const std::int64_t endsIn = entry["value"]["ends_in"].As<std::int64_t>();
      entry.Edit("value") = JsonObject{{"timer", DateTime::UtcNow().UnixSeconds() + endsIn}};
    }
  return creative;
}

}  // namespace

LiveOpsServer::LiveOpsServer(const fs::path& content)
    : campaigns(ReadOr(content / "campaigns.json", JsonArray())),
      events(ReadOr(content / "events.json", JsonArray())),
      catalog(ReadOr(content / "catalog.json", Json())),
      rewards(ReadOr(content / "rewards.json", JsonArray())) {}

std::optional<HttpResponse> LiveOpsServer::Answer(const std::string& origin, std::string_view path,
                                                  const HttpRequest& request) {
  if (request.method != "POST" || std::ranges::find(kPaths, path) == kPaths.end()) return std::nullopt;
  const Json body = Json::TryParse(request.body).value_or(Json());
  const std::string installId = body["install_id"].Or(std::string());
  if (!body.IsObject() || installId.empty() || body["app_id"].Or(std::string()).empty())
    return Reply(JsonObject{{"message", "app_id and install_id are required"}}, origin, 400);

  if (path == "/api/v3/init")
    return Reply(JsonObject{{"catalog", catalog}, {"events", events}, {"unconsumed_rewards", rewards}}, origin);
  if (path == "/api/v3/campaigns") return Reply(Campaigns(installId, body["triggers"]), origin);
  if (path == "/api/v3/piggy_banks/current") return Reply(JsonObject{{"piggy_bank", nullptr}}, origin);
  if (path == "/api/v3/catalog") return Reply(JsonObject{{"catalog", catalog}}, origin);
  if (path == "/api/v3/rewards/consume") return Reply(JsonObject(), origin);
  return Reply(JsonObject{{"events", events}}, origin);
}

Json LiveOpsServer::Campaigns(const std::string& installId, const Json& triggers) {
  Json creatives = JsonArray(), lasting = JsonArray();
  std::set<std::string>& answered = answered_[installId];
  for (const Json& trigger : triggers.Items()) {
    if (IsCreativesOwn(trigger)) continue;
    for (const Json& campaign : campaigns.Items()) {
      const std::string name = campaign["name"].Or(std::string());
      if (campaign["trigger"] != trigger["key"] || !Holds(campaign["condition"], trigger) || answered.contains(name))
        continue;
      answered.insert(name);
      for (const Json& creative : campaign["creatives"].Items()) creatives.Add(WithTimers(creative));
      for (const Json& creative : campaign["lasting_creatives"].Items()) lasting.Add(creative);
    }
  }
  return JsonObject{{"creatives", creatives}, {"lasting_creatives", lasting}};
}

}  // namespace Backend
