/*
 * Checks the lobby's award reveal: the medallion stays hidden until the page's reveal completes,
 * then pops out and lands, and the events that close the sequence follow. Reveal builds the nodes
 * by hand and writes the events it hears into one string. The last case covers the dot, whose
 * Deconfigure must end a running tween.
 */
#include "meta/lobby/animations/award_reveals.h"

#include "meta/journey/awards/award_views.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using AwardRevealsTest = AppTest;

// The lobby's medallion over a page, and what the lobby hears of it.
struct Reveal {
  // The handlers capture this, so the object must stay where it was built. Tests therefore emplace
  // it in an optional from inside LoadScene, where they are given the root.
  explicit Reveal(Node& root) {
    Node& node = root.AddChild("AwardReveal");
    ctrl = node.Add<NewLobbyAwardRevealCtrl>();
    Node& medallion = node.AddChild("Medallion");
    ctrl->awardImageCtrl = medallion.Add<AwardImageCtrl>();
    ctrl->awardImageCtrl->mainImage = medallion.AddChild("Picture");
    ctrl->awardSilhouetteImage = node.AddChild("Silhouette").Add<Image>();
    LobbyJourneyEvents& events = LobbyJourneyEvents::Get();
    events.AwardPending.Subscribe(root, [this] { heard += "pending "; });
    events.LobbyAwardLanded.Subscribe(root, [this](const LobbyPageHandle&) { heard += "landed "; });
    events.OnAwardRevealSequenceCompleted.Subscribe(root, [this] { heard += "completed "; });
    events.LobbyGridRevealComplete.Subscribe(root, [this](const LobbyPageHandle&) { heard += "grid "; });
  }
  // Goes through awardImageCtrl, so it can't be used once a test has emptied that handle.
  Node& Medallion() const { return ctrl->awardImageCtrl->GetNode(); }

  Handle<NewLobbyAwardRevealCtrl> ctrl;
  // One word for each event in the order heard, so a single comparison catches a missing, repeated
  // or misplaced one.
  std::string heard;
};

// Enabling the reveal used to hide its own node, so it never heard the page and the lobby waited for ever.
TEST_F(AwardRevealsTest, TheMedallionWaitsHiddenAndThePageRevealStillReachesIt) {
  std::optional<Reveal> reveal;
  LoadScene([&](Node& root) { reveal.emplace(root); });
  EXPECT_TRUE(reveal->ctrl->GetNode().IsActive());
  EXPECT_FALSE(reveal->Medallion().IsActiveSelf());

  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise({});
  EXPECT_TRUE(reveal->Medallion().IsActiveSelf());
  EXPECT_EQ(reveal->heard, "pending ");
  RunSeconds(0.1);
  EXPECT_GT(reveal->ctrl->GetNode().scale.x, 0.2f) << "popping out";
  RunSeconds(0.4);
  // With no dot to fly to, it lands where it is.
  EXPECT_EQ(reveal->heard, "pending landed completed grid ");
  EXPECT_FALSE(reveal->Medallion().IsActiveSelf());
  EXPECT_FLOAT_EQ(reveal->ctrl->awardSilhouetteImage->color.a, 1) << "the silhouette fades only when asked to";
}

TEST_F(AwardRevealsTest, WithoutAMedallionThePageRevealEndsAtOnce) {
  std::optional<Reveal> reveal;
  LoadScene([&](Node& root) {
    reveal.emplace(root);
    // With no medallion there is nothing to wait for: the three closing events come inside Raise,
    // without "pending" and before a frame has run.
    reveal->ctrl->awardImageCtrl = {};
  });
  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise({});
  EXPECT_EQ(reveal->heard, "landed completed grid ");
}

TEST_F(AwardRevealsTest, AClearedDotStopsAtFullSizeWithoutItsFlash) {
  Handle<NewLobbyAwardLandedCtrl> dot;
  LoadScene([&](Node& root) {
    dot = root.AddChild("Dot").Add<NewLobbyAwardLandedCtrl>();
    dot->awardFlashEffectSilhouetteImage = dot->GetNode().AddChild("Flash").Add<Image>();
  });
  Tweens::Scale(dot->GetNode(), 2, 1);
  RunSeconds(0.2);
  dot->Deconfigure();
  // Gives a tween that outlived Deconfigure the time to move the scale off 1 again.
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(dot->GetNode().scale.x, 1);
  EXPECT_FLOAT_EQ(dot->awardFlashEffectSilhouetteImage->color.a, 0);
}

}  // namespace
}  // namespace Testing
