#include "engine/render/atlas.h"

#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct AtlasTest : AppTest {
  Atlas Load(std::string_view patch = "{}") {
    Json index = Json::Parse(R"({"pages": [{"file": "p.png", "size": [16, 8]}],
        "sprites": {"a": {"page": 0, "rect": [4, 2, 8, 4], "size": [16, 8], "border": [1, 2, 3, 4]}}})");
    index.MergePatch(Json::Parse(patch));
    return Atlas::Load([this, text = index.Dump()](const std::string& file) {
      return file == "atlas.json" ? text : (++pageReads, page);
    });
  }

  std::string page = Bitmap({16, 8}, kWhite).EncodePng();
  int pageReads = 0;
};

TEST_F(AtlasTest, ReadsAPageOnlyWhenItsPixelsAreWanted) {
  const Sprite sprite = Load().Find("a");
  EXPECT_EQ(sprite.uv, (Rect{{0.25f, 0.25f}, {0.75f, 0.75f}}));
  EXPECT_EQ(sprite.border, (SpriteBorder{1, 2, 3, 4}));
  EXPECT_FALSE(sprite.middle);
  EXPECT_EQ(Load(R"({"sprites": {"a": {"middle": "#171543"}}})").Find("a").middle, Color::Hex(0x171543));
  // A middle of one colour is opaque too.
  EXPECT_FALSE(sprite.opaqueMiddle);
  EXPECT_TRUE(Load(R"({"sprites": {"a": {"middle": "#171543"}}})").Find("a").opaqueMiddle);
  EXPECT_TRUE(Load(R"({"sprites": {"a": {"opaque_middle": true}}})").Find("a").opaqueMiddle);
  EXPECT_EQ(pageReads, 0);
  EXPECT_EQ(sprite.texture->Read().At({0, 0}), kWhite);

  page = Bitmap({16, 9}, kWhite).EncodePng();
  EXPECT_EQ(sprite.texture->Read().At({0, 0}), kClear);
  EXPECT_TRUE(Logged("p.png"));
}

TEST_F(AtlasTest, RefusesAnUnsoundIndex) {
  for (const char* patch : {
           R"({"pages": null})",
           R"({"pages": [{"file": "../p.png", "size": [16, 8]}]})",
           R"({"pages": [{"file": "p.png", "size": [100000, 8]}]})",
           R"({"sprites": {"a": {"page": 1}}})",
           R"({"sprites": {"a": {"rect": [12, 2, 8, 4]}}})",
           R"({"sprites": {"a": {"rect": [-1, 2, 8, 4]}}})",
           R"({"sprites": {"a": {"size": "big"}}})",
           R"({"sprites": {"a": {"border": [9, 0, 9, 0]}}})",
           R"({"sprites": {"a": {"middle": "#17154380"}}})",
           R"({"sprites": {"a": {"middle": 1512771}}})",
       })
    EXPECT_THROW(Load(patch), std::runtime_error) << patch;
}

TEST_F(AtlasTest, ShipsTheArtInVirtualPixelsWhateverItsRasterScale) {
  const Sprite glow = Sprite::Find("board/line_glow");
  ASSERT_TRUE(glow);
  EXPECT_NEAR(glow.uv.Width() * glow.texture->Size().x, glow.size.x / 2, 0.01f);
  EXPECT_GT(glow.border.left, 0);
  // Of sliced art, the middle is said to be one colour, or opaque, only where it is: the dialog's face is a gradient.
  EXPECT_FALSE(glow.middle);
  EXPECT_FALSE(glow.opaqueMiddle);
  EXPECT_EQ(Sprite::Find("board/frame").middle, Color::Hex(0x171543));
  const Sprite dialog = Sprite::Find("ui/dialog");
  EXPECT_FALSE(dialog.middle);
  EXPECT_TRUE(dialog.opaqueMiddle);

  EXPECT_FALSE(Sprite::Find("board/nothing"));
  EXPECT_TRUE(Logged("board/nothing"));
}

// A screen uploads the pages of its own art besides the everyday ones, so what one screen draws shares no page with
// another's, and what every screen draws lies together. A game's board, digits and power-ups lie with the blocks, which
// they are drawn between, so that a game's frame binds one page. What only pop-ups and the end of a game draw lies on
// pages of its own, so that the screens beneath do not upload it, and so do the rarities' icons, the one art of the
// lobby's set that the puzzle screen draws, the next journey's icon, which the lobby prepares ahead of its teaser and
// which shows nothing else of the lobby's set, and the collection's cards, which show none of the lobby's set either.
TEST_F(AtlasTest, ShipsTheArtOnPagesByTheScreensThatDrawIt) {
  using Pairs = std::initializer_list<std::pair<const char*, const char*>>;
  const auto page = [](std::string_view name) {
    const Sprite sprite = Sprite::Find(name);
    EXPECT_TRUE(sprite) << name;
    return sprite.texture.get();
  };
  for (const auto& [one, other] : Pairs{{"ui/panel", "blocks/red"},
                                        {"ui/panel", "chests/icon_gold"},
                                        {"ui/panel", "puzzles/icon"},
                                        {"blocks/red", "board/line_glow"},
                                        {"blocks/red", "digits/0"},
                                        {"blocks/red", "powerups/anvil"},
                                        {"ui/dialog", "ui/ribbon_gold"},
                                        {"ui/dialog", "brand/crown"},
                                        {"ui/dialog", "icons/music"},
                                        {"puzzles/rarity_common", "puzzles/rarity_grand_prize"},
                                        {"puzzles/card", "puzzles/card_grand_prize"},
                                        {"puzzles/card", "puzzles/socket"},
                                        {"puzzles/card", "puzzles/lock"}})
    EXPECT_EQ(page(one), page(other)) << one << " and " << other;
  for (const auto& [one, other] : Pairs{{"ui/panel", "apples/apple_green"},
                                        {"ui/panel", "lobby/flash"},
                                        {"ui/panel", "puzzles/card"},
                                        {"ui/panel", "chests/bronze_base"},
                                        {"blocks/red", "blocks/gem_red"},
                                        {"apples/apple_green", "avatars/avatar_00"},
                                        {"apples/apple_green", "lobby/flash"},
                                        {"ui/panel", "ui/dialog"},
                                        {"ui/dialog", "apples/apple_green"},
                                        {"ui/dialog", "lobby/flash"},
                                        {"puzzles/rarity_common", "puzzles/card"},
                                        {"puzzles/rarity_common", "ui/panel"},
                                        {"lobby/next_journey", "lobby/flash"},
                                        {"lobby/next_journey", "ui/panel"},
                                        {"puzzles/card", "lobby/flash"},
                                        {"puzzles/card", "avatars/avatar_00"}})
    EXPECT_NE(page(one), page(other)) << one << " and " << other;
}

}  // namespace
}  // namespace Testing
