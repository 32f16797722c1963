#include "engine/ui/typeface.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include <numeric>

#include "engine/core/static_state.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

constexpr float kPixelsPerEm = 96;
constexpr int kMarginPixels = Typeface::kMargin * kPixelsPerEm;
constexpr int kPageWidth = 1024, kFirstPageHeight = 256, kMostPageHeight = 1024;

template <auto destroy>
struct Destroy {
  void operator()(auto* object) const { destroy(object); }
};
template <class T, auto destroy>
using Owned = std::unique_ptr<T, Destroy<destroy>>;

struct Edge {
  Vec2 from, to;
};

// A glyph's contours as straight edges, in pixels.
class Contours {
 public:
  Contours(FT_Outline& outline, float pixelsPerUnit) : scale_(pixelsPerUnit) {
    using Point = const FT_Vector*;
    static constexpr FT_Outline_Funcs kSteps{
        [](Point to, void* self) { return static_cast<Contours*>(self)->Move(to); },
        [](Point to, void* self) { return static_cast<Contours*>(self)->Curve({to}); },
        [](Point a, Point to, void* self) { return static_cast<Contours*>(self)->Curve({a, to}); },
        [](Point a, Point b, Point to, void* self) { return static_cast<Contours*>(self)->Curve({a, b, to}); }};
    FT_Outline_Decompose(&outline, &kSteps, this);
  }

  std::vector<Edge> edges;
  Rect bounds{Vec2(1e9f), Vec2(-1e9f)};

 private:
  int Move(const FT_Vector* to) {
    pen_ = Vec2(to->x, to->y) * scale_;
    return 0;
  }

  // A Bézier curve of any degree, from the pen.
  int Curve(std::initializer_list<const FT_Vector*> points) {
    std::array<Vec2, 4> controls{pen_};
    int degree = 0;
    for (const FT_Vector* point : points) controls[++degree] = Vec2(point->x, point->y) * scale_;
    // Enough to stay within about a twentieth of a pixel of the curve.
    float bend = 0;
    for (int i = 1; i < degree; ++i)
      bend = std::max(bend, glm::length(controls[i - 1] - 2.f * controls[i] + controls[i + 1]));
    const int pieces = 1 + static_cast<int>(std::sqrt(bend * 14));

    for (int piece = 1; piece <= pieces; ++piece) {
      auto at = controls;
      for (int left = degree; left > 0; --left)
        for (int i = 0; i < left; ++i) at[i] = glm::mix(at[i], at[i + 1], static_cast<float>(piece) / pieces);
      if (at[0] != pen_) edges.push_back({pen_, at[0]});
      pen_ = at[0];
      bounds = {glm::min(bounds.min, pen_), glm::max(bounds.max, pen_)};
    }
    return 0;
  }

  float scale_;
  Vec2 pen_{};
};

// Exact distances, found by letting each edge visit only the pixels within the margin of it. `origin` is the point of
// the glyph at the field's bottom-left corner, and `corner` is where that goes on the page.
void PaintDistances(std::span<const Edge> edges, Vec2 origin, Vec2i size, Bitmap& page, Vec2i corner) {
  std::vector<float> squares(size.x * size.y, kMarginPixels * kMarginPixels);
  std::vector<int> crossings(squares.size());
  for (const Edge& edge : edges) {
    // From here on, whole coordinates are the centres of pixels.
    const Vec2 from = edge.from - origin - 0.5f, to = edge.to - origin - 0.5f, span = to - from;
    const Vec2 along = span / std::max(glm::dot(span, span), 1e-12f);
    const Vec2i low = glm::max(Vec2i(glm::min(from, to)) - kMarginPixels, 0);
    const Vec2i high = glm::min(Vec2i(glm::max(from, to)) + kMarginPixels, size - 1);
    for (int y = low.y; y <= high.y; ++y) {
      float* row = &squares[y * size.x];
      const float dy = y - from.y;
      for (int x = low.x; x <= high.x; ++x) {
        const float dx = x - from.x, t = Clamp01(dx * along.x + dy * along.y);
        const float offX = dx - t * span.x, offY = dy - t * span.y, square = offX * offX + offY * offY;
        row[x] = square < row[x] ? square : row[x];
      }
      if ((from.y <= y) != (to.y <= y))
        crossings[y * size.x + CeilToInt(from.x + span.x * Clamp01(dy / span.y))] += span.y > 0 ? 1 : -1;
    }
  }

  // The windings are summed along each row first, so that the distances become bytes many pixels at a time (a square
  // root that sets no errno, since no square is negative).
  for (int y = 0; y < size.y; ++y) {
    const auto row = page.Row(corner.y + y).subspan(corner.x);
    int* const windings = &crossings[y * size.x];
    std::partial_sum(windings, windings + size.x, windings);
    const float* const rowSquares = &squares[y * size.x];
    for (int x = 0; x < size.x; ++x) {
      const float distance = __builtin_elementwise_sqrt(rowSquares[x]) / kMarginPixels;
      row[x] = static_cast<std::uint8_t>(128 + 127.5f * (windings[x] != 0 ? distance : -distance));
    }
  }
}

}  // namespace

