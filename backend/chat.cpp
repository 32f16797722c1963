// The chat service's two methods that the game's debug reports use. Each checks the bot's bearer token against the
// one in keys.json; the first opens or answers a thread, the second takes a file as a multipart form. Like the real
// service, a refusal is a 200 whose "ok" is false, but so that --record keeps only what it accepted, it answers 401
// or 400 here.
#include "backend/server.h"

namespace Backend {
namespace {

HttpResponse ChatReply(const Json& body, int status = 200) {
  return {.status = status, .body = body.Dump(), .headers = {{"Content-Type", "application/json"}}};
}

HttpResponse ChatError(std::string_view error, int status) {
  return ChatReply(JsonObject{{"ok", false}, {"error", error}}, status);
}

// The form's fields by name, without the file's bytes; nothing for a body that is no form of that boundary.
std::optional<std::map<std::string, std::string>> FormFields(const HttpRequest& request) {
  const auto type = request.headers.find("Content-Type");
  if (type == request.headers.end()) return std::nullopt;
  const std::size_t at = type->second.find("boundary=");
  if (!type->second.starts_with("multipart/form-data") || at == std::string::npos) return std::nullopt;
  const std::string delimiter = "--" + type->second.substr(at + 9);
  std::map<std::string, std::string> fields;
  std::size_t start = request.body.find(delimiter);
  if (start == std::string::npos) return std::nullopt;
  for (;;) {
    start += delimiter.size();
    if (request.body.compare(start, 2, "--") == 0) return fields;
    const std::size_t headersEnd = request.body.find("\r\n\r\n", start), end = request.body.find(delimiter, start);
    if (headersEnd == std::string::npos || end == std::string::npos || headersEnd > end) return std::nullopt;
    const std::string headers = request.body.substr(start, headersEnd - start);
    const std::size_t name = headers.find("name=\"");
    if (name == std::string::npos) return std::nullopt;
    const std::string key = headers.substr(name + 6, headers.find('"', name + 6) - name - 6);
    fields[key] = headers.find("filename=\"") != std::string::npos
                      ? fmt::format("{} bytes", end - headersEnd - 6)
                      : request.body.substr(headersEnd + 4, end - headersEnd - 6);
    start = end;
  }
}

}  // namespace

HttpResponse Server::AnswerChat(std::string_view method, const HttpRequest& request) {
  const auto authorization = request.headers.find("Authorization");
  if (chatToken.empty() || authorization == request.headers.end() || authorization->second != "Bearer " + chatToken)
    return ChatError("invalid_auth", 401);

  if (method == "chat.postMessage") {
    const Json body = Json::TryParse(request.body).value_or(Json());
    if (!body.IsObject() || !body["channel"].IsString() || !body["blocks"].IsArray() || body["blocks"].Size() == 0)
      return ChatError("invalid_arguments", 400);
    const std::string thread = body["thread_ts"].Or(std::string());
    const std::string ts = fmt::format("1700000000.{:06}", ++chatMessages_);
    return ChatReply(JsonObject{{"ok", true}, {"channel", body["channel"]}, {"ts", ts}, {"thread_ts", thread}});
  }
  const auto fields = FormFields(request);
  if (!fields || !fields->contains("file") || !fields->contains("channels")) return ChatError("invalid_form_data", 400);
  return ChatReply(JsonObject{{"ok", true}, {"file", JsonObject{{"name", fields->at("filename")}}}});
}

}  // namespace Backend
