// pack-atlases SVG_DIR PNG_DIR OUT_DIR NAME...
//
// Packs rasterised art into the files that `engine/render/atlas.h` describes. A name is "<atlas>/<sprite>"; its pixels
// are PNG_DIR/NAME.png, and its size and border come from the root element of SVG_DIR/NAME.svg.
//
// SVG_DIR/pages.txt says which screens draw what, so that a screen uploads only the pages of its own art. Each line
// names a set of pages and what lies on them, atlases or the first letters of sprites' names:
//
//   lobby: lobby avatars chests/icon_
//
// A sprite lies in the set of its longest entry, and one that no entry names in the first set. The sets' pages come in
// the order of the lines, and each page holds the art of one set only.
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace {

namespace fs = std::filesystem;

// The largest texture that every OpenGL ES 3 device takes.
constexpr int kPageSide = 2048;
// Sprites are packed in cells as large as a pixel of the third mipmap, with their edges repeated for at least half a
// cell, so that no mipmap mixes neighbours.
constexpr int kCell = 8, kPadding = kCell / 2, kPageCells = kPageSide / kCell;

struct Art {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // From the top row.
  std::vector<float> size, border;
  int x = 0, y = 0;  // In cells, from the page's top-left corner.

  int Columns() const { return (width + 2 * kPadding + kCell - 1) / kCell; }
  int Rows() const { return (height + 2 * kPadding + kCell - 1) / kCell; }
};

using Group = std::vector<Art*>;

struct PageSet {
  std::vector<std::string> entries;
  Group art;
};

std::vector<float> Numbers(const std::string& element, const std::string& attribute) {
  std::vector<float> numbers;
  for (const char space : {' ', '\n'}) {
    const std::string start = space + attribute + "=\"";
    const std::size_t at = element.find(start);
    if (at == std::string::npos) continue;
    const std::size_t first = at + start.size();
    std::istringstream text(element.substr(first, element.find('"', first) - first));
    for (float number; text >> number;) numbers.push_back(number);
  }
  return numbers;
}

Art Read(const std::string& name, const fs::path& svgFile, const fs::path& pngFile) {
  Art art{name};
  std::string root;
  for (std::ifstream svg(svgFile); std::getline(svg, root, '>') && root.find("<svg") == std::string::npos;) {
  }
  art.size = Numbers(root, "width");
  for (const float height : Numbers(root, "height")) art.size.push_back(height);
  art.border = Numbers(root, "data-border");
  if (art.border.empty()) art.border.resize(4);
  if (art.size.size() != 2) throw std::runtime_error(svgFile.string() + " needs a width and a height");
  if (art.border.size() != 4 || art.border[0] + art.border[2] > art.size[0] ||
      art.border[1] + art.border[3] > art.size[1])
    throw std::runtime_error(svgFile.string() + ": data-border must be \"left bottom right top\", within the size");

  png_image png{.version = PNG_IMAGE_VERSION};
  if (png_image_begin_read_from_file(&png, pngFile.c_str())) {
    png.format = PNG_FORMAT_RGBA;
    art.width = png.width;
    art.height = png.height;
    art.pixels.resize(png.width * png.height);
    png_image_finish_read(&png, nullptr, art.pixels.data(), 0, nullptr);
  }
  if (PNG_IMAGE_FAILED(png)) throw std::runtime_error(pngFile.string() + ": " + png.message);
  if (std::max(art.Columns(), art.Rows()) > kPageCells)
    throw std::runtime_error(svgFile.string() + " is larger than a page; give it a data-scale below 1");
  return art;
}

// Lays the page out afresh with the additions. When they do not all fit, changes nothing and answers false.
bool TryAdd(Group& page, const Group& additions) {
  Group all = page;
  all.insert(all.end(), additions.begin(), additions.end());
  std::vector<stbrp_rect> rects;
  for (const Art* art : all) rects.push_back({.w = stbrp_coord(art->Columns()), .h = stbrp_coord(art->Rows())});
  stbrp_context context;
  stbrp_node nodes[kPageCells];
  stbrp_init_target(&context, kPageCells, kPageCells, nodes, kPageCells);
  if (!stbrp_pack_rects(&context, rects.data(), rects.size())) return false;
  for (std::size_t i = 0; i < all.size(); ++i) all[i]->x = rects[i].x, all[i]->y = rects[i].y;
  page = all;
  return true;
}

std::vector<PageSet> ReadSets(const fs::path& file) {
  std::vector<PageSet> sets(1);
  std::ifstream text(file);
  for (std::string line; std::getline(text, line);) {
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] == '#') continue;
    if (colon == std::string::npos) throw std::runtime_error(file.string() + ": \"" + line + "\" has no colon");
    std::istringstream names(line.substr(colon + 1));
    PageSet set;
    for (std::string name; names >> name;) set.entries.push_back(name);
    sets.push_back(set);
  }
  if (sets.size() > 1) sets.erase(sets.begin());
  return sets;
}

