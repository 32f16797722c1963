/*
 * Lays out short marked-up strings and checks what can be read back: plain text, line breaks,
 * character rectangles, font size, links and texture pages. Labels are 100 units high by default,
 * so 1em is 100 and expected widths can be worked out by hand. Several tests change a label's
 * text, style, sprites or node after making it, and the next query must already follow the change.
 */
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/stage.h"
#include "engine/ui/typeface.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

class UiText : public AppTest {
 protected:
  Text& Label(std::string text, Vec2 size = {}, TextStyle style = {.size = 100}) {
    return Root().AddChild("Label").Place({}, size).Add<Text>(std::move(text), style);
  }
  // The text with a bar wherever a new line begins.
  static std::string Lines(Text& label) {
    // Character indices serve as byte offsets here, so this suits ASCII text only. Bars go in from
    // the back, since one put in earlier would shift the offsets still to come. World y grows
    // upwards, so a character whose top is lower than its neighbour's starts a new line.
    std::string lines = label.PlainText();
    for (int i = label.CharacterCount() - 1; i > 0; --i)
      if (label.CharacterRect(i).max.y < label.CharacterRect(i - 1).max.y) lines.insert(i, "|");
    return lines;
  }
};

// Glyph after glyph until the pages start afresh: no page grows beyond 1024×1024, those before are let go, and a glyph
// drawn on them before is drawn again on the new one.
TEST_F(UiText, GlyphPagesStartAfreshRatherThanGrowBeyondTheirMost) {
  Typeface& face = Typeface::Of(Font::Bold);
  // Weak pointers, because the test must not itself keep alive the pages it expects to be let go.
  std::vector<std::weak_ptr<Texture>> pages;
  int started = 0;
  std::optional<std::uint32_t> first;
  for (std::uint32_t id = 1; started <= Typeface::kMostPages && id < 5000; ++id) {
    const GlyphPicture& picture = face.Picture(id);
    // A glyph without a picture takes no room on a page.
    if (!picture.distances) continue;
    if (!first) first = id;
    if (picture.uv.min == Vec2(0)) ++started;  // A page's first glyph.
    if (pages.empty() || pages.back().lock() != picture.distances) pages.push_back(picture.distances);
    ASSERT_LE(picture.distances->Size().x, 1024);
    ASSERT_LE(picture.distances->Size().y, 1024);
  }
  ASSERT_EQ(started, Typeface::kMostPages + 1);
  // Checked before the first glyph is asked for again, which draws once more.
  for (std::size_t page = 0; page + 1 < pages.size(); ++page) EXPECT_TRUE(pages[page].expired()) << "page " << page;
  EXPECT_EQ(face.Picture(*first).distances, pages.back().lock());
}

// Even a closing tag with nothing left to close disappears, while a bad value, an unknown unit or
// a sprite the label lacks leaves its tag as text. A broken UTF-8 sequence becomes one U+FFFD:
// \xC3 alone, or the three bytes of an encoded surrogate.
TEST_F(UiText, OnlyKnownAndWellFormedTagsDisappear) {
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#FF000080>a</color><COLOR=red><i><b><u>b", "ab"},
      {"<size=80%><voffset=-0.5em><mspace=0.6em>a</size></size></voffset><br>", "a\n"},
      {"<link=\"terms\">a</link>", "a"},
      {"1 < 2 <i>> 0", "1 < 2 > 0"},
      {"<color=nope><size=NaN><size=><size=3cm><sprite=7><tag><",
       "<color=nope><size=NaN><size=><size=3cm><sprite=7><tag><"},
      {"é\xC3(\xF0\x9F\x98\x80\xED\xA0\x80", "é\uFFFD(\U0001F600\uFFFD"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Label(text).PlainText(), shown);
  EXPECT_EQ(Label("<i>a", {}, {.richText = false}).PlainText(), "<i>a");
}

TEST_F(UiText, TagsChangeAdvances) {
  const float plain = Label("11").Bounds().Width();
  // With d the advance of one digit at size 100, this is 0.5d + 2d = 2.5d, and plain is 2d.
  EXPECT_FLOAT_EQ(Label("<size=50%>1</size><size=200>1").Bounds().Width(), plain * 1.25f);
  // 60 for the 1, 30 for the comma and 3 × 60 for the rest make 270.
  EXPECT_FLOAT_EQ(Label("<mspace=0.6em>1<mspace=0.3em>,<mspace=0.6em>234").Bounds().Width(), 270);
  // Spacing is a share of the font size and follows the last character too: 2 × 0.1 × 100 = 20.
  EXPECT_FLOAT_EQ(Label("11", {}, {.size = 100, .characterSpacing = 0.1f}).Bounds().Width(), plain + 20);
  EXPECT_LT(Label("AV").Bounds().Width(), Label("A").Bounds().Width() + Label("V").Bounds().Width()) << "kerning";

  Text& pictures = Label("<sprite=0><sprite=0>");
  pictures.sprites = {Sprite::Of(std::make_shared<Texture>(Bitmap({10, 20})))};
  // Each 10×20 picture is scaled to the height of 100 and so is 50 wide.
  EXPECT_FLOAT_EQ(pictures.Bounds().Width(), 100);
}

