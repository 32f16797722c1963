// Absolute addresses, taken apart, and the escaping of what goes into them.
#pragma once

#include "engine/core/std.h"

namespace Engine {

// `scheme://userInfo@host:port/path?query#fragment`. The parts keep their escapes.
struct Uri {
  std::string scheme, userInfo, host;  // The scheme and the host are in lower case.
  std::optional<int> port;
  std::string path = "/", query, fragment;

  // Nothing for a relative or malformed address. Blanks after the host are escaped.
  static std::optional<Uri> Parse(std::string_view text);

  bool IsHttp() const { return scheme == "http" || scheme == "https"; }
  std::string ToString() const;
  bool operator==(const Uri&) const = default;
};

// Writes all but letters, digits and "-._~" as %XX.
std::string EscapeUriData(std::string_view text);
std::string UnescapeUriData(std::string_view text);
// The same for a query's values, where a blank is "+".
std::string UrlEncode(std::string_view text);
std::string UrlDecode(std::string_view text);

}  // namespace Engine
