// No text that a screen shows is drawn under the type's least size, 36 of the screen's pixels, or reaches out of its
// box: neither a text that shrinks to fit its box, nor one on a node that is scaled down, nor a part of a text in a
// smaller size, nor one that has shrunk as far as it may and still does not fit. Each screen is reached as a player
// would, and the check looks at what it shows once it has settled.
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/ui/group.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/stage.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

constexpr float kLeastSize = 36;

// Each shown text that has a character under the least size, or that reaches out of its node's rectangle where that
// does not clip it, as "its node: its text, and what is wrong". A character's size is the one that its text settled
// on, times its tags' scale and the scales of its node and every node above.
std::vector<std::string> IllSetTexts() {
  std::vector<std::string> found;
  for (Text* text : ListVisibleTextGraphics()) {
    const Node& node = text->GetNode();
    const RichText rich = RichText::Parse(text->text, text->style, text->sprites);
    float scale = std::numeric_limits<float>::infinity();
    for (int i = 0; i < std::min<int>(std::ssize(rich.characters), text->visibleCharacters); ++i)
      if (rich.characters[i] > U' ' && !rich.sprites.contains(i)) scale = std::min(scale, rich.styles[i].scale);
    const Vec2 nodes = glm::abs(node.WorldScale());
    const float size = text->FontSize() * scale * std::min(nodes.x, nodes.y);
    // Less a rounding step, since scales that multiply out to the least size may miss it by a hair.
    if (size < kLeastSize - 0.01f)
      found.push_back(fmt::format("{}: {} at {:.1f}", node.Path(), text->PlainText(), size));
    const Rect box = node.LocalRect(), ink = text->Bounds();
    if (constexpr float kSlack = 1;
        !node.Get<RectClip>() && (ink.min.x < box.min.x - kSlack || ink.max.x > box.max.x + kSlack ||
                                  ink.min.y < box.min.y - kSlack || ink.max.y > box.max.y + kSlack))
      found.push_back(fmt::format("{}: {} out of its box, {:.0f}x{:.0f} for {:.0f}x{:.0f}", node.Path(),
                                  text->PlainText(), ink.Width(), ink.Height(), box.Width(), box.Height()));
  }
  return found;
}

struct Screen {
  const char* name;
  // The driver's commands that bring the game there, one a line.
  std::string commands;
  bool debug = false;  // On a debug install, which the developer's screens need.
};

std::string NameOf(const testing::TestParamInfo<Screen>& info) { return info.param.name; }

const std::string kDeveloperMenu = "reach lobby\nwait 4\ntap Settings\nwait 1.5\ntap DebugMenu\nwait 2\n";

// Where a scale or a narrow box has shrunk a text, or a long one did not fit, and a few screens of each kind besides.
const Screen kScreens[] = {
    // The league's button at the lobby's side, under its place and countdown.
    {"Lobby", "reach journey 20\nreach lobby\nwait 4"},
    {"Settings", "reach lobby\nwait 4\ntap Settings\nwait 1.5"},
    {"Classic", "reach classic\nplay 6\nwait 1"},
    {"ClassicEnd", "reach classic\nplay 1000\nwait 3\ntap NoThanks\nwait 4"},
    // The won level's score card, which is drawn smaller than the classic game's.
    {"LevelWon", "reach journey 1\nplay 1000\nwait 5"},
    // The blocks that fly into the league's counter, each with its count.
    {"LeagueCounter", "reach journey 11\nplay 2\nwait 0.3"},
    {"League", "reach league\nwait 3"},
    // Won at the top by the developer menu's button: the player's score is the most that a row shows.
    {"LeagueEnd",
     "reach league\nwait 2\n" + kDeveloperMenu +
         "tap Leaderboards\nwait 1.5\ntap Complete League First\nwait 2\nreach lobby\nwait 5\ntap League\nwait 3",
     true},
    {"Awards", "reach awards\nwait 2"},
    {"DeveloperMenu", kDeveloperMenu, true},
    {"DeveloperLeagues", kDeveloperMenu + "tap Leaderboards\nwait 1.5", true},
    // The log's lines, as many as fit, which leave at the top.
    {"LogConsole", kDeveloperMenu + "tap Performance\nwait 1.5\ntap Open Log Console\nwait 1.5", true},
};

struct LeastTypeFlow : Testing::FlowTest, testing::WithParamInterface<Screen> {};

TEST_P(LeastTypeFlow, EachTextKeepsTheLeastSizeWithinItsBox) {
  const Screen& screen = GetParam();
  options.remoteConfig = temp.path / "config.json";
  Files::Write(options.remoteConfig, screen.debug ? R"({"debug": {"enabled": true}})" : "{}");
  leagues = puzzles = true;
  tutorialDone = false;
  Start();
  for (const std::string& line : Split(screen.commands, "\n", EmptyParts::Skip)) Run(line);
  EXPECT_THAT(IllSetTexts(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachScreen, LeastTypeFlow, testing::ValuesIn(kScreens), NameOf);

}  // namespace
}  // namespace Kestrel
