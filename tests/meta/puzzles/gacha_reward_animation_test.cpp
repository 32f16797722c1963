/*
 * Checks how a chest's reward cards are arranged and how they fly to their places. The layout
 * tests call the row rule and Place() directly, with no scene, over a range of card counts. The
 * fly-out test builds a small scene, registers cards, plays the animation in simulated time and
 * compares where the cards come to rest with what the same layout returns, so animation and layout
 * must agree on card size, count and row width.
 */
#include "meta/puzzles/ui/gacha_reward_animation.h"

#include "meta/puzzles/ui/gacha_reward_card.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

TEST(GachaCardLayout, NoRowHoldsASingleCardOfSeveralRows) {
  // Each pair is a card count and the row width expected when three is preferred. Four cards in
  // threes would leave 3 + 1, so they go 2 + 2; 13 cards leave one over in threes and in fours
  // alike, so they go 5 + 5 + 3.
  for (const auto [cards, perRow] : {std::pair{1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {10, 4}, {13, 5}})
    EXPECT_EQ(GachaCardLayout::CardsPerRow(cards, 3), perRow) << cards << " cards";
}

// The chest pop-up's results area and cards: every card of a chest of one to six lands wholly inside the area, tilted
// cards raised included; more squeeze together. Rows run from the top down, each centred on its own.
TEST(GachaCardLayout, EveryCardLandsInsideTheResultsArea) {
  const GachaCardLayout layout{.area = {1000, 600}, .card = {192, 250}, .maxRotation = 6};
  for (int count = 1; count <= 8; ++count) {
    SCOPED_TRACE(fmt::format("{} cards", count));
    const int perRow = GachaCardLayout::CardsPerRow(count, 3);
    std::map<float, std::vector<float>> rows;  // From the top.
    for (int i = 0; i < count; ++i) {
      const GachaCardPlacement place = layout.Place(i, count, perRow);
      const Vec2 half = layout.card / 2.f;
      EXPECT_GE(place.landing.x - half.x, -layout.area.x / 2);
      EXPECT_LE(place.landing.x + half.x, layout.area.x / 2);
      const float lift = count > 6 ? layout.maxRotation * layout.rotationYAdjust : 0;
      EXPECT_GE(place.landing.y - half.y, -layout.area.y / 2);
      EXPECT_LE(place.landing.y + half.y, layout.area.y / 2 + lift) << "tilted cards land slightly higher";
      EXPECT_LE(std::abs(place.tilt), 6.f);
      // Negated, since the map sorts upwards and the top row must come first. Three units per
      // degree of tilt are taken off so that cards of one row share a key although the tilted ones
      // sit higher.
      rows[-std::round(place.landing.y - std::abs(place.tilt * 3))].push_back(place.landing.x);
    }
    for (const auto& [top, xs] : rows) {
      // In a row of one card, front and back are the same entry, so its own x must be 0.
      EXPECT_NEAR(xs.front() + xs.back(), 0, 0.01f) << "a row is centred";
      EXPECT_TRUE(std::ranges::is_sorted(xs)) << "left to right";
    }
    if (count == 6) EXPECT_EQ(rows.size(), 2u) << "two rows of three";
    if (count == 7) EXPECT_EQ(rows.begin()->second.size(), 4u) << "a row of four above a row of three";
  }
}

TEST(GachaCardLayout, OneCardLandsAtTheCentreUpright) {
  const GachaCardLayout layout{.area = {1000, 560}, .card = {192, 250}, .maxRotation = 6};
  const GachaCardPlacement place = layout.Place(0, 1, 3);
  EXPECT_EQ(place.landing, Vec2(0, 0));
  EXPECT_EQ(place.tilt, 0);
  EXPECT_LT(layout.Place(0, 3, 3).tilt, 0) << "the left card leans one way";
  EXPECT_GT(layout.Place(2, 3, 3).tilt, 0) << "the right card the other";
}

struct GachaRewardFlyOutTest : Testing::AppTest {
  Handle<GachaPuzzleRewardAnimationCtrl> flyOut;
  std::vector<Handle<Node>> cards;

  void Build(int pieceCards) {
    LoadScene([&](Node& root) {
      Node& results = root.AddChild("Results").Place({0, -300}, {1000, 560});
      Node& chest = root.AddChild("Chest").Place({0, 200}, {440, 440});
      flyOut = results.Add<GachaPuzzleRewardAnimationCtrl>();
      flyOut->rewardResultsContainer = results;
      flyOut->cardSpawnLocation = chest;
      for (int i = 0; i < pieceCards; ++i) {
        Node& card = root.AddChild(fmt::format("Card{}", i));
        card.size = {240, 312};
        card.Add<GachaPuzzlePieceRewardAnimationCtrl>();
        cards.emplace_back(card);
      }
    });
  }
};

TEST_F(GachaRewardFlyOutTest, TheEndComesADelayAfterTheLastLaunchNotItsLanding) {
  Build(2);
  Node& stranger = flyOut->GetNode().AddChild("NoFlight");
  // The stranger has no flight component, so neither call may count it: the two built cards alone
  // make up the CardCount() below.
  flyOut->AddItem(stranger);
  flyOut->AddPiece(stranger, "nope");
  for (const auto& card : cards) flyOut->AddPiece(*card, card->name);
  EXPECT_EQ(flyOut->CardCount(), 2) << "a node without a flight is not registered";
  EXPECT_EQ(cards[0]->Parent(), &flyOut->GetNode()) << "moved under the results area";
  EXPECT_EQ(flyOut->Layout().card, Vec2(240, 312) * 0.7f) << "the first card's size, scaled";

  int ended = 0;
  flyOut->AnimationEnded.Subscribe(*flyOut, [&ended] { ++ended; });
  flyOut->PlayAnimation();
  // The end has not come at 0.3 s but has at 0.45 s. With the 0.2 s delay, that puts the second
  // launch roughly 0.1 to 0.25 s after the start.
  RunSeconds(0.3);
  EXPECT_EQ(ended, 0);
  RunSeconds(0.15);
  EXPECT_EQ(ended, 1) << "0.2 s after the second card left";
  EXPECT_FALSE(cards[1]->Get<GachaPuzzlePieceRewardAnimationCtrl>()->HasLanded()) << "which is still in the air";
  RunSeconds(2);
  EXPECT_EQ(ended, 1);
  const GachaCardLayout layout = flyOut->Layout();
  // Two cards still use a row width of three, as CardsPerRow(2, 3) gives.
  EXPECT_NEAR(cards[0]->position.x, layout.Place(0, 2, 3).landing.x, 0.5f);
  EXPECT_NEAR(cards[1]->position.x, layout.Place(1, 2, 3).landing.x, 0.5f);

  flyOut->Dispose();
  EXPECT_EQ(flyOut->CardCount(), 0);
}

}  // namespace
}  // namespace Kestrel
