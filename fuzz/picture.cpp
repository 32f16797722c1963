// A picture as it arrives: a puzzle's image or a piece's from the content server, or one inside a bundle. It decodes to
// the size that its header claims, whole or in bands, or is refused; and a block of it read by bands, as a puzzle's
// pieces are, is handed over from the top, inside the block, and ends as the block that reading it whole gives.
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

namespace {

// Reads the block of `size` at `from` of a picture file of the size its header claims by bands, as a piece is cut.
void ReadBlockByBands(App& app, const std::shared_ptr<const Texture>& texture, Vec2i from, Vec2i size) {
  const auto taken = std::make_shared<Bitmap>(size);
  const auto top = std::make_shared<int>(size.y);
  const auto finished = std::make_shared<int>(0);
  const Task<> read = Texture::ReadBandsInBackground(
      texture, from, size,
      [taken, top, finished, size](const Bitmap& band, int bottom) {
        // The whole, after bands of a file that turns out damaged, starts again from the top.
        if (bottom == 0 && band.Size().y == size.y) *top = size.y;
        Fuzzing::Require(!*finished && band.Size().x == size.x && bottom >= 0 && bottom + band.Size().y == *top);
        taken->Copy(band, {}, band.Size(), {0, bottom});
        *top = bottom;
      },
      [top, finished] {
        Fuzzing::Require(*top == 0);
        ++*finished;
      });
  while (!read.IsDone()) app.RunFrame(0);
  Fuzzing::Require(*finished == 1 && *taken == texture->Read(from, size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  App& app = Fuzzing::StartApp();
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
  if (!claimed) return 0;
  const auto texture = std::make_shared<const Texture>(
      *claimed, [bytes = std::string(file)] { return std::optional(bytes); }, "The picture", TextureFilter::Linear,
      Texture::Loaded::Readable);
  ReadBlockByBands(app, texture, {}, *claimed);
  // A block cut from inside, narrower and shorter than the whole, where the picture has room for one.
  const Vec2i from = *claimed / 4, cut = *claimed - from - *claimed / 3;
  if (glm::all(glm::greaterThan(cut, Vec2i(0)))) ReadBlockByBands(app, texture, from, cut);
  return 0;
}