// The set of the longest entry that the name starts with, as a whole atlas or as the first letters of sprites.
PageSet& SetOf(const Art& art, std::vector<PageSet>& sets) {
  PageSet* found = &sets.front();
  std::size_t longest = 0;
  for (PageSet& set : sets)
    for (const std::string& entry : set.entries) {
      const bool names =
          entry.find('/') != std::string::npos ? art.name.starts_with(entry) : art.name.starts_with(entry + '/');
      if (names && entry.size() > longest) found = &set, longest = entry.size();
    }
  return *found;
}

// Each set on pages of its own. What is drawn together should lie together, so an atlas stays on one page if it can;
// the smallest atlases come first.
std::vector<Group> Paginate(std::vector<Art>& allArt, std::vector<PageSet> sets) {
  for (Art& art : allArt) SetOf(art, sets).art.push_back(&art);
  std::vector<Group> pages;
  for (const PageSet& set : sets) {
    std::map<std::string, Group> byName;
    for (Art* art : set.art) byName[art->name.substr(0, art->name.find('/'))].push_back(art);
    std::multimap<int, Group> byArea;
    for (const auto& [name, atlas] : byName) {
      int area = 0;
      for (const Art* art : atlas) area += art->Columns() * art->Rows();
      byArea.emplace(area, atlas);
    }
    const std::size_t first = pages.size();
    const auto tryAdd = [&](const Group& art) {
      return std::any_of(pages.begin() + first, pages.end(), [&](Group& page) { return TryAdd(page, art); });
    };
    for (const auto& [area, atlas] : byArea) {
      if (tryAdd(atlas)) continue;
      for (Art* art : atlas)
        if (!tryAdd({art}) && !TryAdd(pages.emplace_back(), {art}))
          throw std::runtime_error(art->name + " does not fit on a page");
    }
  }
  return pages;
}

// The pixels of a sliced sprite's middle and as far beyond its edges as a pixel of the coarsest mipmap and as much
// again for the filter, as [left, top, right, bottom); none for a sprite without a border or one too small for that.
std::optional<std::array<int, 4>> MiddleReach(const Art& art) {
  if (art.border == std::vector<float>(4)) return std::nullopt;
  constexpr int kReach = 2 * kCell;
  const float across = art.width / art.size[0], up = art.height / art.size[1];
  const int left = int(std::floor(art.border[0] * across)) - kReach,
            right = int(std::ceil(art.width - art.border[2] * across)) + kReach;
  const int top = int(std::floor(art.border[3] * up)) - kReach,
            bottom = int(std::ceil(art.height - art.border[1] * up)) + kReach;
  if (left < 0 || top < 0 || right > art.width || bottom > art.height || left >= right || top >= bottom)
    return std::nullopt;
  return std::array{left, top, right, bottom};
}

// Whether every pixel of a sliced sprite's middle, and so far beyond it that no mipmap and no filter mixes another
// into it, passes the test.
bool MiddleIsAll(const Art& art, const std::function<bool(std::uint32_t)>& test) {
  const auto reach = MiddleReach(art);
  if (!reach) return false;
  const auto [left, top, right, bottom] = *reach;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (!test(art.pixels[y * art.width + x])) return false;
  return true;
}

