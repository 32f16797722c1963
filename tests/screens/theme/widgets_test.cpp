#include "screens/theme/widgets.h"

#include "engine/audio/audio.h"
#include "engine/ui/stage.h"
#include "screens/scene_audio.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::Field;

class Widgets : public Testing::AppTest {
 protected:
  void PressBack() {
    Input::Get().QueueKey(Key::Back);
    RunFrames();
  }

  // A dialog whose close button hides it.
  Node& AddDialog(const std::string& name) {
    const Ui::DialogParts dialog = Ui::Dialog(Root(), name, "Title");
    Ui::CloseButton(dialog).OnClick([this, root = Handle(dialog.root)] {
      pressed.push_back(root->name);
      root->SetActive(false);
    });
    RunSeconds(0.5);
    return dialog.root;
  }

  std::vector<std::string> pressed;
};

TEST_F(Widgets, EachBackKeyPressReachesOnlyTheTopmostScreen) {
  Ui::OnBackKey(Ui::IconButton(Root(), "Back", "icons/back")).OnClick([&] { pressed.push_back("Screen"); });
  AddDialog("Lower");
  AddDialog("Upper");

  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Upper"));
  PressBack();
  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Upper", "Lower", "Screen"));
}

TEST_F(Widgets, TheBackKeyDoesNothingThatATapCouldNot) {
  AddDialog("Closable");
  Input::Get().uiEnabled = false;
  PressBack();
  Input::Get().uiEnabled = true;

  Node& forced = Ui::Dialog(Root(), "Forced", "Title").root;
  PressBack();
  EXPECT_THAT(pressed, ElementsAre());

  forced.Destroy();
  RunFrames();
  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Closable"));
}

TEST_F(Widgets, ADialogCoversEvenLaterNodesAndOpensWhileGameTimeStands) {
  Time::Get().scale = 0;
  const Ui::DialogParts dialog = Ui::Dialog(Root(), "Offer", "Title");
  Node& accept = Ui::PrimaryButton(dialog.content, "Accept", "Yes").GetNode();
  Ui::At(Ui::IconButton(Root(), "Gear", "icons/gear"), Anchor::TopRight, {-100, -100});
  RunSeconds(0.5);

  EXPECT_THAT(ListTappable(), ElementsAre(Field(&Tappable::name, "Accept")));
  EXPECT_EQ(dialog.content.scale, Vec2(1));
  EXPECT_GT(dialog.content.RectSize().y, accept.RectSize().y);
}

TEST_F(Widgets, AParagraphWrapsIntoEvenLinesAndNoMoreOfThemThanItNeeds) {
  Text& paragraph = Ui::Paragraph(Root(), "Body", "");
  const auto lineWidths = [&paragraph] {
    std::map<float, Rect> lines;  // By their bottom edge.
    for (int index = 0; index < paragraph.CharacterCount(); ++index) {
      const Rect character = paragraph.CharacterRect(index);
      Rect& line = lines.try_emplace(character.min.y, character).first->second;
      line = {glm::min(line.min, character.min), glm::max(line.max, character.max)};
    }
    std::vector<float> widths;
    for (const auto& [bottom, line] : lines) widths.push_back(line.Width());
    return widths;
  };
  for (const std::string text : {"You can carry on from here later.", "Short",
                                 "Watch a short video to get three new shapes and carry on right where you were."}) {
    paragraph.text = text;
    RunFrames();
    const std::vector<float> widths = lineWidths();
    const float lineHeight = paragraph.PreferredSize().y;
    EXPECT_EQ(widths.size(), std::lround(paragraph.PreferredSize(Theme::kContentWidth).y / lineHeight)) << text;
    EXPECT_GT(std::ranges::min(widths), 0.6f * std::ranges::max(widths)) << text;
    EXPECT_LE(paragraph.GetNode().RectSize().x, Theme::kContentWidth) << text;
    EXPECT_NEAR(paragraph.GetNode().RectSize().y, widths.size() * lineHeight + 32, 1) << text;
  }
}

TEST_F(Widgets, AButtonSinksAtOnceAndIsBackInPlaceAfterHidingItself) {
  Button& button = Ui::PrimaryButton(Root(), "Play", "Play");
  Node& node = button.GetNode();
  button.OnClick([&] { node.SetActive(false); });
  RunFrames();
  const Rect atRest = node.Child(0).WorldRect();

  Input::Get().QueuePointerDown(node.WorldPosition());
  RunFrames();
  EXPECT_LT(node.Child(0).WorldRect().max.y, atRest.max.y - 5);

  Input::Get().QueuePointerUp(node.WorldPosition());
  RunFrames();
  ASSERT_FALSE(node.IsActive());
  node.SetActive(true);
  EXPECT_NEAR(node.Child(0).WorldRect().max.y, atRest.max.y, 0.01);
}

TEST_F(Widgets, ASwitchShowsAValueThatWasSetSilently) {
  Toggle& toggle = Ui::ToggleRow(Root(), "Music", "Music", "icons/music", true);
  const Node& knob = *Root().FindNode("Knob");
  RunFrames();
  EXPECT_GT(knob.position.x, 0);

  toggle.SetOn(false, Notify::No);
  RunSeconds(0.5);
  EXPECT_LT(knob.position.x, 0);
}

TEST_F(Widgets, ControlsClickForThePlayerButNotForCode) {
  LoadScene([](Node& root) { AddSceneAudio(root, SceneMusic::None); });
  Toggle& toggle = Ui::ToggleRow(Root(), "Music", "Music", "icons/music", true);
  Ui::OnBackKey(Ui::At(Ui::IconButton(Root(), "Back", "icons/back"), Anchor::TopLeft, {100, -100}));
  toggle.SetOn(false);
  EXPECT_THAT(Audio::Get().TakePlayed(), ElementsAre());

  Input::Get().QueuePointerDown(toggle.GetNode().WorldPosition());
  Input::Get().QueuePointerUp(toggle.GetNode().WorldPosition());
  RunSeconds(0.5);
  PressBack();
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_THAT(Audio::Get().TakePlayed(), testing::SizeIs(2));
}

}  // namespace
}  // namespace Kestrel
