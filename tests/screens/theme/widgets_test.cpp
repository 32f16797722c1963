/*
 * Builds the shared widgets in an otherwise bare scene and checks them from the player's side:
 * which control gets a key or a tap, what is drawn, and how texts and buttons are laid out. Input
 * is queued and takes effect when frames run, so the tests alternate between queueing, running
 * time and looking. AddDialog and PressBack serve the tests about stacked dialogs, with the order
 * of closing kept in a shared list. The tests of the sky and the lights render a draw list to a
 * bitmap and read single pixels.
 */
#include "screens/theme/widgets.h"

#include "engine/audio/audio.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/stage.h"
#include "engine/ui/text.h"
#include "platform/window.h"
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
    // The dialog is hidden, not destroyed, so a test can show the same one again through the
    // returned node.
    Ui::CloseButton(dialog).OnClick([this, root = Handle(dialog.root)] {
      pressed.push_back(root->name);
      root->SetActive(false);
    });
    // Long enough for the opening animation to end, so that tests start from a dialog at rest.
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
  // No time is given for a closed dialog to finish leaving; it must have given up the key as soon
  // as it was hidden.
  PressBack();
  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Upper", "Lower", "Screen"));
}

// One dimming at a time, the topmost dialog's, over the dialogs below it too: two would all but black out the screen.
TEST_F(Widgets, OnlyTheTopmostDialogDims) {
  const auto dimming = [](const Node& dialog) { return dialog.FindNode("Dim")->Get<Image>()->color.a; };
  Node& lower = AddDialog("Lower");
  Node& upper = AddDialog("Upper");
  EXPECT_EQ(dimming(lower), 0);
  EXPECT_EQ(dimming(upper), Theme::kDim.a);

  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Upper"));
  EXPECT_EQ(dimming(lower), Theme::kDim.a);

  // Shown again, Upper takes the dimming back, and closing the dialog beneath it must not take it
  // away.
  upper.SetActive(true);
  RunSeconds(0.5);
  lower.SetActive(false);
  EXPECT_EQ(dimming(upper), Theme::kDim.a);
}

TEST_F(Widgets, TheBackKeyDoesNothingThatATapCouldNot) {
  AddDialog("Closable");
  Input::Get().uiEnabled = false;
  // This press must be dropped, not saved up: the list is still empty after input is enabled
  // again.
  PressBack();
  Input::Get().uiEnabled = true;

  // A dialog without a close button still keeps the key from the one beneath, so Closable stays
  // open until this one is destroyed.
  Node& forced = Ui::Dialog(Root(), "Forced", "Title").root;
  PressBack();
  EXPECT_THAT(pressed, ElementsAre());

  forced.Destroy();
  RunFrames();
  PressBack();
  EXPECT_THAT(pressed, ElementsAre("Closable"));
}

TEST_F(Widgets, ADialogCoversEvenLaterNodesAndOpensWhileGameTimeStands) {
  // With game time stopped, the opening animation can reach full scale only by running on real
  // time.
  Time::Get().scale = 0;
  const Ui::DialogParts dialog = Ui::Dialog(Root(), "Offer", "Title");
  Node& accept = Ui::PrimaryButton(dialog.content, "Accept", "Yes").GetNode();
  // Added after the dialog and so later among the root's children, yet it must not be tappable
  // through it.
  Ui::At(Ui::IconButton(Root(), "Gear", "icons/gear"), Anchor::TopRight, {-100, -100});
  RunSeconds(0.5);

  EXPECT_THAT(ListTappable(), ElementsAre(Field(&Tappable::name, "Accept")));
  EXPECT_EQ(dialog.content.scale, Vec2(1));
  EXPECT_GT(dialog.content.RectSize().y, accept.RectSize().y);
}

TEST_F(Widgets, ADialogSpringsOutWhileThePointerAlreadyReachesWhatItUncovers) {
  // Counts the vertices that this node alone adds to a draw list, so that zero means nothing of it
  // is drawn.
  const auto drawn = [](const Node& node) {
    DrawList list;
    DrawScenes(list, &node);
    return list.VertexCount();
  };
  Button& below = Ui::IconButton(Root(), "Below", "icons/gear");
  Node& dialog = AddDialog("Leaving");
  const int shown = drawn(dialog);
  dialog.SetActive(false);
  RunSeconds(0.1);

  // A tenth of a second after hiding, the dialog is still drawn in full, but taps, the list of
  // tappable nodes and the list of visible texts already pass it over. By a quarter of a second it
  // is gone.
  EXPECT_EQ(drawn(dialog), shown);
  EXPECT_EQ(HitTest(below.GetNode().WorldPosition()), &below.GetNode());
  EXPECT_THAT(ListTappable(), ElementsAre(Field(&Tappable::name, "Below")));
  EXPECT_THAT(ListVisibleTexts(), testing::Not(testing::Contains("Title")));
  RunSeconds(0.15);
  EXPECT_EQ(drawn(dialog), 0);

  // Shown again, it comes back whole; switched off in the frame that showed it, it leaves at once.
  dialog.SetActive(true);
  RunFrames();
  EXPECT_EQ(drawn(dialog), shown);
  Node& never = Ui::Dialog(Root(), "Never", "Title").root;
  never.SetActive(false);
  RunFrames();
  EXPECT_EQ(drawn(never), 0);
}

