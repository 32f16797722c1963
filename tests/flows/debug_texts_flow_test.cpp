// The diagnostic labels and debug buttons over the lobby and the game: on a debug install they show, folded into a tab
// that stays clear of every text of the screen, open whole at the type's least size, and the buttons open the benches;
// with the shipped configuration neither shows.
#include "engine/io/files.h"
#include "engine/ui/stage.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/classic/shape_bank.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tools/debug/debug_ctrl.h"
#include "tools/debug/debug_widgets.h"

namespace Kestrel {
namespace {

using testing::HasSubstr, testing::Not;

// Where a label's letters are, in the world.
Rect Inked(Text& text) {
  const Rect own = text.Bounds();
  const Vec2 at = text.GetNode().WorldPosition(), scale = text.GetNode().WorldScale();
  return {at + own.min * scale, at + own.max * scale};
}

// Where a node's rectangle is, in the world.
Rect Placed(const Node& node) {
  const Rect own = node.LocalRect();
  const Vec2 at = node.WorldPosition(), scale = node.WorldScale();
  return {at + own.min * scale, at + own.max * scale};
}

// Whether the node is one of the diagnostics or the debug buttons, or lies on one.
bool IsDebugs(const Node& node) {
  for (const Node* at = &node; at; at = at->Parent())
    if (at->name == "DebugTexts" || at->name == "DeveloperButtons" || at->name == "MoreDeveloperButtons") return true;
  return false;
}

// The debug buttons that show now: the strip's, and the league counter's.
std::vector<Handle<Button>> DebugButtons() {
  std::vector<Handle<Button>> buttons;
  for (Handle<Button>& button : Scenes::Get().FindAll<Button>()) {
    const Node* row = button->GetNode().Parent();
    if (row && (row->name == "DebugButtons" || row->name == "DeveloperButtons" || row->name == "MoreDeveloperButtons"))
      buttons.push_back(std::move(button));
  }
  return buttons;
}

struct DebugTextsFlow : Testing::FlowTest {
  DebugTextsFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json"; }
  std::string Texts() { return Run("state")["texts"].Dump(); }
  static DebugTextsFoldCtrl& Fold() { return *Scenes::Get().Find<DebugTextsFoldCtrl>(); }
  // The screen's own texts that the folded diagnostics' tab overlaps.
  static std::vector<std::string> Covered() {
    Text& headline = *Fold().headline;
    const Rect tab = Inked(headline);
    std::vector<std::string> covered;
    for (const Handle<Text>& text : Scenes::Get().FindAll<Text>())
      if (text.Get() != &headline && !text->PlainText().empty() && Inked(*text).Overlaps(tab))
        covered.push_back(text->PlainText());
    return covered;
  }
  // What a player can tap now, and every text that shows, beside the diagnostics and the debug buttons; with the goal
  // panel and the league's counter.
  static std::vector<std::pair<std::string, Rect>> ScreensOwn() {
    std::vector<std::pair<std::string, Rect>> own;
    const Node& root = Scenes::Get().Active()->Root();
    for (const Tappable& tappable : ListTappable())
      if (const Node* node = root.FindNode(tappable.name); node && !IsDebugs(*node))
        own.emplace_back(tappable.name, Placed(*node));
    for (const Handle<Text>& text : Scenes::Get().FindAll<Text>())
      if (!text->PlainText().empty() && !IsDebugs(text->GetNode())) own.emplace_back(text->PlainText(), Inked(*text));
    for (const char* name : {"Hud", "Counter"})
      if (const Node* node = root.FindNode(name); node && node->IsActive()) own.emplace_back(name, Placed(*node));
    return own;
  }
  // The tab, clear of the screen's texts and at the least size, opens onto the whole diagnostics and folds again.
  void CheckTheTabAndOpenIt(std::string_view shown) {
    game->Wait(3);  // Past the screen's entrance.
    ASSERT_TRUE(game->CanTap("DebugInfo"));
    EXPECT_THAT(Texts(), HasSubstr("FPS: "));
    EXPECT_THAT(Texts(), Not(HasSubstr("GameMode: "))) << "folded";
    EXPECT_GE(Fold().headline->FontSize(), 36);
    EXPECT_THAT(Covered(), testing::IsEmpty()) << Texts();
    Run("tap DebugInfo");
    EXPECT_THAT(Texts(), HasSubstr(shown));
    EXPECT_GE(Fold().info->FontSize(), 36);
    EXPECT_GE(Fold().source->FontSize(), 36);
  }
};

TEST_F(DebugTextsFlow, ADebugInstallShowsTheDiagnosticsAndOpensEachBenchFromItsButton) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  CheckTheTabAndOpenIt("GameMode: ");
  EXPECT_THAT(Texts(), HasSubstr("\"ONLINE\\n"));
  // A tap on the configuration source copies its address; one beside it folds the texts.
  Run("tap CdnInfo");
  EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& line) { return Contains(line, "HandleCdnTap -> "); }));
  Run("tap DebugPanel");
  EXPECT_THAT(Texts(), Not(HasSubstr("GameMode: ")));
  EXPECT_FALSE(game->CanTap("HapticsBenchButton")) << "folded with the texts";
  Run("tap DebugInfo");
  for (const auto& [button, inside] : {std::pair{"HapticsBenchButton", "RawPulse"},
                                       {"ScreenCaptureBenchButton", "CaptureNow"},
                                       {"GameServerBenchButton", "CopyExternalId"},
                                       {"DownloadsBenchButton", "File1Mb"}}) {
    SCOPED_TRACE(button);
    Run(fmt::format("tap {}", button));
    ASSERT_TRUE(AwaitButton(inside));
    Run("back");
    EXPECT_TRUE(Await([&] { return !game->CanTap(inside); }));
  }
  Run("tap DebugPanel");
  Run("reach classic");
  CheckTheTabAndOpenIt("GameMode: Classic");
  EXPECT_TRUE(game->CanTap("ForceGameFail"));
  // Each button's caption keeps the least size, a caption of two words on two lines.
  for (const char* button : {"ForceGameFail", "HapticsBenchButton", "ScreenCaptureBenchButton", "GameServerBenchButton",
                             "DownloadsBenchButton"}) {
    Text& caption = *Scenes::Get().Active()->Root().FindNode(button)->FindNode("Caption")->Get<Text>();
    EXPECT_GE(caption.FontSize(), 36) << button;
    EXPECT_LE(caption.Bounds().Width(), caption.GetNode().LocalRect().Width() + 1) << button;
  }
}

