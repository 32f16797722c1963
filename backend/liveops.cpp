#include "backend/liveops.h"

#include <fstream>

#include "engine/core/bytes.h"
#include "engine/io/files.h"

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

// Each address of this server's creatives' files carries the version of what it names, as a segment "@" and the CRC
// of the file before the file's name, so that new content has a new address: a manifest is fetched once for each
// address, and a picture is kept for good by its name.
std::string Versioned(std::string text, const std::string& origin, const fs::path& publicFolder) {
  const std::string prefix = "{server}/liveops/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    const std::size_t begin = at + prefix.size(), end = text.find_first_of("\"?#", begin);
    const std::string path = text.substr(begin, end - begin);
    if (path.find("..") != std::string::npos) continue;
    std::ifstream stream(publicFolder / "liveops" / path, std::ios::binary);
    if (!stream) continue;
    const std::string bytes(std::istreambuf_iterator<char>(stream), {});
    const std::size_t slash = path.rfind('/') + 1;
    text.replace(begin, end - begin,
                 fmt::format("{}@{:08x}/{}", path.substr(0, slash), Crc32(bytes), path.substr(slash)));
  }
  return Replace(text, "{server}", origin);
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

// A time in seconds as the stand-in writes one: a whole number that a 64-bit count holds (a file may hold a larger).
std::optional<std::int64_t> Seconds(const Json& time) {
  return time.IsInteger() ? time.Or(std::optional<std::int64_t>()) : std::nullopt;
}

// How long ago `time` was, or nothing for a time never recorded.
std::optional<std::int64_t> Since(const Json& time, std::int64_t now) {
  const auto seconds = Seconds(time);
  if (!seconds) return std::nullopt;
  return now - *seconds;
}

// What the stand-in keeps of an install, as it writes it: times in seconds, and the objects and the list that it edits.
bool SoundInstall(const Json& install) {
  const auto either = [&](const char* name, bool (Json::*kind)() const) {
    return install[name].IsNull() || (install[name].*kind)();
  };
  if (!install.IsObject() || !either("raised", &Json::IsArray)) return false;
  for (const char* time : {"first", "last", "away"})
    if (!install[time].IsNull() && !Seconds(install[time])) return false;
  for (const char* map : {"attributes", "visit_attributes", "answered"})
    if (!either(map, &Json::IsObject)) return false;
  return std::ranges::all_of(install["answered"].Entries(),
                             [](const auto& entry) { return Seconds(entry.second).has_value(); });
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

constexpr std::int64_t kWeek = 7 * 86400;
constexpr std::int64_t kVisitGap = 1800;          // Seconds without a call that end a visit.
constexpr std::int64_t kFirstMonday = 4 * 86400;  // 1970-01-05, 00:00 UTC.

Json Payload(Json values) { return JsonObject{{"payload", std::move(values)}}; }

// Week `week` of the schedule as its own event, with one league activity for the whole week.
Json WeeklyLeague(const Json& schedule, std::int64_t week) {
  const std::int64_t start = kFirstMonday + week * kWeek;
  const auto pick = [week](const Json& list) {
    const auto& items = list.Items();
    return items.empty() ? Json() : items[week % items.size()];
  };
  Json settings = schedule["leaderboard_settings"];
  settings.Set("leaderboard_colour", pick(schedule["colours"]));
  Json bots = schedule["bot_set"];
  bots.Set("bots_settings", Payload(bots["bots_settings"]));
  Json event = schedule["event"];
  event.Set("event_id", schedule["event_id_base"].Or<std::int64_t>(0) + week);
  event.Set("start_at", start);
  event.Set("end_at", start + kWeek);
  event.Set("parameters", Payload(JsonObject{{"unlock_condition", "number_of_games_played"},
                                             {"unlock_value", pick(schedule["unlock_values"])}}));
  event.Set("activities",
            JsonArray{JsonObject{{"type", "client_leaderboard"},
                                 {"start_at", start},
                                 {"end_at", start + kWeek},
                                 {"config_ref", fmt::format("league_week_{}", week)},
                                 {"client_leaderboard", JsonObject{{"id", week},
                                                                   {"ranked_rewards", schedule["ranked_rewards"]},
                                                                   {"bot_sets", JsonArray{bots}},
                                                                   {"leaderboard_settings", Payload(settings)}}}}});
  return event;
}

}  // namespace