// What the window shows of the world beside the screen, and whether each of its pixels is covered.
TEST_F(Widgets, TheSkyFillsAWindowOfAnyShapeWhileAllElseKeepsToTheScreen) {
  Ui::Background(Root());
  constexpr Color kMark{1, 0, 0};
  // Half beyond the screen's right edge.
  Node& edge = Root().AddChild("Edge").Place(Anchor::Right, {}, {200, 200});
  edge.Add<Image>(kMark);
  Ui::MakeButton(edge);
  RunFrames();

  // A wide window, a tall narrow one, and one close to nine by sixteen, so that the spare room
  // falls in different places.
  for (const Vec2i window : {Vec2i(1280, 800), Vec2i(390, 844), Vec2i(506, 900)}) {
    SCOPED_TRACE(fmt::format("{}x{}", window.x, window.y));
    const Rect view = Viewport::Fit(window).Shown();
    DrawList list;
    list.Clear(view);
    DrawScenes(list);
    const Bitmap shot = Platform::RenderCutOut(list, window);
    // Turns a world point into a pixel: its share of the way across the view, times the window's
    // size. A point in the middle of the view lands on the middle pixel.
    const auto pixelAt = [&](Vec2 world) { return shot.At(Vec2i((world - view.min) / view.Size() * Vec2(window))); };
    int uncovered = 0;
    for (int y = 0; y < window.y; y += 7)
      for (int x = 0; x < window.x; x += 7) uncovered += shot.At({x, y}).a < 0.99f;
    EXPECT_EQ(uncovered, 0);
    // The mark reaches 100 units to either side of the screen's right edge. 50 units inside it
    // must show, and 50 units outside it must be cut off.
    EXPECT_EQ(pixelAt({kScreenSize.x - 50, kScreenSize.y / 2}), kMark);
    // Checked only where the window shows that much of the world; in a narrow one the point has no
    // pixel.
    if (view.max.x > kScreenSize.x + 50) EXPECT_NE(pixelAt({kScreenSize.x + 50, kScreenSize.y / 2}), kMark);
  }
  EXPECT_EQ(HitTest({kScreenSize.x + 50, kScreenSize.y / 2}), nullptr);
  // The middle of the button lies right on the screen's edge, so the point offered for a tap has
  // to be one that is within the screen.
  EXPECT_THAT(ListTappable(), ElementsAre(Field(&Tappable::point, testing::Truly([](Vec2 point) {
                return Rect{{}, kScreenSize}.Contains(point);
              }))));
}

// A sky faded as a whole lets through as much of what lies behind it everywhere, where its hills stand too: none of it
// lies under another part of it. Only the soft edges of the stars and the hills' crests may differ.
TEST_F(Widgets, AFadedSkyIsAsClearEverywhere) {
  // Two layers faded to a half separately would cover 1 - 0.5 * 0.5 = 0.75 where they overlap;
  // faded as a whole, the sky covers 0.5 there too.
  Ui::Background(Root()).Add<Group>(0.5f);
  RunFrames();
  DrawList list;
  list.Clear();
  DrawScenes(list);
  const Bitmap shot = Platform::RenderCutOut(list, {540, 960});
  int pixels = 0, off = 0;
  // Every third pixel each way gives 180 * 320 = 57,600 samples, of which fewer than 576 may be
  // off.
  for (int y = 0; y < 960; y += 3)
    for (int x = 0; x < 540; x += 3, ++pixels) off += std::abs(shot.At({x, y}).a - 0.5f) > 0.02f;
  EXPECT_LT(off, pixels / 100);
  for (const int x : {60, 270, 480}) EXPECT_NEAR(shot.At({x, 30}).a, 0.5f, 0.02f) << "in the hills at " << x;
}

