// The live-operations server's answers to its start, its campaigns and its piggy bank, read as the client reads them:
// each is refused or read, and the campaigns, which are kept on disk for the next start, read back from what is kept
// as they were.
#include "fuzz/fuzz_app.h"
#include "liveops/client/protocol.h"

using namespace Corvane::LiveOps;

namespace {

template <class T>
void Read(const Engine::Json& body, bool kept = false) {
  T answer;
  try {
    answer = Engine::FromJson<T>(body);
  } catch (const Engine::JsonError&) {
    return;
  }
  const std::string written = Engine::ToJsonText(answer);
  if (kept) Fuzzing::Require(Engine::ToJsonText(Engine::ParseJson<T>(written)) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  std::optional<Engine::Json> body = Engine::Json::TryParse(Fuzzing::TextOf(data, size));
  if (!body) return 0;
  Read<InitResponse>(*body);
  Read<LiveOpsCampaignsResponse>(*body, true);
  Read<PiggyBankResponse>(*body);
  return 0;
}
