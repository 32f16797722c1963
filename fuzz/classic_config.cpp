// The classic configuration, read back from the cache as the game does when it cannot download it.
#include "fuzz/fuzz_app.h"
#include "gameplay/core/classic_state.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  ClassicConfigService::CacheConfig(Fuzzing::TextOf(data, size));
  InitClassicConfigCmd::HandleOfflineMode();
  CanPreSeedClassicGridQry::Execute();
  return 0;
}
