/*
 * Checks how clips are blended and played on a small tree of a root and one icon. The mixer tests
 * add clips as inputs, give them a time and a weight, and only then apply them together. The
 * player tests start clips by name, let frames run, and read the pose and the time passed.
 */
#include "engine/anim/clip.h"

#include "engine/ui/group.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct ClipTest : AppTest {
  Node& root = Root().AddChild("Card");
  Node& icon = root.AddChild("Icon").Place({10, 0}, {});
  ClipMixer mixer;
};

TEST_F(ClipTest, MixesByWeightOverLowerLayersAndTheRestPose) {
  const int slide = mixer.Add(root, Clip().OffsetX("Icon", {{0, 0}, {2, 80, Ease::InQuad}}).Alpha("", 0));
  const int grow = mixer.Add(root, Clip().Scale("Icon", 3));
  const int press = mixer.Add(root, Clip().Scale("Icon", 1), 1);
  mixer.Set(slide, 1, 0.25f);
  mixer.Set(grow, 0, 0.75f);
  mixer.Set(press, 0, 0.5f);
  mixer.Apply();
  // At time 1 of 2 the quadratic ease gives 0.25 * 80 = 20, and the weight of 0.25 leaves 5 of it
  // on top of the rest position 10.
  EXPECT_EQ(icon.position.x, 15);
  EXPECT_EQ(root.Get<Group>()->alpha, 0.75f);
  // Layer 0 blends rest and grow to 1 * 0.25 + 3 * 0.75 = 2.5, then layer 1 pulls that halfway to
  // 1.
  EXPECT_EQ(icon.scale, Vec2(1.75f));

  // The first apply at weight 0 still writes the rest position back; later ones leave it to
  // others.
  mixer.Set(slide, 1, 0);
  mixer.Apply();
  EXPECT_EQ(icon.position.x, 10);
  icon.position.x = 99;
  mixer.Apply();
  EXPECT_EQ(icon.position.x, 99) << "what nothing moves is left alone";
}

TEST_F(ClipTest, RefusesAnUnknownNodeAndOutlivesADestroyedOne) {
  EXPECT_THROW(mixer.Add(root, Clip().Scale("Icno", 2)), std::logic_error);
  const int input = mixer.Add(root, Clip().Scale("Icon", 2).Active("Icon", false).Rotation("", 45));
  icon.Destroy();
  RunFrames();
  mixer.Sample(input, 0);
  EXPECT_EQ(root.rotation, 45);
}

TEST_F(ClipTest, APlayerReportsTheEndAndKeepsTheLastPose) {
  std::string calls;
  auto& player = root.Add<ClipPlayer>();
  player.AddClip(Clip("In").Active("Icon", {{0, false}, {0.5f, true}}).Scale("Icon", {{0, 0}, {1, 2}}));
  player.AddClip(Clip("Idle").Rotation("", {{0, 0}, {1, 360}}), ClipPlayer::Repeat::Loop);
  player.OnFinished.Subscribe(root, [&](const std::string& clip) {
    calls += clip;
    player.Play("Idle");
  });
  player.Play("In");
  RunSeconds(0.4);
  EXPECT_FALSE(icon.IsActive());
  RunSeconds(2.1);
  EXPECT_TRUE(icon.IsActive());
  EXPECT_EQ(calls, "In") << "a looping clip never finishes";
  EXPECT_EQ(icon.scale, Vec2(2));
  // The first clip takes 1 of the 2.5 seconds, so the loop is 1.5 cycles in, at half a turn.
  EXPECT_NEAR(root.rotation, 180, 13);
}

// The loops passed are what a looping clip's cycles are counted by: they run on past the clip's end, and start again
// with each play.
TEST_F(ClipTest, APlayerCountsTheLoopsOfThePlayingClip) {
  auto& player = root.Add<ClipPlayer>();
  player.AddClip(Clip("Flap").ScaleX("Icon", {{0, 1}, {0.5f, 0.2f}}), ClipPlayer::Repeat::Loop);
  player.AddClip(Clip("Glide").ScaleX("Icon", 1));
  EXPECT_EQ(player.NormalizedTime(), 0);
  player.Play("Flap");
  RunSeconds(1.26);
  EXPECT_NEAR(player.NormalizedTime(), 2.5f, 0.1f);
  player.Play("Flap");
  EXPECT_EQ(player.NormalizedTime(), 0);
  player.Play("Glide");  // Of no length.
  RunSeconds(0.2);
  // A clip without length has no cycles to divide the time by.
  EXPECT_EQ(player.NormalizedTime(), 0);
  player.Play("Flap");
  player.Stop();
  EXPECT_EQ(player.NormalizedTime(), 0);
}

}  // namespace
}  // namespace Testing