// The first start's tutorial puts its title over the board's top: the tab stays clear of it.
TEST_F(DebugTextsFlow, TheTabStaysClearOfTheTutorialsTitle) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  ASSERT_TRUE(Await([] {
    const Node* title = Scenes::Get().Active()->Root().FindNode("RoundTitle");
    return title && title->IsActive() && !title->Get<Text>()->PlainText().empty();
  }));
  CheckTheTabAndOpenIt("GameMode: Tutorial");
}

// The bank shapes' debug names stand in one row between the board and the bank, over deal after deal: each whole at
// the type's least size, clear of the others and of the board's frame. The notes on how each shape was chosen are in
// the opened panel, whose list, long in a journey, runs on in a second column clear of the first and of the source.
TEST_F(DebugTextsFlow, TheBankShapesNamesStandClearOfTheBoardWithTheirNotesInThePanel) {
  Start();
  Run("reach journey 3");
  game->Wait(3);
  const Node& board = *Scenes::Get().Active()->Root().FindNode("Board");
  const Rect frame = Placed(*board.FindNode("Frame")), lip = Placed(*board.FindNode("Lip"));
  std::vector<std::string> notes;
  for (int deal = 0; deal < 3; ++deal) {
    SCOPED_TRACE(fmt::format("deal {}", deal));
    std::vector<Rect> labels;
    notes.clear();
    for (const Handle<DraggableShapeCtrl>& shape : ShapeBankCtrl::Instance()->GetCurrentShapes()) {
      if (!shape) continue;
      Text& label = *shape->debugLabel;
      ASSERT_TRUE(label.GetNode().IsActive());
      EXPECT_EQ(label.PlainText(), shape->ShapeData->name);
      EXPECT_GE(label.FontSize(), 36);
      EXPECT_LE(label.Bounds().Width(), label.GetNode().LocalRect().Width() + 1) << label.text;
      const Rect at = Inked(label);
      EXPECT_FALSE(at.Overlaps(frame) || at.Overlaps(lip)) << label.text << " on the board";
      for (const Rect& other : labels) EXPECT_FALSE(at.Overlaps(other)) << label.text;
      labels.push_back(at);
      if (!shape->ShapeDto->debugList.empty())
        notes.push_back(shape->ShapeData->name + ": " + shape->ShapeDto->debugList.back());
    }
    ASSERT_FALSE(labels.empty());
    if (deal < 2) Run("play 3");
  }
  Run("tap DebugInfo");
  const std::string texts = Texts();
  for (const std::string& note : notes) EXPECT_THAT(texts, HasSubstr(note));
  Text &info = *Fold().info, &more = *Fold().more, &source = *Fold().source;
  ASSERT_FALSE(more.PlainText().empty()) << "a journey's list fills more than a column";
  EXPECT_GE(info.FontSize(), 36);
  EXPECT_GE(more.FontSize(), 36);
  // The first column's last shown line, and the second column, end inside their places, above the source.
  const Rect last = info.CharacterRect(info.visibleCharacters - 1), place = info.GetNode().LocalRect();
  EXPECT_GE(last.min.y, place.min.y);
  EXPECT_LE(last.max.x, place.max.x + 1);
  EXPECT_FALSE(Inked(more).Overlaps(Inked(source)));
  EXPECT_FALSE(Placed(info.GetNode()).Overlaps(Placed(more.GetNode())));
  EXPECT_LE(more.Bounds().Height(), more.GetNode().LocalRect().Height() + 1);
}