// The colour of a sliced sprite's middle as "#RRGGBB", when it is one colour and opaque as far as MiddleIsAll looks;
// otherwise empty.
std::string FlatMiddle(const Art& art) {
  const auto reach = MiddleReach(art);
  if (!reach) return "";
  const std::uint32_t colour = art.pixels[(*reach)[1] * art.width + (*reach)[0]];
  if (colour >> 24 != 255 || !MiddleIsAll(art, [&](std::uint32_t pixel) { return pixel == colour; })) return "";
  return fmt::format("#{:02X}{:02X}{:02X}", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
}

void WritePage(const Group& page, int width, int height, const fs::path& file) {
  std::vector<std::uint32_t> pixels(width * height);
  for (const Art* art : page) {
    for (int y = 0; y < art->Rows() * kCell; ++y) {
      const std::uint32_t* from = &art->pixels[std::clamp(y - kPadding, 0, art->height - 1) * art->width];
      std::uint32_t* to = &pixels[(art->y * kCell + y) * width + art->x * kCell];
      for (int x = 0; x < art->Columns() * kCell; ++x) to[x] = from[std::clamp(x - kPadding, 0, art->width - 1)];
    }
  }
  // Lightly compressed, since decoding it is part of the game's start.
  png_image png{.version = PNG_IMAGE_VERSION,
                .width = png_uint_32(width),
                .height = png_uint_32(height),
                .format = PNG_FORMAT_RGBA,
                .flags = PNG_IMAGE_FLAG_FAST};
  if (!png_image_write_to_file(&png, file.c_str(), 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(file.string() + ": " + png.message);
}

void Write(const std::vector<Group>& pages, const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& stale : fs::directory_iterator(folder)) fs::remove(stale);
  std::vector<std::string> pageEntries, spriteEntries;
  for (const Group& page : pages) {
    int width = 0, height = 0;
    for (const Art* art : page) {
      width = std::max(width, (art->x + art->Columns()) * kCell);
      height = std::max(height, (art->y + art->Rows()) * kCell);
    }
    for (const Art* art : page) {
      const bool opaque = std::ranges::all_of(art->pixels, [](std::uint32_t pixel) { return pixel >> 24 == 255; });
      const std::string middle = FlatMiddle(*art);
      // A middle of one colour is opaque too; one of many says so alone.
      const bool opaqueMiddle =
          middle.empty() && MiddleIsAll(*art, [](std::uint32_t pixel) { return pixel >> 24 == 255; });
      spriteEntries.push_back(fmt::format(
          R"("{}": {{"page": {}, "rect": [{}, {}, {}, {}], "size": [{}], "border": [{}], "opaque": {}{}{}}})",
          art->name, pageEntries.size(), art->x * kCell + kPadding, height - art->y * kCell - kPadding - art->height,
          art->width, art->height, fmt::join(art->size, ", "), fmt::join(art->border, ", "), opaque,
          middle.empty() ? "" : fmt::format(R"(, "middle": "{}")", middle),
          opaqueMiddle ? R"(, "opaque_middle": true)" : ""));
    }
    const std::string file = fmt::format("page-{}.png", pageEntries.size());
    WritePage(page, width, height, folder / file);
    pageEntries.push_back(fmt::format(R"({{"file": "{}", "size": [{}, {}]}})", file, width, height));
  }
  std::ofstream index(folder / "atlas.json");
  index << fmt::format("{{\"pages\": [\n{}\n], \"sprites\": {{\n{}\n}}}}\n", fmt::join(pageEntries, ",\n"),
                       fmt::join(spriteEntries, ",\n"));
  if (!index.flush()) throw std::runtime_error("cannot write the index in " + folder.string());
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 4) throw std::runtime_error("give SVG_DIR PNG_DIR OUT_DIR NAME...");
  const fs::path svgFolder = argv[1], pngFolder = argv[2];
  std::vector<Art> allArt;
  for (const std::string& name : std::vector<std::string>(argv + 4, argv + argc))
    allArt.push_back(Read(name, svgFolder / (name + ".svg"), pngFolder / (name + ".png")));
  Write(Paginate(allArt, ReadSets(svgFolder / "pages.txt")), argv[3]);
} catch (const std::exception& error) {
  fmt::print(stderr, "pack-atlases: {}\n", error.what());
  return 1;
}