TEST_F(UiText, LinesBreakBetweenWordsWhereTheyCan) {
  // A line holds five characters of 100 in a box of 500. Spaces at a line's end may hang over it,
  // so "aa bb " stays whole, and a newline belongs to the line it ends. A hyphen allows a break
  // after it, but not before a digit.
  const std::pair<const char*, const char*> cases[] = {
      {"aa bb cc", "aa bb |cc"},
      {"aaaaa   b", "aaaaa   |b"},
      {"a bbbbbbb", "a |bbbbb|bb"},
      {"aa-bbb", "aa-|bbb"},
      {"a\n\nb", "a\n|\n|b"},
      {"aaa -12", "aaa |-12"},
      // A name too long for its line breaks between the words it is written of, and only there.
      {"aaBbCcccDd", "aaBb|Cccc|Dd"},
      {"abcdefgh", "abcde|fgh"},
      {"x aaBbbDd", "x |aaBbb|Dd"},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(Label(std::string("<mspace=1em>") + text, {500, 0})), lines);
  EXPECT_EQ(Lines(Label("aa bb", {10, 0}, {.wrap = false})), "aa bb");
}

TEST_F(UiText, AlignmentPlacesEachLine) {
  Text& label = Label("<mspace=1em>aaa b", {400, 400}, {.size = 100, .align = Anchor::TopRight});
  // The box is centred on its node, so its top right corner is (200, 200). Five characters need
  // 500 of the 400 there are, so "b" wraps, and the space after "aaa" does not push the line off
  // the edge.
  EXPECT_EQ(label.CharacterRect(2).max, Vec2(200, 200));
  EXPECT_EQ(label.CharacterRect(4).max.x, 200);
  label.style.align = Anchor::Center;
  EXPECT_NEAR(glm::length(label.Bounds().Center()), 0, 0.01);
}

TEST_F(UiText, AutoSizeShrinksJustEnoughAndKeepsWordsWhole) {
  Text& label = Label("<mspace=1em>aaaaa", {300, 500}, {.size = 100, .autoSize = true, .minSize = 30});
  // Five characters of 1em fit 300 at a size of 60. The style's size is the upper limit and
  // minSize the lower one, even where the text then overflows.
  EXPECT_NEAR(label.FontSize(), 60, 0.2);
  label.GetNode().size.x = 900;
  EXPECT_EQ(label.FontSize(), 100);
  label.GetNode().size.y = 10;
  EXPECT_EQ(label.FontSize(), 30);
}

TEST_F(UiText, LinksAreFoundUnderAPoint) {
  Text& label = Label("<link=tos>Terms</link> and <link=\"privacy\">the <i>policy</i></link>", {700, 400});
  label.GetNode().scale = {0.5f, 0.5f};
  const auto linkAt = [&](int i) { return label.LinkAt(label.GetNode().ToWorld() * label.CharacterRect(i).Center()); };
  // Character 7 is the "n" of "and", between the links; 16 is the "l" of "policy", inside the
  // second link and its italics.
  EXPECT_FALSE(linkAt(7));
  const auto link = linkAt(16);
  ASSERT_TRUE(link);
  EXPECT_EQ(std::tie(link->index, link->id, link->text), std::tuple(1, "privacy", "the policy"));
}

TEST_F(UiText, AnyInputCanBeLaidOutAndDrawn) {
  const char* pieces[] = {"<size=1e38>",
                          "<size=0>",
                          "<size=-900>",
                          "</size>",
                          "<mspace=-3em>",
                          "<voffset=9e9em>",
                          "<link=",
                          "<u>",
                          "<b>",
                          ">",
                          "<",
                          "\n",
                          "\t",
                          " ",
                          "-",
                          "W",
                          "\xFF",
                          "\u0301",
                          "日本",
                          "\u202E",
                          "שלום",
                          "\u200D"};
  const float sizes[] = {0, -5, 1, 300, 1e30f, NAN};
  std::uint32_t seed = 1;
  // A fixed seed gives the same inputs on each run. The upper bits are used because the low bits
  // of such a generator repeat after a few steps.
  const auto pick = [&](auto& from) { return from[((seed = seed * 1664525 + 1013904223) >> 16) % std::size(from)]; };
  DrawList list;
  Text& label = Label("").Outline(kBlack, 1000);
  for (int round = 0; round < 300; ++round) {
    label.text.clear();
    for (int i = 0; i < round % 20; ++i) label.text += pick(pieces);
    label.style = {.size = pick(sizes), .autoSize = round % 2 == 0};
    label.GetNode().size = {pick(sizes), pick(sizes)};
    // Asks for indices before the start, from -5, and beyond the end as well. Nothing is compared:
    // the test passes if layout and drawing come to an end without crashing.
    label.CharacterRect(round - 5);
    list.Clear();
    DrawScenes(list);
  }
}

TEST_F(UiText, OnlyTextsOnScreenAreListed) {
  Label("<i>Shown");
  Label("Faded").GetNode().Add<Group>(0);
  Label("Away").GetNode().position.x = 2000;
  Label("Off").GetNode().SetActive(false);
  EXPECT_THAT(ListVisibleTexts(), testing::ElementsAre("Shown"));
}

TEST_F(UiText, TermsTakeParameters) {
  DefineTerm("Test/Greeting", "{NAME} is {NUM}, {NUM} {OTHER} {");
  // Replaced text is not searched again, so the {NUM} that came in through NAME stays.
  EXPECT_EQ(Term("Test/Greeting", {{"NAME", "{NUM}"}, {"NUM", 3}}), "{NUM} is 3, 3 {OTHER} {");
  Text& label = Label("").SetParameter({"NUM", 1}).SetTerm("Test/Greeting").SetParameter({"NUM", 2});
  EXPECT_EQ(label.text, "{NAME} is 2, 2 {OTHER} {");

  // Must come before the unknown term, which is logged.
  EXPECT_THAT(log, testing::IsEmpty()) << "the shipped table is sound";
  EXPECT_EQ(Term("Test/Unknown"), "Test/Unknown");
  EXPECT_TRUE(Logged("Test/Unknown"));
}

}  // namespace
}  // namespace Testing
