// A picture as it arrives: a puzzle's image or a piece's from the content server, or one inside a bundle. It decodes to
// the size that its header claims, whole or in bands, or is refused.
#include "engine/render/bitmap.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = Fuzzing::TextOf(data, size);
  const std::optional<Vec2i> claimed = Bitmap::SizeOf(file);
  const std::optional<Bitmap> whole = Bitmap::Decode(file);
  Fuzzing::Require(!whole || (claimed && whole->Size() == *claimed));
  // Bands come from the top, each with the row that is its bottom, and a file that decodes ends at row 0.
  int top = claimed ? claimed->y : 0;
  const bool banded = Bitmap::DecodeBands(file, 7, [&](const Bitmap band, int bottom) {
    Fuzzing::Require(claimed && band.Size().x == claimed->x && bottom + band.Size().y == top && bottom >= 0);
    top = bottom;
  });
  Fuzzing::Require(!banded || top == 0 || top == (claimed ? claimed->y : 0));
  return 0;
}
