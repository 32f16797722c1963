// A configuration as the server sends it, taken as each of its downloads takes it: the classic and the level
// difficulty files and the mechanics file. Whatever is cached must be what its reader accepts.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/mechanics_state.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string text(Fuzzing::TextOf(data, size));
  using State = InvisibleHandConfigState;

  State::Get().InvisibleHandJsonClassicCdnUrl = "https://configs.invalid/classic.json?v=1";
  State::SetInvisibleHandClassicJson(text, true);
  State::SetInvHandToClassic();

  const std::string url = "https://configs.invalid/level.json";
  const Files::Path cached = DataDirectory::Persistent() / "inv-hand-overrides/level.json";
  State::AddInvisibleHandConfigDataAndSave(url, text, true);
  Fuzzing::Require(!Files::Exists(cached) || State::LoadCachedConfigForUrl(url));
  Files::Delete(cached);
  State::Get().InvisibleHandConfigConfigData.clear();

  MechnicsConfig::LoadAndSetCurrentCmd::Execute(text, "[Online]");
  return 0;
}
