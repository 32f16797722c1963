/*
 * Sets off the burst of a broken box and follows it to its end: the pieces get a push and a spin,
 * the whole swells and fades, and the effect removes itself after about two seconds. The fixture
 * builds an effect with four pieces, whose places decide which case each one covers. Speeds and
 * spins are random, so the tests check ranges and directions.
 */
#include "gameplay/mechanics/boxes/box_damage_effects.h"

#include "engine/anim/body2d.h"
#include "engine/ui/group.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct BoxDamageEffect : AppTest {
  BoxDamageEffect() {
    Node& holder = Root().AddChild("Effects").Place({100, 100}, {});
    effect = Instantiate<BoxDamageEffectCtrl>(holder, [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Effect");
      auto& ctrl = node.Add<BoxDamageEffectCtrl>();
      // Beside, above and right on the origin; the last has no body.
      for (Vec2 at : {Vec2(-60, 0), Vec2(0, 60), Vec2(0, -140), Vec2(40, 40)}) {
        Node& piece = node.AddChild("Piece").Place(at, {40, 40});
        auto& pieceCtrl = piece.Add<BoxDamageEffectPieceCtrl>();
        if (at != Vec2(40, 40)) pieceCtrl.body = piece.Add<Body2D>();
        ctrl.pieces.push_back(pieceCtrl);
      }
      return node;
    });
  }
  // Valid for pieces 0 to 2 only. Piece 3 has no body, so its handle must not be dereferenced.
  Body2D& Body(int piece) const { return *effect->pieces[piece]->body; }

  Handle<BoxDamageEffectCtrl> effect;
};

TEST_F(BoxDamageEffect, FlingsEachPieceAwayFromTheOriginThenFadesAndRemovesItself) {
  auto config = std::make_shared<BoxConfigDataModel>();
  int sounds = 0;
  // The config is left at its defaults, so the numbers below are the default tuning. The callback
  // stands in for the sound and must run once for the burst, not once for each piece.
  effect->Explode(Vec2(500, 700), config, [&sounds] { ++sounds; });
  EXPECT_EQ(effect->GetNode().WorldPosition(), Vec2(500, 700));
  EXPECT_EQ(sounds, 1);
  EXPECT_TRUE(Logged("Piece has no physics body"));

  for (int piece : {0, 1}) {
    const Body2D& body = Body(piece);
    EXPECT_EQ(body.gravityScale, 30);
    EXPECT_EQ(body.linearDamping, 0.1f);
    EXPECT_EQ(body.angularDamping, 0.75f);
    // A piece is pushed along the line from forceOrigin to its own position, and both are local to
    // the effect.
    const Vec2 away = glm::normalize(body.GetNode().position - config->forceOrigin);
    EXPECT_NEAR(glm::dot(glm::normalize(body.velocity), away), 1, 1e-5f);
    EXPECT_THAT(glm::length(body.velocity), testing::AllOf(testing::Ge(100), testing::Le(250)));
    // The spin is 5 to 10 radians a second given in degrees. The factors 57.29 and 57.3 lie on
    // either side of 180 / pi, which leaves room for rounding.
    EXPECT_THAT(std::abs(body.angularVelocity), testing::AllOf(testing::Ge(5 * 57.29f), testing::Le(10 * 57.3f)));
  }
  // On the origin there is no direction to go, only the spin.
  EXPECT_EQ(Body(2).velocity, Vec2());
  EXPECT_NE(Body(2).angularVelocity, 0);

  // Halfway through, the pieces are at their largest, 1.4 times. By 1.95 seconds they are back
  // near 1, and at 2.05 the handle is empty because the node is gone.
  RunSeconds(1);
  Node& swollen = Body(0).GetNode();
  EXPECT_NEAR(swollen.scale.x, 1.4f, 0.03f);
  EXPECT_LT(Body(0).velocity.y, 0);  // Falling by now.
  EXPECT_GT(effect->GetNode().Get<Group>()->alpha, 0.5f);
  RunSeconds(0.95);
  EXPECT_NEAR(swollen.scale.x, 1, 0.03f);
  ASSERT_TRUE(effect);
  RunSeconds(0.1);
  EXPECT_FALSE(effect);
}

TEST_F(BoxDamageEffect, WithoutTuningOrAPlaceItUsesTheDefaultsWhereItIs) {
  const Vec2 where = effect->GetNode().WorldPosition();
  effect->Explode();
  EXPECT_EQ(effect->GetNode().WorldPosition(), where);
  EXPECT_EQ(Body(0).gravityScale, 30);
  EXPECT_THAT(glm::length(Body(0).velocity), testing::AllOf(testing::Ge(100), testing::Le(250)));
  RunSeconds(2.1);
  EXPECT_FALSE(effect);
}

TEST_F(BoxDamageEffect, APieceWithoutTuningFliesHarderAndKeepsItsBody) {
  // Without a config the body keeps its own gravity scale of 1, and the push is 250 to 300 where
  // the default tuning gives 100 to 250.
  effect->pieces[0]->Explode(nullptr);
  const Body2D& body = Body(0);
  EXPECT_EQ(body.gravityScale, 1);
  // The direction is the piece's place less the default origin: (-60, 0) - (0, -140) = (-60, 140).
  EXPECT_EQ(body.velocity.y, glm::length(body.velocity) * glm::normalize(Vec2(-60, 140)).y);
  EXPECT_THAT(glm::length(body.velocity), testing::AllOf(testing::Ge(250), testing::Le(300)));
  EXPECT_THAT(std::abs(body.angularVelocity), testing::AllOf(testing::Ge(57.29f), testing::Le(573)));
}

}  // namespace
}  // namespace Testing
