/*
 * Keeps a stack of destroy functions and runs it down at teardown.
 */
#include "engine/core/static_state.h"

namespace Engine {
namespace {

std::vector<void (*)()> teardowns;

}  // namespace

void Detail::AtStaticTeardown(void (*destroy)()) { teardowns.push_back(destroy); }

void Detail::TearDownStatics() {
  while (!teardowns.empty()) {
    const auto destroy = teardowns.back();
    // Popped before the call, because destroy() may push a new entry.
    teardowns.pop_back();
    destroy();
  }
}

const Object& WholeRun() { return Static<Object>(); }

}  // namespace Engine