struct Typeface::Libraries {
  Owned<hb_blob_t, hb_blob_destroy> file;
  Owned<hb_font_t, hb_font_destroy> font;
  Owned<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};
  float emsPerUnit = 0;
  Owned<FT_LibraryRec_, FT_Done_FreeType> freeType;  // It owns the face. Both wait for the first picture.
  FT_Face face = nullptr;

  FT_Outline* LoadOutline(std::uint32_t id) {
    if (FT_Library library; !freeType && FT_Init_FreeType(&library) == 0) {
      freeType.reset(library);
      unsigned length = 0;
      const auto* bytes = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(file.get(), &length));
      if (FT_New_Memory_Face(library, bytes, length, 0, &face) != 0) face = nullptr;
    }
    return face && FT_Load_Glyph(face, id, FT_LOAD_NO_SCALE) == 0 ? &face->glyph->outline : nullptr;
  }
};

namespace {

// A glyph's distances to paint: its edges, and the rectangle that they fill, in pixels from the pen.
struct Field {
  std::vector<Edge> edges;
  Rect rect;

  Vec2i Size() const { return rect.Size(); }
  Bitmap Paint() const {
    Bitmap pixels(Size(), PixelFormat::Alpha);
    PaintDistances(edges, rect.min, Size(), pixels, {});
    return pixels;
  }
};

// None for a glyph without ink.
std::optional<Field> FieldOf(Typeface::Libraries& face, std::uint32_t id) {
  FT_Outline* outline = face.LoadOutline(id);
  if (!outline) return std::nullopt;
  Contours contours(*outline, kPixelsPerEm * face.emsPerUnit);
  if (contours.edges.empty()) return std::nullopt;
  return Field{
      std::move(contours.edges),
      {glm::floor(contours.bounds.min) - Vec2(kMarginPixels), glm::ceil(contours.bounds.max) + Vec2(kMarginPixels)}};
}

// Where a glyph lies on a page, and the font that paints it there again.
struct PlacedGlyph {
  std::shared_ptr<Typeface::Libraries> face;
  std::uint32_t id;
  Vec2i corner;
};
using PlacedGlyphs = std::vector<PlacedGlyph>;

// The fonts, and the page that their glyphs are being added to, shelf by shelf. A page keeps no pixels: the driver
// takes each glyph alone as it is added, and where it needs the whole page, every glyph is painted again.
struct Fonts : StaticState<Fonts> {
  // Where the next glyph of that size goes: its shelf, or the next, of this page.
  Vec2i Next(Vec2i size) const { return cursor.x + size.x > kPageWidth ? Vec2i(0, shelfTop) : cursor; }
  bool NeedsPage(Vec2i size) const { return !page || Next(size).y + size.y > kMostPageHeight; }

  // A glyph's corner on the page. The page is made anew for a first glyph, and twice as high (or more) for a glyph that
  // would pass its top.
  Vec2i Reserve(Vec2i size) {
    if (NeedsPage(size)) {
      glyphs = std::make_shared<PlacedGlyphs>();
      MakePage(kFirstPageHeight);
      ++pages;
      cursor = {};
      shelfTop = 0;
    } else {
      cursor = Next(size);
    }
    shelfTop = std::max(shelfTop, cursor.y + size.y);
    if (shelfTop > page->Size().y) MakePage(std::bit_ceil(unsigned(shelfTop)));
    return std::exchange(cursor, cursor + Vec2i(size.x, 0));
  }

  void MakePage(int height) {
    const Vec2i size(kPageWidth, height);
    page = std::make_shared<Texture>(size, PixelFormat::Alpha, [height, glyphs = glyphs](const auto& store) {
      for (const PlacedGlyph& glyph : *glyphs)
        if (const auto field = FieldOf(*glyph.face, glyph.id); field && glyph.corner.y + field->Size().y <= height)
          store(glyph.corner, field->Paint());
    });
  }