Json LiveOpsServer::CurrentEvents() const {
  Json current = events.IsArray() ? events : Json(JsonArray());
  if (const Json& schedule = weeklyLeague; schedule.IsObject()) {
    const std::int64_t week = (DateTime::UtcNow().UnixSeconds() - kFirstMonday) / kWeek;
    current.Add(WeeklyLeague(schedule, week));
    current.Add(WeeklyLeague(schedule, week + 1));
  }
  return current;
}

LiveOpsServer::LiveOpsServer(const fs::path& content)
    : campaigns(ReadOr(content / "campaigns.json", JsonArray())),
      events(ReadOr(content / "events.json", JsonArray())),
      weeklyLeague(events["weekly_league"]),
      catalog(ReadOr(content / "catalog.json", Json())),
      piggyBank(ReadOr(content / "piggy_bank.json", Json())),
      rewards(ReadOr(content / "rewards.json", JsonArray())),
      publicFolder_(content.parent_path() / "public") {
  if (!events.IsArray()) events = JsonArray();
}

void LiveOpsServer::RememberIn(fs::path file) {
  memoryFile_ = std::move(file);
  installs_ = JsonObject();
  // A folder that has not kept anything yet has no file: there is nothing to parse.
  if (!Files::Exists(memoryFile_)) return;
  try {
    Json kept = Json::Parse(Files::ReadText(memoryFile_).value_or(""));
    if (!kept.IsObject()) throw JsonShapeError("it is no object");
    for (const auto& [id, install] : kept.Entries())
      if (!SoundInstall(install)) throw JsonShapeError(fmt::format("install {} is not as the stand-in keeps one", id));
    installs_ = std::move(kept);
  } catch (const std::runtime_error& error) {  // A file that cannot be read, or does not parse.
    Log::Error("[LiveOpsServer] {} is damaged: {}", memoryFile_.filename().string(), error.what());
    Files::SetAside(memoryFile_);
  }
}

std::optional<HttpResponse> LiveOpsServer::Answer(const std::string& origin, std::string_view path,
                                                  const HttpRequest& request) {
  if (request.method != "POST" || std::ranges::find(kPaths, path) == kPaths.end()) return std::nullopt;
  const Json body = Json::TryParse(request.body).value_or(Json());
  const std::string installId = body["install_id"].Or(std::string());
  if (!body.IsObject() || installId.empty() || body["app_id"].Or(std::string()).empty())
    return Reply(JsonObject{{"message", "app_id and install_id are required"}}, origin, 400);
  // An attribute goes once, with whichever call comes next.
  Hear(installs_.Edit(installId), body["attributes"]);

  if (path == "/api/v3/init")
    return Reply(JsonObject{{"catalog", catalog}, {"events", CurrentEvents()}, {"unconsumed_rewards", rewards}},
                 origin);
  if (path == "/api/v3/campaigns") {
    HttpResponse reply = Reply(Campaigns(installId, body["triggers"]), "{server}");
    reply.body = Versioned(std::move(reply.body), origin, publicFolder_);
    return reply;
  }
  if (path == "/api/v3/piggy_banks/current") {
    HttpResponse reply = Reply(JsonObject{{"piggy_bank", piggyBank}}, "{server}");
    reply.body = Versioned(std::move(reply.body), origin, publicFolder_);
    return reply;
  }
  if (path == "/api/v3/catalog") return Reply(JsonObject{{"catalog", catalog}}, origin);
  if (path == "/api/v3/rewards/consume") return Reply(JsonObject(), origin);
  return Reply(JsonObject{{"events", CurrentEvents()}}, origin);
}

