/*
 * Splits an address by cutting pieces off one string, checks what is left, and joins the parts
 * again. The escaping functions below work on single components, not on whole addresses.
 */
#include "engine/net/uri.h"

#include <charconv>

#include "engine/core/strings.h"

namespace Engine {
namespace {

bool IsMadeOf(std::string_view text, std::string_view punctuation) {
  return std::ranges::all_of(
      text, [&](unsigned char c) { return (c < 0x80 && std::isalnum(c)) || punctuation.find(c) != punctuation.npos; });
}

// Removes the mark at that position and all after it from the text, and gives what followed the mark.
std::string CutAt(std::string& text, size_t mark) {
  if (mark == text.npos) return {};
  std::string tail = text.substr(mark + 1);
  text.resize(mark);
  return tail;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
  // A blank in the host becomes "%20" too, and then fails the check of the host's characters.
  std::string rest = Replace(Trim(text), " ", "%20");
  const size_t schemeEnd = rest.find("://");
  if (schemeEnd == rest.npos || std::ranges::any_of(rest, [](unsigned char c) { return c < ' '; })) return {};

  Uri uri{.scheme = ToLower(rest.substr(0, schemeEnd))};
  rest.erase(0, schemeEnd + 3);
  // The fragment goes first, as it may contain "?" and "/", and then the query, which may contain
  // "/".
  uri.fragment = CutAt(rest, rest.find('#'));
  uri.query = CutAt(rest, rest.find('?'));
  uri.path += CutAt(rest, rest.find('/'));
  if (const size_t at = rest.rfind('@'); at != rest.npos) {
    uri.host = CutAt(rest, at);
    // CutAt has left the user info in `rest`; this swaps the host back in for the steps below.
    uri.userInfo = std::exchange(rest, uri.host);
  }
  // The colons in "[::1]" are no port mark, while "[::1]:80" is cut at its last colon. An empty
  // port, as in "host:", counts as none.
  if (const std::string port = rest.ends_with(']') ? "" : CutAt(rest, rest.rfind(':')); !port.empty()) {
    // Keeps out signs, so "-1" is malformed.
    uri.port = IsMadeOf(port, "") ? ParseInt(port) : std::nullopt;
    if (!uri.port || *uri.port > 0xFFFF) return {};
  }
  uri.host = ToLower(rest);

  const bool isBracketed = rest.starts_with('[') && rest.ends_with(']');
  if (uri.scheme.empty() || !IsMadeOf(uri.scheme, "+-.") || !IsMadeOf(rest, isBracketed ? "[:.]" : "-._")) return {};
  if (uri.host.empty() && uri.IsHttp()) return {};
  return uri;
}

std::string Uri::ToString() const {
  std::string text = scheme + "://" + (userInfo.empty() ? "" : userInfo + "@") + host;
  if (port) text += ":" + ToText(*port);
  text += path.starts_with('/') ? path : "/" + path;
  if (!query.empty()) text += "?" + query;
  if (!fragment.empty()) text += "#" + fragment;
  return text;
}

std::string EscapeUriData(std::string_view text) {
  std::string escaped;
  for (const char& c : text)
    escaped += IsMadeOf({&c, 1}, "-._~") ? std::string(1, c) : fmt::format("%{:02X}", std::uint8_t(c));
  return escaped;
}

std::string UnescapeUriData(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    std::uint8_t byte = 0;
    const bool isEscape =
        text[0] == '%' && text.size() >= 3 && std::from_chars(&text[1], &text[2] + 1, byte, 16).ptr == &text[2] + 1;
    plain += isEscape ? static_cast<char>(byte) : text[0];
    text.remove_prefix(isEscape ? 3 : 1);
  }
  return plain;
}

// A real "+" is already "%2B" by then, so the two cannot be confused.
std::string UrlEncode(std::string_view text) { return Replace(EscapeUriData(text), "%20", "+"); }
// Blanks come first, or an unescaped "%2B" would turn into one: "a+b%2Bc" gives "a b+c".
std::string UrlDecode(std::string_view text) { return UnescapeUriData(Replace(text, "+", " ")); }

}  // namespace Engine
