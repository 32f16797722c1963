/*
 * Lays out the cards of an opened chest and sends them off one at a time. AddPiece and AddItem
 * find the flight on a card and register it; PlayAnimation then fixes the row width from the
 * number of cards and starts Launch, which asks the layout for each landing place. Cards therefore
 * have to be added before PlayAnimation. Dispose forgets both the cards and their measured size,
 * so the next chest starts afresh.
 */
#include "meta/puzzles/ui/gacha_reward_animation.h"

#include "gameplay/core/sound_cues.h"
#include "meta/puzzles/ui/gacha_reward_card.h"
#include "shared/services/logger.h"

namespace Kestrel {

// More cards than the maximum go into a roughly square block, widened while the last row would
// hold one card. With a maximum of 3, 4 cards make rows of 2; 7 cards start at 3 per row, leave
// one over, and become rows of 4 and 3.
int GachaCardLayout::CardsPerRow(int count, int maxCardsPerRow) {
  if (count <= maxCardsPerRow) return maxCardsPerRow;
  int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  while (count % perRow == 1) ++perRow;
  return perRow;
}

GachaCardPlacement GachaCardLayout::Place(int index, int count, int perRow) const {
  const int row = index / perRow, column = index % perRow;
  // The last row may be shorter and is centred by its own count: 7 cards at 4 per row leave 3 in
  // row 1.
  const int inRow = std::min(perRow, count - row * perRow), rows = (count + perRow - 1) / perRow;
  const float c = static_cast<float>(inRow), r = static_cast<float>(rows);
  // A lone card has no gap, which also avoids dividing by zero. Three cards 280 wide in an area of
  // 1000 get (1000 - 840) / 2 = 80, under the default limit of 100, and land at x = -360, 0 and
  // 360.
  const float sx = inRow == 1 ? 0 : std::min((area.x - card.x * c) / (c - 1), maxSpacingX);
  const float sy = rows == 1 ? 0 : std::min((area.y - card.y * r) / (r - 1), maxSpacingY);
  const float x = (card.x + sx) * static_cast<float>(column) + card.x / 2 - (card.x * c + sx * (c - 1)) / 2;
  const float y = (card.y * r + sy * (r - 1)) / 2 - card.y / 2 - (card.y + sy) * static_cast<float>(row);
  // Tilt follows x, from minus maxRotation at the area's left edge through 0 at its centre to plus
  // maxRotation at the right. The landing height then shifts with the size of the tilt, by the
  // same amount on both sides.
  const float tilt = std::clamp((area.x / 2 + x) / area.x, 0.f, 1.f) * 2 * maxRotation - maxRotation;
  return {{x, y + std::abs(tilt * rotationYAdjust)}, tilt};
}

GachaCardLayout GachaPuzzleRewardAnimationCtrl::Layout() const {
  const Vec2 card = pieceCardSize_.value_or(Vec2(FallbackCardWidth, FallbackCardHeight) * cardScale);
  const Vec2 area = rewardResultsContainer ? rewardResultsContainer->RectSize() : Vec2();
  return {area,
          card,
          static_cast<float>(maxSpacingX),
          static_cast<float>(maxSpacingY),
          animationConfig.maxRotation,
          animationConfig.rotationYAdjust};
}

void GachaPuzzleRewardAnimationCtrl::AddPiece(Node& card, std::string pieceId) {
  auto* flight = card.Find<GachaPuzzlePieceRewardAnimationCtrl>(Search::IncludeInactive);
  if (!flight) return;
  flight->pieceId = std::move(pieceId);
  Register(*flight);
}

void GachaPuzzleRewardAnimationCtrl::AddItem(Node& card) {
  auto* flight = card.Find<ItemRewardAnimationCtrl>(Search::IncludeInactive);
  if (!flight) return;
  // Registered first, so that CardCount() - 1 below is this card's own index. The sounds repeat
  // after three: index 3 plays the first again.
  Register(*flight);
  // Each landing a step higher, so that a row of items rings out.
  flight->Landed.Subscribe(*this, [index = CardCount() - 1] {
    constexpr std::array lands = {&AudioManager::PlayChestPieceLandDarkBlue, &AudioManager::PlayChestPieceLandLightBlue,
                                  &AudioManager::PlayChestPieceLandPurple};
    WithAudio(lands[index % lands.size()]);
  });
}

void GachaPuzzleRewardAnimationCtrl::Register(BaseRewardAnimationCtrl& card) {
  // The first card registered sets the size used for all of them until Dispose.
  if (!pieceCardSize_) pieceCardSize_ = card.GetNode().RectSize() * cardScale;
  // A launch under way took its count and layout at the start and would not include this card, so
  // it is stopped; PlayAnimation has to be called again.
  std::exchange(currentAnimation_, {}).Stop();
  rewardAnimationControllers_.emplace_back(card);
  card.Init(cardScale, rewardResultsContainer ? *rewardResultsContainer : GetNode(), animationConfig);
}

void GachaPuzzleRewardAnimationCtrl::PlayAnimation() {
  maxPerRow_ = GachaCardLayout::CardsPerRow(CardCount(), maxCardsPerRow);
  try {
    currentAnimation_ = Launch();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[PlayAnimation] -> {}", error.what()),
                            LogContext::GachaPuzzleRewardAnimationCtrl);
    ZentrioLogger::LogError(
        "[JQ][GachaPuzzleRewardAnimationCtrl][PlayAnimation] -> Note, might cause InvalidOperationException if "
        "remove/add is called on _pieceRewardAnimationCtrls, while foreach is executing");
  }
}

Routine GachaPuzzleRewardAnimationCtrl::Launch() {
  const GachaCardLayout layout = Layout();
  Vec2 start;
  if (cardSpawnLocation && rewardResultsContainer)
    start = rewardResultsContainer->WorldToLocal(cardSpawnLocation->WorldPosition());
  // The start is in the results area's space, as the landings are. Without a spawn node or a
  // results area, it is the area's centre plus this offset.
  start.y += static_cast<float>(spawnFromGlowOffset);
  WithAudio(&AudioManager::PlayChestOpenIntro);
  const int count = CardCount();
  for (int index = 0; index < count; ++index) {
    // An empty handle still uses up its place and its delay, so the other cards keep their
    // positions.
    if (const auto& card = rewardAnimationControllers_[index]) {
      const GachaCardPlacement place = layout.Place(index, count, maxPerRow_);
      card->FlyToLocation(start, place.landing, place.tilt, index);
    }
    co_await Seconds(delayInSeconds);
  }
  AnimationEnded.Raise();
}

void GachaPuzzleRewardAnimationCtrl::Dispose() {
  // Stopped before the list is cleared, since Launch indexes it up to the count it took at the
  // start.
  std::exchange(currentAnimation_, {}).Stop();
  rewardAnimationControllers_.clear();
  pieceCardSize_.reset();
}

void GachaChestUnlockAnimationAudioCtrl::PlayPlink() { WithAudio(&AudioManager::PlayChestUnlockKey); }

void GachaChestUnlockAnimationAudioCtrl::PlayClank() { WithAudio(&AudioManager::PlayChestUnlock); }

}  // namespace Kestrel
