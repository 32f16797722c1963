// A consent string, as the consent form answers it: it is refused, or gives purposes that write back to a string with
// the same purposes.
#include "engine/core/bytes.h"
#include "fuzz/fuzz_app.h"
#include "platform/consent_form.h"

using namespace Engine::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TcfPurposes purposes;
  try {
    purposes = ParseTcfPurposes(Fuzzing::TextOf(data, size));
  } catch (const Engine::BadData&) {
    return 0;
  }
  Fuzzing::Require(ParseTcfPurposes(MakeTcfString(purposes)) == purposes);
  return 0;
}