// Rays and glows are triangles: each lies where its picture did, lit along its rays, and nowhere beyond its square.
TEST_F(Widgets, AHaloAndAGodRayShineOnlyWithinTheirSquares) {
  constexpr Vec2 kHalo{300, 960}, kRay{780, 700};
  // White light on black, so that a pixel's red is how much light reached it, the additive glow's included.
  Root().AddChild("Night").Stretch().Add<Image>(Color::Hex(0x000000));
  Node& halo = Ui::Halo(Root(), "Halo", 400, kWhite);
  halo.position = kHalo - kScreenSize / 2.f;
  // The foot of the ray is at kRay and the node is placed by its middle, hence 200 up, half its
  // height. Positions here count from the middle of the screen, so half the screen is taken off.
  Ui::GodRay(Root(), "GodRay", kWhite).Place(kRay - kScreenSize / 2.f + Vec2(0, 200), {400, 400});
  Node& rays = *halo.FindNode("Rays");
  RunFrames();
  // Set after the frame has run, since the angles measured below hold only for rays that are not
  // turned.
  rays.rotation = 0;

  DrawList list;
  list.Clear();
  DrawScenes(list);
  // A window of the screen's own size makes one world unit one pixel, so points need no scaling.
  const Vec2i window(kScreenSize);
  const Bitmap shot = Platform::RenderCutOut(list, window);
  const auto light = [&](Vec2 world) { return shot.At(Vec2i(world)).r; };
  // Zero degrees points up and positive angles turn to the right: 90 degrees gives (reach, 0).
  const auto along = [](float degrees, float reach) {
    return Vec2(std::sin(degrees * kDegreesToRadians), std::cos(degrees * kDegreesToRadians)) * reach;
  };

  EXPECT_GT(light(kHalo), 0.7f);
  for (const float reach : {60.f, 150.f}) {
    SCOPED_TRACE(reach);
    EXPECT_GT(light(kHalo + along(30, reach)), light(kHalo + along(45, reach)) + 0.05f) << "on a ray, or between";
    EXPECT_GT(light(kRay + along(-8, reach * 1.5f)), light(kRay + along(-14, reach * 1.5f)) + 0.05f);
  }
  // The god ray's glow rises from its foot, so that its straight edge draws no line beside the chest.
  EXPECT_GT(light(kRay + Vec2(0, 90)), 0.2f);
  EXPECT_LT(light(kRay + Vec2(-150, 4)), 0.05f);
  // The halo's square reaches 200 units from its middle, so (195, 195) is inside the corner but
  // about 276 units away, past the light. The ray's points lie below its foot, in an upper corner
  // and above its top.
  for (const Vec2 dark :
       {kHalo + Vec2(195, 195), kHalo + Vec2(-220, 0), kRay + Vec2(0, -8), kRay + Vec2(-190, 390), kRay + Vec2(0, 420)})
    EXPECT_EQ(light(dark), 0) << dark.x << ", " << dark.y;
}

TEST_F(Widgets, AParagraphWrapsIntoEvenLinesAndNoMoreOfThemThanItNeeds) {
  Text& paragraph = Ui::Paragraph(Root(), "Body", "");
  const auto lineWidths = [&paragraph] {
    std::map<float, Rect> lines;  // By their bottom edge.
    for (int index = 0; index < paragraph.CharacterCount(); ++index) {
      const Rect character = paragraph.CharacterRect(index);
      // The first character with a given bottom edge starts the line; later ones find that entry
      // and widen it.
      Rect& line = lines.try_emplace(character.min.y, character).first->second;
      line = {glm::min(line.min, character.min), glm::max(line.max, character.max)};
    }
    std::vector<float> widths;
    for (const auto& [bottom, line] : lines) widths.push_back(line.Width());
    return widths;
  };
  for (const std::string text : {"You can carry on from here later.", "Short",
                                 "Watch a short video to get three new shapes and carry on right where you were."}) {
    // The same paragraph takes each text in turn, so it must grow narrower and shorter again for
    // the short one.
    paragraph.text = text;
    RunFrames();
    const std::vector<float> widths = lineWidths();
    const float lineHeight = paragraph.PreferredSize().y;
    // The height wrapped to the full content width, divided by that of a single line, gives the
    // fewest lines the text can take.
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
  // The child is measured, not the button's own node, because it is the child that sinks under the
  // pointer.
  const Rect atRest = node.Child(0).WorldRect();

  Input::Get().QueuePointerDown(node.WorldPosition());
  RunFrames();
  EXPECT_LT(node.Child(0).WorldRect().max.y, atRest.max.y - 5);

  Input::Get().QueuePointerUp(node.WorldPosition());
  RunFrames();
  ASSERT_FALSE(node.IsActive());
  node.SetActive(true);
  // No frame has run since the button was shown again, so it must already be back in place, though
  // it was hidden in the middle of a press.
  EXPECT_NEAR(node.Child(0).WorldRect().max.y, atRest.max.y, 0.01);
}

TEST_F(Widgets, ASwitchShowsAValueThatWasSetSilently) {
  Toggle& toggle = Ui::ToggleRow(Root(), "Music", "Music", "icons/music", true);
  const Node& knob = *Root().FindNode("Knob");
  RunFrames();
  EXPECT_GT(knob.position.x, 0);

  // Set without notifying listeners, the value must still move the knob; the sign of its position
  // tells which side it is on.
  toggle.SetOn(false, Notify::No);
  RunSeconds(0.5);
  EXPECT_LT(knob.position.x, 0);
}

TEST_F(Widgets, ControlsClickForThePlayerButNotForCode) {
  LoadScene([](Node& root) { AddSceneAudio(root, SceneMusic::None); });
  Toggle& toggle = Ui::ToggleRow(Root(), "Music", "Music", "icons/music", true);
  Ui::OnBackKey(Ui::At(Ui::IconButton(Root(), "Back", "icons/back"), Anchor::TopLeft, {100, -100}));
  // A change made by code must stay silent. The tap and the back key that follow count as the
  // player's, and make one sound each.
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
