// How a configuration record reports what is wrong with it. It has a `void Validate(ValidationResult&) const`, and the
// errors of the records inside it are listed under dotted paths.
#pragma once

#include "prelude.h"

namespace Corvane {

struct ValidationResult {
  void AddError(const std::string& error) { Errors.push_back(Prefix.empty() ? error : Prefix + ": " + error); }
  bool IsError() const { return !Errors.empty(); }

  std::string Prefix;
  std::vector<std::string> Errors;
};

template <class T>
concept IValidatable = requires(const T& record, ValidationResult& result) { record.Validate(result); };

struct ValidatableExtensions {
  static ValidationResult Validate(const IValidatable auto& record) {
    ValidationResult result;
    record.Validate(result);
    return result;
  }

  static void ValidateWithPrefix(const IValidatable auto& record, ValidationResult& result, const std::string& prefix) {
    const std::string outer = result.Prefix;
    result.Prefix = outer.empty() ? prefix : outer + "." + prefix;
    record.Validate(result);
    result.Prefix = outer;
  }
};

}  // namespace Corvane
