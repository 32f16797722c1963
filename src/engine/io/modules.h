// The program's parts that are opened only when first needed: each is a shared module beside the executable, so that
// the libraries it uses are mapped from then on and not at the start.
#pragma once

#include "engine/core/std.h"

namespace Engine {

struct ModuleError : std::runtime_error {
  using runtime_error::runtime_error;
};

// The function `name` of the module `quendrix-MODULE.so`. A module stays open once opened. Throws ModuleError, which
// names the module and what is missing, when the module, a library that it uses or the function is not there.
void* ModuleFunction(std::string_view module, const char* name);

template <class Function>
Function* ModuleFunction(std::string_view module, const char* name) {
  return reinterpret_cast<Function*>(ModuleFunction(module, name));
}

}  // namespace Engine
