/*
 * Compiles a pattern once and shares the result between copies of a Regex.
 */
#include "engine/core/regex.h"

#include <regex>

namespace Engine {

struct Regex::Compiled {
  std::regex expression;
};

Regex::Regex(std::string_view pattern) {
  try {
    compiled_ = std::make_shared<Compiled>(std::regex(std::string(pattern)));
  } catch (const std::regex_error& error) {
    throw std::invalid_argument(fmt::format("Bad regular expression \"{}\": {}", pattern, error.what()));
  }
}

bool Regex::IsMatch(std::string_view text) const {
  // The length is checked first, so the recursive search never starts on a longer text.
  return text.size() <= kLongestText && std::regex_search(text.begin(), text.end(), compiled_->expression);
}

}  // namespace Engine
