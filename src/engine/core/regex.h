// Regular expressions (ECMAScript syntax), kept behind this header because <regex> is slow to compile.
#pragma once

#include "engine/core/std.h"

namespace Engine {

class Regex {
 public:
  // The matcher recurses for each character, so a longer text never matches instead of overflowing the stack.
  static constexpr std::size_t kLongestText = 2048;

  // Throws std::invalid_argument for a malformed pattern.
  explicit Regex(std::string_view pattern);

  // Anywhere in the text, unless the pattern is anchored.
  bool IsMatch(std::string_view text) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace Engine
