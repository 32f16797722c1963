#include "engine/io/modules.h"

#include <dlfcn.h>

namespace Engine {

void* ModuleFunction(std::string_view module, const char* name) {
  const auto path =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / fmt::format("quendrix-{}.so", module);
  // Opening an open module again only counts it, and it is never closed: its code may still be on the stack.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ModuleError(fmt::format("Cannot load the {} module: {}", module, dlerror()));
  void* function = dlsym(handle, name);
  if (!function) throw ModuleError(fmt::format("The {} module has no {}", module, name));
  return function;
}

}  // namespace Engine
