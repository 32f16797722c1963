/*
 * Builds sprites from an index, atlas.json, and the page images that it names, and finds them by
 * name. Load checks the index entry by entry and throws at the first fault, so a caller gets a
 * whole atlas or none. Sprites share their page's texture and differ in the rectangle they show.
 * Lookups by name go through the shipped atlas first and then through the late ones that are
 * bound.
 */
#include "engine/render/atlas.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/json/mapping.h"
#include "engine/render/late_atlases.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

constexpr int kMostPages = 64, kLargestPageSide = 4096;
constexpr float kLargestSpriteSide = 16384;

void Require(bool condition, std::string_view subject, std::string_view fault) {
  if (!condition) throw std::runtime_error(fmt::format("Unsound atlas: \"{}\" {}", subject, fault));
}

// Reads N numbers from a list in the record. An entry that is no number becomes -1 and so fails
// the same range check as a negative one.
template <std::size_t N>
std::array<float, N> Numbers(const Json& record, std::string_view member, float largest) {
  std::array<float, N> numbers;
  for (std::size_t i = 0; i < N; ++i) {
    const Json& number = record[member][i];
    numbers[i] = number.IsNumber() ? number.As<float>() : -1;
    Require(numbers[i] >= 0 && numbers[i] <= largest, member,
            fmt::format("must be {} numbers from 0 to {}", N, largest));
  }
  return numbers;
}

std::shared_ptr<Texture> ReadPage(const Json& record, const Atlas::FileReader& read, const Atlas::PartReader& parts) {
  const std::string file = record["file"].Or<std::string>("");
  // The shipped readers append this name to a folder, so it must be a bare file name.
  Require(IsPlainSegment(file), file, "is no page's name");
  const auto [width, height] = Numbers<2>(record, "size", kLargestPageSide);
  const Vec2i size(width, height);
  Require(size.x > 0 && size.y > 0, file, "has no size");
  // The page gets a way to read its file, not the bytes. The closures hold their own copies of the
  // reader and the name, so they remain valid after Load has returned.
  auto page = std::make_shared<Texture>(size, [=] { return read(file); }, fmt::format("The atlas page {}", file));
  if (parts) page->ReadInPartsWith([=] { return parts(file); });
  return page;
}

// `rect` is the sprite's place on the page in pixels, and `size` is its own size, to which the
// border belongs; the two may differ.
Sprite ReadSprite(std::string_view name, const Json& record, std::span<const std::shared_ptr<Texture>> pages) {
  // A missing page number becomes -1 and fails the check below.
  const int page = record["page"].Or(-1);
  Require(page >= 0 && page < std::ssize(pages), name, "is on no page");
  const Vec2 pageSize = pages[page]->Size();
  const auto [x, y, columns, rows] = Numbers<4>(record, "rect", kLargestPageSide);
  const auto [width, height] = Numbers<2>(record, "size", kLargestSpriteSide);
  // Touching the edge is allowed: on a page 256 wide, x = 224 with 32 columns just fits.
  Require(x + columns <= pageSize.x && y + rows <= pageSize.y, name, "lies outside its page");
  Require(std::min({columns, rows, width, height}) >= 1, name, "has no size");
  const auto [left, bottom, right, top] =
      record.Contains("border") ? Numbers<4>(record, "border", kLargestSpriteSide) : std::array<float, 4>{};
  // Borders may meet but not overlap: 10 and 10 fit a width of 20.
  Require(left + right <= width && bottom + top <= height, name, "is smaller than its border");
  std::optional<Color> middle;
  if (record.Contains("middle")) {
    middle = Color::Parse(record["middle"].Or<std::string>(""));
    Require(middle && middle->a == 1, "middle", "must be an opaque colour, \"#RRGGBB\"");
  }
  // On a page of 256 by 128, the rect 64, 0, 32, 32 gives uv from (0.25, 0) to (0.375, 0.25). A
  // middle colour, which was required to be opaque, makes the middle opaque whatever the record
  // says.
  return {.texture = pages[page],
          .uv = {Vec2(x, y) / pageSize, Vec2(x + columns, y + rows) / pageSize},
          .size = {width, height},
          .border = {left, bottom, right, top},
          .opaque = record["opaque"].Or(false),
          .middle = middle,
          .opaqueMiddle = middle || record["opaque_middle"].Or(false)};
}

// A file of the installation, which nothing writes, read as its bytes are asked for; none if it cannot be opened.
Bitmap::ByteSource ReadInParts(const Files::Path& file) {
  const std::shared_ptr<std::FILE> stream(std::fopen(file.c_str(), "rbe"), [](std::FILE* open) {
    if (open) std::fclose(open);
  });
  // The copies of this source share one stream and its position, so each call goes on where the
  // last one stopped. The file closes when the last copy is gone. A file that did not open reads
  // as empty.
  return [stream](char* out, std::size_t count) { return stream ? std::fread(out, 1, count, stream.get()) : 0; };
}

struct ShippedAtlas : StaticState<ShippedAtlas> {
  Atlas atlas = Atlas::Load([](const std::string& file) { return Files::Read(Resources::Path("atlases") / file); },
                            [](const std::string& file) { return ReadInParts(Resources::Path("atlases") / file); });
};

// The shipped atlas wins when a late one has a sprite of the same name; among the late ones the
// first in the order of `bound` does.
Sprite FindAnywhere(std::string_view name) {
  if (Sprite shipped = Atlas::Shipped().Find(name)) return shipped;
  for (const auto& [tag, atlas] : LateAtlases::Get().bound)
    if (Sprite bundled = atlas->Find(name)) return bundled;
  return {};
}

}  // namespace

Atlas Atlas::Load(FileReader read, PartReader parts) {
  const std::optional<std::string> text = read("atlas.json");
  Require(text.has_value(), "atlas.json", "is missing");
  const Json index = Json::Parse(*text);
  Require(index["pages"].IsArray() && index["pages"].Size() <= kMostPages, "pages", "must be a short list");
  Require(index["sprites"].IsObject(), "sprites", "must be an object");

  // Pages come first, because each sprite refers to one by its position in this list and is
  // checked against that page's size.
  std::vector<std::shared_ptr<Texture>> pages;
  for (const Json& page : index["pages"].Items()) pages.push_back(ReadPage(page, read, parts));
  Atlas atlas;
  for (const auto& [name, sprite] : index["sprites"].Entries()) atlas.sprites[name] = ReadSprite(name, sprite, pages);
  return atlas;
}

const Atlas& Atlas::Shipped() { return ShippedAtlas::Get().atlas; }

// An unknown name gives an empty Sprite and no message; reporting is left to Sprite::Find.
Sprite Atlas::Find(std::string_view name) const {
  const auto found = sprites.find(name);
  return found != sprites.end() ? found->second : Sprite{};
}

Sprite Sprite::Find(std::string_view name) {
  Sprite sprite = FindAnywhere(name);
  if (!sprite) Log::Error("There is no sprite \"{0}\": it would be assets/art/{0}.svg", name);
  return sprite;
}

// For names that may well be missing: unlike Find, it logs nothing.
bool Sprite::Exists(std::string_view name) { return static_cast<bool>(FindAnywhere(name)); }

Sprite Sprite::Of(std::shared_ptr<Texture> texture) {
  // Read before the texture is moved into the sprite. Without a texture the size is zero.
  const Vec2 size = texture ? texture->Size() : Vec2i{};
  return {.texture = std::move(texture), .size = size};
}

}  // namespace Engine
