// A text with tags, as a translation or a downloaded pop-up gives it: read, shaped, and broken into lines.
#include "engine/render/sprite.h"
#include "engine/ui/typeset.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const TextStyle style;
  const std::array<Sprite, 2> sprites{};
  Typeset typeset(RichText::Parse(Fuzzing::TextOf(data, size), style, sprites), style);
  typeset.Measure(0);
  typeset.Arrange({600, 200});
  typeset.Arrange({40, 0});
  return 0;
}