  std::array<std::optional<Typeface>, 2> faces;
  std::shared_ptr<Texture> page;
  std::shared_ptr<PlacedGlyphs> glyphs;  // Those of the page, which a page grown from it shares.
  int pages = 0;                         // Made since the glyphs last started afresh.
  Vec2i cursor{};
  int shelfTop = 0;
};

}  // namespace

Typeface& Typeface::Of(Font font) {
  std::optional<Typeface>& face = Fonts::Get().faces[static_cast<int>(font)];
  if (!face) face.emplace(Resources::Path(font == Font::Black ? "fonts/Mplus2-Black.otf" : "fonts/Mplus2-Bold.otf"));
  return *face;
}

Typeface::Typeface(const std::filesystem::path& file) : libraries_(std::make_shared<Libraries>()) {
  libraries_->file.reset(hb_blob_create_from_file(file.c_str()));
  const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(libraries_->file.get(), 0));
  if (hb_face_get_glyph_count(face.get()) == 0)
    throw std::runtime_error(fmt::format("The font {} is missing or damaged; build the game again", file.string()));
  libraries_->font.reset(hb_font_create(face.get()));
  libraries_->emsPerUnit = 1.f / hb_face_get_upem(face.get());
}

Typeface::~Typeface() = default;

void Typeface::Shape(std::u32string_view text, int first, int count, std::vector<ShapedGlyph>& glyphs) {
  // Each character must keep a glyph of its own, to be coloured, revealed and edited alone.
  static constexpr hb_feature_t kNoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END};
  hb_buffer_t* buffer = libraries_->buffer.get();
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), text.size(), first, count);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(libraries_->font.get(), buffer, &kNoLigatures, 1);

  unsigned length = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
  const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
  const float scale = libraries_->emsPerUnit;
  for (unsigned i = 0; i < length; ++i)
    glyphs.push_back({infos[i].codepoint, static_cast<int>(infos[i].cluster), places[i].x_advance * scale,
                      Vec2(places[i].x_offset, places[i].y_offset) * scale});
}

std::u32string Typeface::MissingCharacters(std::u32string_view text) const {
  std::u32string missing;
  for (const char32_t character : text) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(libraries_->font.get(), character, &glyph) &&
        missing.find(character) == std::u32string::npos)
      missing += character;
  }
  return missing;
}

const GlyphPicture& Typeface::Picture(std::uint32_t id, DrawList* drawing) {
  const auto [entry, isNew] = pictures_.try_emplace(id);
  GlyphPicture& picture = entry->second;
  const std::optional<Field> field = isNew ? FieldOf(*libraries_, id) : std::nullopt;
  if (!field) return picture;
  const Vec2i size = field->Size();
  if (size.x > kPageWidth || size.y > kMostPageHeight) return picture;
  Fonts& fonts = Fonts::Get();
  if (fonts.NeedsPage(size) && fonts.pages == kMostPages) {
    // Every other glyph of both fonts is drawn again, onto the new pages, when it is next shown; the old pages go once
    // nothing draws them.
    for (auto& face : fonts.faces)
      if (face) std::erase_if(face->pictures_, [&](const auto& entry) { return &entry.second != &picture; });
    fonts.pages = 0;
  }

  const std::shared_ptr<Texture> before = fonts.page;
  const std::shared_ptr<PlacedGlyphs> placed = fonts.glyphs;
  const Vec2i corner = fonts.Reserve(size);
  if (fonts.glyphs == placed && fonts.page != before) {
    // The page grew: its glyphs are drawn from the new one, at the same pixels.
    const float shrink = static_cast<float>(before->Size().y) / fonts.page->Size().y;
    const auto moveOn = [&](auto& pictures) {
      for (auto& [glyph, shown] : pictures)
        if (shown.distances == before) {
          shown.distances = fonts.page;
          shown.uv.min.y *= shrink;
          shown.uv.max.y *= shrink;
        }
    };
    moveOn(pictures_);
    for (auto& face : fonts.faces)
      if (face && &*face != this) moveOn(face->pictures_);
    if (drawing) drawing->MoveGlyphs(*before, fonts.page, 1 / shrink);
  }
  fonts.glyphs->push_back({libraries_, id, corner});
  fonts.page->Change(corner, size, [field = *field] { return field.Paint(); });

  const Vec2 pageSize = fonts.page->Size();
  picture = {fonts.page,
             {field->rect.min / kPixelsPerEm, field->rect.max / kPixelsPerEm},
             {Vec2(corner) / pageSize, Vec2(corner + size) / pageSize}};
  return picture;
}

}  // namespace Engine
