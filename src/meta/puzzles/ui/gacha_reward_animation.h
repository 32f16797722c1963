// The fly-out of an opened chest: its cards leave the chest's glow one after another and land in rows inside the
// results area, the block of rows centred there. A row holds at most `maxCardsPerRow`, except where more cards need
// wider rows, and no row is left with a single card. Gaps shrink, to below nothing, before a card leaves the area.
#pragma once

#include "meta/journey/chests/reward_cards.h"
#include "prelude.h"

namespace Kestrel {

struct GachaPuzzlePieceRewardAnimationConfigData : RewardCardAnimationConfig {
  float maxRotation = 0;  // Degrees, of the outermost cards.
  float rotationYAdjust = 3;
};

struct GachaCardPlacement {
  Vec2 landing;
  float tilt = 0;
};

struct GachaCardLayout {
  Vec2 area, card;  // The results area's size, and a card's.
  float maxSpacingX = 100, maxSpacingY = 60, maxRotation = 0, rotationYAdjust = 3;

  static int CardsPerRow(int count, int maxCardsPerRow);
  // In the results area's space, whose origin is its centre.
  GachaCardPlacement Place(int index, int count, int perRow) const;
};

class GachaPuzzleRewardAnimationCtrl : public Component {
 public:
  static constexpr float FallbackCardWidth = 400, FallbackCardHeight = 500;

  Handle<Node> rewardResultsContainer, cardSpawnLocation;
  int maxCardsPerRow = 3;
  float cardScale = 0.7f;
  int maxSpacingX = 100, maxSpacingY = 60;
  float delayInSeconds = 0.2f;
  int spawnFromGlowOffset = 64;
  GachaPuzzlePieceRewardAnimationConfigData animationConfig;
  // A delay after the last card leaves the chest.
  Event<> AnimationEnded;

  // Cards without the flight of their kind are ignored.
  void AddPiece(Node& card, std::string pieceId);
  void AddItem(Node& card);
  void PlayAnimation();
  // Forgets the cards; the pop-up destroys them.
  void Dispose();
  int CardCount() const { return static_cast<int>(rewardAnimationControllers_.size()); }
  bool AllLanded() const {
    return std::ranges::all_of(rewardAnimationControllers_,
                               [](const auto& card) { return !card || card->HasLanded(); });
  }
  GachaCardLayout Layout() const;

 private:
  void OnDisable() override { std::exchange(currentAnimation_, {}).Stop(); }
  void Register(BaseRewardAnimationCtrl& card);
  Routine Launch();

  std::optional<Vec2> pieceCardSize_;
  int maxPerRow_ = 0;
  std::vector<Handle<BaseRewardAnimationCtrl>> rewardAnimationControllers_;
  Routine currentAnimation_;
};

// The chest's unlock animation calls these as its key turns and its lock springs.
class GachaChestUnlockAnimationAudioCtrl : public Component {
 public:
  void PlayPlink();
  void PlayClank();
};

}  // namespace Kestrel
