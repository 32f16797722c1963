#include "kit/core/web_http_client.h"

#include "engine/core/bytes.h"
#include "engine/io/json_in_background.h"
#include "engine/net/http.h"
#include "engine/net/uri.h"
#include "kit/core/sdk.h"

namespace Corvane::Network {
namespace {

const char* ToHttpVerb(HttpMethod method) {
  return std::array{"GET", "POST", "PUT", "DELETE"}[static_cast<int>(method)];
}

std::string AddressOf(std::string_view base, std::string_view path, HttpMethod method, const Json& request) {
  std::optional<Uri> uri = Uri::Parse(Trim(base, "/"));
  if (!uri) throw std::invalid_argument(fmt::format("\"{}\" is no base address", base));
  uri->path = fmt::format("{}{}", path.starts_with('/') ? "" : "/", path);
  if (method == HttpMethod::Get) uri->query = WebHttpClient::GetQuery(request);
  return uri->ToString();
}

}  // namespace

// Masking the start alone is enough, since a token that it cuts off is masked to its end.
std::string ShownBody(std::string_view body, std::string_view nameEnd) {
  constexpr std::size_t kShownBytes = 4 << 10;
  if (body.size() <= kShownBytes) return MaskTokens(body, nameEnd);
  return fmt::format("{}... ({} bytes in all)", MaskTokens(body.substr(0, kShownBytes), nameEnd), body.size());
}

std::string MaskTokens(std::string_view text, std::string_view nameEnd) {
  const std::string kNameEnd = ToLower(nameEnd) + "\"";
  const std::string lower = ToLower(text);
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t at = 0; (at = lower.find(kNameEnd, at)) != lower.npos;) {
    const std::size_t nameEnd = at + kNameEnd.size();
    at = text.find_first_not_of(" \t\r\n:", nameEnd);
    if (at == text.npos || at == nameEnd || text[at] != '"') continue;
    masked.append(text.substr(copied, ++at - copied)).append("***");
    while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
    copied = std::min(at, text.size());
  }
  return masked.append(text.substr(copied));
}

void WebHttpClient::SetSignatureKey(std::string_view key) {
  if (!key.empty()) signatureKey_ = key;
}

std::string WebHttpClient::ComputeSignature(std::string_view bytes) const {
  if (!signatureKey_.empty()) return ToHex(HmacSha256(signatureKey_, bytes));
  SDK::Logger().Error("[CRVSDK][Http] Please set non-empty signature key to compute signatures.");
  return "";
}

std::string WebHttpClient::GetQuery(const Json& request) {
  return Join(request.Entries(), "&", [](const auto& member) {
    const auto& [name, value] = member;
    const std::string text = value.IsNull()     ? ""
                             : value.IsBool()   ? ToText(value == Json(true))
                             : value.IsString() ? value.ToString()
                                                : value.Dump(true);
    return name + "=" + UrlEncode(text);
  });
}

Task<ResponseStatus> WebHttpClient::Send(std::string path, HttpMethod method, Json request, std::string body,
                                         bool isSigned, std::function<void(int, const Json&)> read) {
  ResponseStatus result;
  if (BaseAddress.empty()) co_return result;
  // Only a GET puts the request into its address.
  const Json shownRequest = method == HttpMethod::Get ? Json::TryParse(MaskTokens(body)).value_or(Json()) : Json();
  const std::string shown =
      fmt::format("{} \"{}\"", ToHttpVerb(method), AddressOf(BaseAddress, path, method, shownRequest));
  SDK::Logger().Info("[CRVSDK][Http] Request {}\n{}\n", shown, ShownBody(body));

  HttpRequest message{.url = AddressOf(BaseAddress, path, method, request),
                      .method = ToHttpVerb(method),
                      .timeout = SDKCore::Get().callDeadline};
  if (method == HttpMethod::Post || method == HttpMethod::Put) {
    message.body = body;
    message.headers["Content-Type"] = "application/json";
    if (const std::string signature = isSigned ? ComputeSignature(body) : ""; !signature.empty())
      message.headers["Signature"] = signature;
  }
  if (!BearerTokenAuthorization.empty()) message.headers["Authorization"] = "Bearer " + BearerTokenAuthorization;

  HttpResponse response = co_await Http::Get().Send(message).Response();
  const std::string shownBody = ShownBody(response.body);  // The body itself goes to its parse.
  const std::string outcome = fmt::format("{} {} isDone: True result: {}", shown, response.status, response.Result());
  SDK::Logger().Info("[CRVSDK][Http] Response {} time: {} ms\n{}\n", outcome,
                     (DateTime::UtcNow() - result.RequestStartTime).TotalMilliseconds(), shownBody);

  result.HttpStatusCode = response.status;
  if (response.Result() == HttpResult::ConnectionError) {
    SDK::Logger().Info("[CRVSDK][Http] webRequest failed with error code: {}", response.status);
    co_return result;
  }
  std::string reason;
  try {
    if (response.status < 500) {
      const JsonParse parse = co_await ParseOffTheFrame(
          std::make_shared<const std::string>(IsBlank(response.body) ? "{}" : std::move(response.body)));
      read(response.status, parse.Tree());
    }
    result.StatusCode = StatusCode::Completed;
  } catch (const JsonSyntaxError&) {
    reason = "the body is no JSON";
  } catch (const JsonError& error) {
    reason = MaskTokens(error.what());  // A shape error may quote a member, which may be a token.
  }
  if (!reason.empty()) {
    SDK::Logger().Error("[CRVSDK][Http] Failed to deserialize response {}\n{}\n", outcome, shownBody);
    Log::Write(LogLevel::Exception, fmt::format("ServerResponseDeserializationException: {}\n{}", reason, path));
  }
  co_return result;
}

}  // namespace Corvane::Network
