#include "backend/server.h"

#include <fstream>

#include "engine/core/bytes.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/net/uri.h"

namespace Backend {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kApiRoot = "/api/v4", kPushTokens = "/api/push_tokens/submit",
                           kBundles = "AssetBundles/Android", kTestFiles = "/AssetBundles/files/";
constexpr int kRefused = 422;
constexpr int kBadRequest = 1000, kBadSignature = 1010, kTokenIsEmpty = 2000, kInvalidToken = 2020;
constexpr int kNoUsableLevels = 6003;
// The game calls a connection slow by the bytes a second of this page, so it must not be tiny.
constexpr std::size_t kProbePageSize = 32 << 10;

// Not through Files, which belongs to the game's thread.
std::optional<std::string> Read(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream stream(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

Json ReadJson(const fs::path& file) try {
  return Json::Parse(Read(file).value_or(""));
} catch (const JsonError& error) {
  throw std::runtime_error(fmt::format("{} is missing or damaged ({}).", file.string(), error.what()));
}

HttpResponse Reply(std::string body, int status = 200) {
  return {.status = status, .body = std::move(body), .headers = {{"Content-Type", "application/json"}}};
}

HttpResponse Reply(const Json& body, int status = 200) { return Reply(body.Dump(), status); }

HttpResponse Error(int status, int code, std::string_view message) {
  return Reply(JsonObject{{"code", code}, {"message", message}}, status);
}

HttpResponse NotFound() { return Error(404, kBadRequest, "Not found"); }

// The download bench's files of known sizes, made on request in any folder of the test files. The two largest are
// past what the game takes in one download, so they are refused rather than made.
std::optional<HttpResponse> TestFile(std::string_view path) {
  if (!path.starts_with(kTestFiles)) return std::nullopt;
  const std::string_view name = path.substr(path.rfind('/') + 1);
  static constexpr std::pair<std::string_view, std::size_t> kSizes[]{
      {"1-kb", 1 << 10}, {"1-mb", 1 << 20}, {"10-mb", 10 << 20}};
  for (const auto& [file, bytes] : kSizes)
    if (name == file) return HttpResponse{.status = 200, .body = std::string(bytes, 'Q')};
  if (name == "500-mb" || name == "1-gb") return Error(413, kBadRequest, "Too large to serve");
  return std::nullopt;
}

// Settings for the next three journey levels, from the game ends that the game has cached, newest first. A level is
// expected to take as many attempts as the won levels among them took on average, or else what the game expected of
// the latest; without a level number or either figure there is nothing to say.
HttpResponse JourneyDifficulty(const Json& events) {
  const Json& payload = events[0]["Payload"];
  const std::optional<int> played = ParseInt(payload["saga_level"].ToString());
  if (!played) return Error(kRefused, kNoUsableLevels, "No usable levels");

  double attempts = 0, won = 0;
  for (const Json& event : events.Items())
    if (event["ArgumentValue"] == Json("win") && event["Payload"]["attempt_number"].IsNumber()) {
      attempts += event["Payload"]["attempt_number"].As<double>();
      ++won;
    }
  const double expected = won > 0 ? attempts / won : payload["expected_attempts"].Or(0.0);
  if (!(expected > 0)) return Error(kRefused, kNoUsableLevels, "No usable levels");

  const int next = *played + (events[0]["ArgumentValue"] == Json("win") ? 1 : 0);
  Json levels = JsonObject();
  for (int level = next; level < next + 3; ++level)
    levels.Set(ToText(level), JsonArray{JsonObject{{"expected_attempts", std::round(expected * 10) / 10}}});
  return Reply(
      JsonObject{{"levels", levels},
                 {"attributes", JsonObject{{"ml_inference_id", fmt::format("{:08x}", Crc32(events.Dump()))}}}});
}

}  // namespace

fs::path Server::ShippedContent() { return Resources::Path("server"); }

Server::Server(fs::path content)
    : settings(ReadJson(content / "settings.json")),
      initSections(ReadJson(content / "init.json")),
      rewards(ReadJson(content / "rewards.json")),
      liveOps(content / "liveops"),
      bidding(ReadJson(content / "bidding.json")),
      content_(std::move(content)) {
  const Json keys = ReadJson(content_ / "keys.json");
  tokenKey = keys["token_key"].As<std::string>();
  signatureKey = keys["signature_key"].As<std::string>();
  chatToken = keys["chat_token"].Or(std::string());
}

HttpResponse Server::Answer(const HttpRequest& request) {
  const auto uri = Uri::Parse(request.url);
  if (!uri) return Error(400, kBadRequest, "Malformed address");
  const std::string origin = TrimEnd(Uri{.scheme = uri->scheme, .host = uri->host, .port = uri->port}.ToString(), "/");
  const std::string_view path = uri->path;

  if (auto answer = liveOps.Answer(origin, path, request)) return std::move(*answer);
  if (request.method == "POST" && path == "/bks/auction") return AnswerAuction(request);
  if (request.method == "POST" && (path == "/api/chat.postMessage" || path == "/api/files.upload"))
    return AnswerChat(path.substr(5), request);
  if (request.method == "POST" && (path.starts_with(kApiRoot) || path == kPushTokens))
    return AnswerCall(origin, path.substr(path == kPushTokens ? 0 : kApiRoot.size()), request);
  if (request.method != "GET") return NotFound();
  if (path == "/probe") return {.status = 200, .body = fmt::format("{:{}}", "Quendrix", kProbePageSize)};
  if (auto file = TestFile(path)) return std::move(*file);
  return File(origin, path);
}

HttpResponse Server::AnswerCall(const std::string& origin, std::string_view endpoint, const HttpRequest& request) {
  // Signing is optional, but a signature that is there must be right.
  if (const auto signature = request.headers.find("Signature");
      signature != request.headers.end() && signature->second != ToHex(HmacSha256(signatureKey, request.body)))
    return Error(401, kBadSignature, "Invalid signature");
  const Json body = Json::TryParse(request.body).value_or(Json());
  if (!body.IsObject()) return Error(400, kBadRequest, "The body is no JSON object");
  const auto text = [&](std::string_view name) { return body[name].Or(std::string()); };
  // The notification service's one call is unsigned and names its install, as the start-up call does.
  if (endpoint == kPushTokens) return AnswerPushToken(body);

  if (endpoint == "/install_init") {
    // The game names its app by text, the download bench by number.
    if ((text("app_id").empty() && !body["app_id"].IsNumber()) || text("install_id").empty())
      return Error(kRefused, kBadRequest, "app_id and install_id are required");
    return InitResponse(origin, text("install_id"));
  }

  const std::string token = text("token"), installId = token.substr(0, token.rfind('.'));
  if (token.empty()) return Error(kRefused, kTokenIsEmpty, "Token is empty");
  if (token != TokenOf(installId)) return Error(kRefused, kInvalidToken, "Invalid token");

  if (endpoint == "/init") return InitResponse(origin, installId);
  // Written around the grants, which may be thousands, rather than copied into an answer.
  if (endpoint == "/rewards/unconsumed") return Reply(fmt::format(R"({{"items":{}}})", rewards.Dump()));
  if (endpoint == "/rewards/consume") {
    for (const Json& id : body["user_reward_ids"].Items())
      std::erase_if(rewards.EditItems(), [&](const Json& grant) { return grant["user_reward_id"] == id; });
    return Reply(JsonObject());
  }
  if (endpoint == "/dusk_meadow/ml/journey/difficulty") return JourneyDifficulty(body["events"]);
  if (endpoint == "/events/log") return AnswerEvents(body);
  return NotFound();
}

// A token proves itself, so nothing need be stored; changing the key expires them all.
std::string Server::TokenOf(const std::string& installId) const {
  return installId + "." + ToHex(HmacSha256(tokenKey, installId));
}

HttpResponse Server::InitResponse(const std::string& origin, const std::string& installId) const {
  Json response = JsonObject{{"token", TokenOf(installId)},
                             {"account", JsonObject{{"public_id", ToUpper(ToHex(Sha256(installId)).substr(0, 10))}}},
                             {"settings", settings}};
  std::error_code noFolder;
  const std::set<fs::path> files(fs::directory_iterator(content_ / "public/configs", noFolder), {});
  // The game caches a file by its address, so the address changes with the content.
  for (const fs::path& file : files)
    response.Edit("configs")
        .Edit(file.stem().string())
        .Set("url", fmt::format("{{server}}/configs/{}?v={:08x}", EscapeUriData(file.filename().string()),
                                Crc32(Read(file).value_or(""))));
  // A bundle's sidecar is cached by the address too, and the address must end in the bundle's name.
  for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(content_ / "public" / kBundles, noFolder), {}))
    if (const auto sidecar = Read(file.string() + ".manifest"))
      response.Edit("asset_bundle_config")
          .Edit(file.filename().string())
          .Set("url", fmt::format("{{server}}/@{:08x}/{}/{}", Crc32(*sidecar), kBundles,
                                  EscapeUriData(file.filename().string())));
  response.MergePatch(initSections);
  // The debug section marks a debug install, so it goes only with a remote configuration that turns debug on.
  if (!settings["debug"]["enabled"].Or(false)) response.Remove("debug");
  // The chat bot's token is a key, so unless the content names one it is kept with the keys.
  if (const Json& slack = response["debug"]["slack_config"]; slack.IsObject() && !slack.Contains("token"))
    response.Edit("debug").Edit("slack_config").Set("token", chatToken);

  HttpResponse reply = Reply(response);
  reply.body = Replace(reply.body, "{server}", origin);
  return reply;
}

HttpResponse Server::File(const std::string& origin, std::string_view path) const {
  fs::path file = content_ / "public";
  for (const std::string& escaped : Split(path, "/", EmptyParts::Skip)) {
    const std::string segment = UnescapeUriData(escaped);
    if (!IsPlainSegment(segment)) return NotFound();
    if (!segment.starts_with('@')) file /= segment;
  }
  auto bytes = Read(file);
  if (!bytes) return NotFound();
  // The configurations name other files of this server, as the start-up response does.
  if (file.parent_path() == content_ / "public/configs") *bytes = Replace(*bytes, "{server}", origin);
  return {.status = 200, .body = std::move(*bytes)};
}

}  // namespace Backend