// A journey level's power-ups, bank, goal panel and league counter stay clear on either engine: the debug buttons
// fold with the texts. Opened, they stand in rows along the bottom edge under the texts, every caption whole at the
// type's least size, and each row's buttons answer.
TEST_F(DebugTextsFlow, TheDebugButtonsFoldWithTheTextsClearOfAJourneyLevelsOwn) {
  leagues = true;
  for (const bool layered : {false, true}) {
    SCOPED_TRACE(layered ? "layered engine" : "classic engine");
    options.remoteConfig = temp.path / "debug.json";
    Files::Write(options.remoteConfig,
                 fmt::format(R"({{"debug": {{"enabled": true}}, "new_gameplay_system_enabled": {}}})", layered));
    Start();
    Run("reach journey 3");
    game->Wait(3);
    ASSERT_TRUE(game->CanTap("powerup-shuffle"));
    ASSERT_TRUE(game->CanTap("Shape-UI(Clone)_0"));
    ASSERT_TRUE(Scenes::Get().Active()->Root().FindNode("Counter")->IsActive()) << "a league runs";
    const std::vector<std::pair<std::string, Rect>> own = ScreensOwn();
    for (const Handle<Button>& button : DebugButtons())
      for (const auto& [name, at] : own)
        EXPECT_FALSE(Placed(button->GetNode()).Overlaps(at)) << button->GetNode().name << " over " << name;

    Run("tap DebugInfo");
    const std::vector<Handle<Button>> buttons = DebugButtons();
    EXPECT_EQ(buttons.size(), 13u) << "the strip's five and the counter's eight";
    std::vector<Rect> placed;
    for (const Handle<Button>& button : buttons) {
      const Node& node = button->GetNode();
      SCOPED_TRACE(node.name);
      EXPECT_TRUE(game->CanTap(node.name));
      Text& caption = *node.FindNode("Caption")->Get<Text>();
      EXPECT_GE(caption.FontSize(), 36);
      EXPECT_LE(caption.Bounds().Width(), node.LocalRect().Width() + 1);
      const Rect at = Placed(node);
      for (const Rect& other : placed) EXPECT_FALSE(at.Overlaps(other));
      EXPECT_FALSE(at.Overlaps(Placed(Fold().info->GetNode())));
      EXPECT_FALSE(at.Overlaps(Placed(Fold().more->GetNode())));
      EXPECT_FALSE(at.Overlaps(Inked(*Fold().source)));
      placed.push_back(at);
    }
    Run("tap Red");
    EXPECT_TRUE(game->CanTap("DebugSpawn")) << "the panel stays open";
    Quit();
  }
}

// Opened, the diagnostics cover the lobby's buttons and the game's settings: the way to another screen folds them
// first, as a player taps beside their buttons.
TEST_F(DebugTextsFlow, TheWayToAnotherScreenFoldsTheOpenedDiagnostics) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Wait(3);
  Run("tap DebugInfo");
  ASSERT_FALSE(game->CanTap("Classic")) << "covered";
  Run("reach classic");
  Run("tap DebugInfo");
  ASSERT_FALSE(game->CanTap("Settings")) << "covered";
  Run("reach lobby");
  EXPECT_FALSE(game->CanTap("HapticsBenchButton")) << "folded";
}

TEST_F(DebugTextsFlow, TheShippedConfigurationShowsNoneOfThem) {
  options.remoteConfig.clear();
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  Run("reach classic");
  EXPECT_THAT(Texts(), Not(HasSubstr("FPS: ")));
  EXPECT_FALSE(game->CanTap("DebugInfo"));
  EXPECT_FALSE(game->CanTap("ForceGameFail"));
  EXPECT_FALSE(game->CanTap("HapticsBenchButton"));
}

}  // namespace
}  // namespace Kestrel