void LiveOpsServer::Hear(Json& install, const Json& attributes) const {
  const std::int64_t now = DateTime::UtcNow().UnixSeconds();
  if (!install["first"].IsInteger()) install.Set("first", now);
  // A visit starts after a long enough silence: the attributes grow from where they stood then.
  if (const auto silence = Since(install["last"], now); !silence || *silence >= kVisitGap) {
    install.Set("away", silence ? Json(*silence) : Json());
    install.Set("visit_attributes", install["attributes"]);
  }
  install.Set("last", now);
  install.Set("raised", JsonArray());
  for (const Json& attribute : attributes.Items()) {
    const std::string key = attribute["key"].Or(std::string());
    if (key.empty()) continue;
    const Json& value = attribute["arguments"]["value"];
    if (const Json& before = install["attributes"][key];
        value.IsNumber() && before.IsNumber() && value.As<double>() > before.As<double>())
      install.Edit("raised").Add(key);
    install.Edit("attributes").Set(key, value);
    if (!install["visit_attributes"].Contains(key)) install.Edit("visit_attributes").Set(key, value);
  }
}

bool LiveOpsServer::Unlocks(const Json& campaign, const Json& trigger, const Json& install) const {
  const std::int64_t now = DateTime::UtcNow().UnixSeconds();
  if (campaign["trigger"] != trigger["key"] || !Holds(campaign["condition"], trigger)) return false;
  if (const auto ago = Since(install["answered"][campaign["name"].ToString()], now))
    if (const Json& every = campaign["every"]; !every.IsNumber() || *ago < every.As<std::int64_t>()) return false;
  if (Since(install["first"], now).value_or(0) < campaign["known_at_least"].Or<std::int64_t>(0)) return false;
  // A first visit has been away from nothing.
  if (const Json& away = campaign["away_at_least"]; away.IsNumber())
    if (!install["away"].IsInteger() || install["away"].As<std::int64_t>() < away.As<std::int64_t>()) return false;
  if (const Json& grown = campaign["grown"]; grown.IsObject()) {
    const std::string attribute = grown["attribute"].Or(std::string());
    const Json &latest = install["attributes"][attribute], &start = install["visit_attributes"][attribute];
    if (std::ranges::find(install["raised"].Items(), Json(attribute)) == install["raised"].Items().end() ||
        !start.IsNumber() || latest.As<double>() - start.As<double>() < grown["by"].Or(0.0))
      return false;
  }
  return true;
}

Json LiveOpsServer::Campaigns(const std::string& installId, const Json& triggers) {
  Json creatives = JsonArray(), lasting = JsonArray();
  Json& install = installs_.Edit(installId);
  const Json* unlocked = nullptr;
  for (const Json& trigger : triggers.Items()) {
    if (IsCreativesOwn(trigger)) continue;
    for (const Json& campaign : campaigns.Items())
      if (!unlocked && Unlocks(campaign, trigger, install)) unlocked = &campaign;
  }
  if (unlocked) {
    install.Edit("answered").Set((*unlocked)["name"].ToString(), DateTime::UtcNow().UnixSeconds());
    for (const Json& creative : (*unlocked)["creatives"].Items()) creatives.Add(WithTimers(creative));
    for (const Json& creative : (*unlocked)["lasting_creatives"].Items()) lasting.Add(creative);
  }
  // A stand-in that cannot keep its memory still answers; it only forgets at its next start. It answers within the
  // game's frame, so the file worker keeps it.
  if (!memoryFile_.empty())
    [](Task<> write) -> Task<> {
      try {
        co_await write;
      } catch (const FileError&) {
      }
    }(Files::WriteIntoFolderAsync(memoryFile_, installs_.Dump()));
  // An answer without lasting creatives leaves the client's current ones as they are.
  Json answer = JsonObject{{"creatives", creatives}};
  if (!lasting.Items().empty()) answer.Set("lasting_creatives", lasting);
  return answer;
}

}  // namespace Backend
