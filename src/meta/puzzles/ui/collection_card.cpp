/*
 * Shows one puzzle as a card in the collection, from lock to finished picture. Configure binds the
 * puzzle, dresses the card and, if it is unlocked, asks for its art; when the art arrives,
 * ShowVisuals prepares the pictures and swaps them in for the spinner, or waits for OnEnable if
 * the card is inactive. isLocked_ and isComplete_ hold what the card last showed, and are compared
 * with the stored progression to find what has changed. The grand prize card keeps a displayed
 * count of its own, which its bar and text follow.
 */
#include "meta/puzzles/ui/collection_card.h"

#include "engine/anim/tween.h"
#include "engine/ui/group.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/presentation/ui_manager.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/shell/sequencer.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
// Hides the image's whole node, while SetSprite below only disables the image itself.
void Show(const Handle<Image>& image, bool shown) {
  if (image) image->GetNode().SetActive(shown);
}

// An image without a sprite would draw a plain box.
void SetSprite(const Handle<Image>& image, Sprite sprite) {
  if (!image) return;
  // Tested before the move on the next line, which may leave the sprite empty.
  image->SetEnabled(static_cast<bool>(sprite));
  image->sprite = std::move(sprite);
}

constexpr float kArtFadeSeconds = 0.25f;

void PlaySound(void (AudioManager::*play)()) {
  if (AudioManager* audio = AudioManager::Instance()) (audio->*play)();
}

}  // namespace

// Looked up at each use rather than kept, so callers see the current record. Null when no puzzle
// is bound or it has no record.
PuzzleProgressionDataModel* PuzzleCollectionInstanceCtrl::PuzzleProgression() const {
  return puzzle_ ? GetPuzzleProgressionQry::Execute(puzzle_->id) : nullptr;
}

std::string PuzzleCollectionInstanceCtrl::Fraction(int have, int total) {
  // The count is capped at the total: 11 of 9 reads 9/9.
  return fmt::format("{0}/{1}", std::min(have, total), total);
}

void PuzzleCollectionInstanceCtrl::OnCreate() {
  if (enterPuzzleButton) enterPuzzleButton->OnClick(*this, &PuzzleCollectionInstanceCtrl::OnButtonClicked);
}

void PuzzleCollectionInstanceCtrl::Configure(PuzzlePtr puzzle) {
  if (!puzzle) return;
  puzzle_ = std::move(puzzle);
  configured_ = true;
  const PuzzleProgressionDataModel* progression = PuzzleProgression();
  isComplete_ = progression && progression->Complete;
  puzzleBundleId_ = puzzle_->assetBundleId;
  GetNode().name = "Puzzle-" + puzzle_->id;  // So that cards can be told apart.
  // Taken before SetVisuals rewrites the scale from it. A scale of 0.01 gives 100 here, and with 4
  // rows SetVisuals then sets 1 / (100 * 4) = 0.0025, a quarter of the first.
  baseGridBackingImagePpu_ = gridBackingImage ? 1 / gridBackingImage->spriteScale : DefaultGridBackingImagePpu;
  // Stays off for a puzzle without a progression record, since RefreshProgression then returns
  // before SetLockedStatus can turn it on.
  if (enterPuzzleButton) enterPuzzleButton->interactable = false;
  SetVisuals();
  if (!puzzleProgressPreview) return;
  if (UiManager* ui = UiManager::Instance()) {
    // Any target already registered under this id goes first, so that the id leads to this card's
    // preview.
    ui->RemoveHudTargetRectTransform(puzzle_->id);
    ui->AddHudTargetRectTransform(puzzle_->id, puzzleProgressPreview->GetNode());
  }
}

void PuzzleCollectionInstanceCtrl::DeConfigure() {
  // A second call does nothing, so the bundle usage is given up once. The cleared flag also stops
  // a ShowVisuals still waiting for its pictures, and keeps OnEnable from subscribing.
  if (!std::exchange(configured_, false)) return;
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, puzzleBundleId_);
  if (UiManager* ui = UiManager::Instance()) ui->RemoveHudTargetRectTransform(puzzle_->id);
}

void PuzzleCollectionInstanceCtrl::SetVisuals() {
  SetRarity();
  RefreshProgression();
  // A tile for each cell of the picture.
  if (gridBackingImage) gridBackingImage->spriteScale = 1 / (baseGridBackingImagePpu_ * puzzle_->gridSize.rows);
  SetDebugText();
}

void PuzzleCollectionInstanceCtrl::SetDebugText() {
  const bool debug = GameServerState::Get().GameServerConfig.IsDebugModeEnabled();
  Show(debugParent, debug);
  if (debug && debugText) debugText->text = "Puzzle: " + puzzle_->id + "\n";
}

// The lock is settled first, because a locked card asks for no art.
void PuzzleCollectionInstanceCtrl::RefreshProgression() {
  if (!PuzzleProgression()) return;
  const bool locked = IsPuzzleLockedQry::Execute(puzzle_.get(), 0);
  SetLockedStatus(locked);
  SetProgressText();
  if (!locked) LoadProgressVisuals();
}

void PuzzleCollectionInstanceCtrl::SetLockedStatus(bool locked) {
  isLocked_ = locked;
  if (enterPuzzleButton) enterPuzzleButton->interactable = !locked;
  Show(lockedContainer, locked);
  Show(puzzleProgressPreview, !locked);
  for (const auto& image : puzzleProgressPreviews) Show(image, !locked);
  // An unlocked card starts with its spinner; ShowVisuals takes it away once the pictures are
  // ready.
  Show(loadingContainer, !locked);
  Show(unlockedContainer, !locked);
  SetUnlockText();
}

void PuzzleCollectionInstanceCtrl::SetUnlockText() {
  if (!puzzle_ || !unlockProgressText) return;
  // Shown only while locked, so never over its whole.
  unlockProgressText->text = fmt::format("{0}/{1}", GetPuzzleUnlockValueQry::Execute(), puzzle_->UnlockValue);
}

void PuzzleCollectionInstanceCtrl::SetProgressText() {
  const PuzzleProgressionDataModel* progression = PuzzleProgression();
  if (!progressText || !progression) return;
  const int total = static_cast<int>(puzzle_->pieces.size());
  // A complete puzzle counts as whole whatever its unlocked list holds: with 7 of 9 listed it
  // reads 9/9 when complete and 7/9 otherwise.
  progressText->text = Fraction(isComplete_ ? total : static_cast<int>(progression->PiecesUnlocked.size()), total);
}

bool PuzzleCollectionInstanceCtrl::NotificationActive() const {
  return GetPuzzleNotificationActiveQry::Execute(puzzle_.get());
}

void PuzzleCollectionInstanceCtrl::RefreshNotification() {
  if (notification && puzzle_) notification->SetActive(NotificationActive());
}

void PuzzleCollectionInstanceCtrl::SetRarity() {
  const auto visuals = GetPuzzleRarityVisuals(puzzle_->rarity);
  if (!visuals) return;
  if (rarityIcon) {
    rarityIcon->sprite = visuals->raritySprite;
    // A look without a sprite hides the icon.
    rarityIcon->GetNode().SetActive(static_cast<bool>(visuals->raritySprite));
  }
  SetImageArrayColours(visuals->shadowColor, rarityShadowColorImages);
  SetImageArrayColours(visuals->baseColor, rarityBaseColorImages);
  SetImageArrayColours(visuals->highlightColor, rarityHighlightColorImages);
}

// Puts the spinner in place of the art until the assets arrive. The usage is registered for this
// card under puzzleBundleId_, the same pair that DeConfigure gives back.
void PuzzleCollectionInstanceCtrl::LoadProgressVisuals() {
  RefreshNotification();
  Show(loadingContainer, true);
  Show(puzzleVisualContainer, false);
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      *this, puzzleBundleId_, [this](auto assets) { OnRuntimeAssetsLoaded(assets); });
}

void PuzzleCollectionInstanceCtrl::OnRuntimeAssetsLoaded(const std::shared_ptr<PuzzleVisualDataRuntimeAssets>& assets) {
  if (!assets) return;
  // From here a newer picture so far replaces the one being made.
  puzzleVisualData_ = assets;
  // The pictures' copies are kept, and so made once the card shows, not while the collection waits unseen.
  visualsWaiting_ = !GetNode().IsActive();
  if (!visualsWaiting_) (void)ShowVisuals(*this, assets);
}

// Takes the card as a handle and the assets as a shared pointer, both by value, because the card
// may be gone by the time a picture is ready. Everything about the card is therefore checked again
// after the waits.
Task<> PuzzleCollectionInstanceCtrl::ShowVisuals(Handle<PuzzleCollectionInstanceCtrl> card,
                                                 std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets) {
  const PuzzleProgressionDataModel* progression = card->PuzzleProgression();
  if (!progression) co_return;
  const bool complete = progression->Complete;
  const int side = card->pictureSide;
  // The finished picture is made for an incomplete puzzle too: ShowCompletedPuzzle later only
  // switches containers and relies on the sprite being there already. A complete puzzle needs
  // neither mask nor progress picture, so those two are empty.
  const Task<Sprite> reveal =
      complete ? ShrinkSpriteAhead(assets->RevealImage, side) : CompletedTask(ShrinkSprite(assets->RevealImage, side));
  const Task<Sprite> mask = ShrinkSpriteAhead(complete ? Sprite() : assets->MaskImage, side);
  const Task<Sprite> progress = complete ? CompletedTask(Sprite()) : card->ProgressPicture(*assets);
  const Sprite finished = co_await reveal, outline = co_await mask, placed = co_await progress;
  if (!card || !card->configured_) co_return;
  // Read anew, since the puzzle may have been completed during the waits; the containers below
  // follow this value, not the earlier one.
  progression = card->PuzzleProgression();
  if (!progression || !card->enterPuzzleButton || !card->puzzleVisualContainer || !card->puzzleProgressContainer ||
      !card->puzzleCompleteContainer || !card->puzzleProgressPreview)
    co_return;
  Show(card->loadingContainer, false);
  card->puzzleVisualContainer->SetActive(true);
  // A card seen with its spinner brings its art in as a fade, not at a stroke.
  if (card->GetNode().IsActive())
    Tweens::Fade(card->puzzleVisualContainer->GetOrAdd<Group>(), 1, kArtFadeSeconds).From(0);
  card->enterPuzzleButton->interactable = true;
  card->puzzleProgressContainer->SetActive(!progression->Complete);
  card->puzzleCompleteContainer->SetActive(progression->Complete);
  SetSprite(card->puzzleCompletePreview, finished);
  // When the puzzle was complete from the start, the two remaining sprites are empty and would
  // only blank their images.
  if (progression->Complete) co_return;
  card->SetProgressImage(placed);
  for (const auto& image : card->puzzleMaskImages) SetSprite(image, outline);
}

// Not a coroutine itself: the progress picture is read during the call, and only its shrinking is
// left to the returned task.
Task<Sprite> PuzzleCollectionInstanceCtrl::ProgressPicture(PuzzleVisualDataRuntimeAssets& assets) const {
  // Read again: the screen has written a newer picture since the last one was read.
  assets.LoadProgressSprite(puzzle_->id);
  return ShrinkSpriteAhead(assets.GetProgressSprite(puzzle_->id), pictureSide);
}

void PuzzleCollectionInstanceCtrl::SetProgressImage(const Sprite& progress) {
  // Without a new picture the one on show stays.
  if (!progress) return;
  SetSprite(puzzleProgressPreview, progress);
  for (const auto& image : puzzleProgressPreviews) SetSprite(image, progress);
}

void PuzzleCollectionInstanceCtrl::RefreshProgressImage() {
  // Before the art has arrived there is nothing to do, as ShowVisuals reads the progress picture
  // itself.
  if (puzzleVisualData_) (void)ShowProgressImage(*this, ProgressPicture(*puzzleVisualData_));
}

// The card is held by handle for the same reason as in ShowVisuals, and checked once the picture
// is ready.
Task<> PuzzleCollectionInstanceCtrl::ShowProgressImage(Handle<PuzzleCollectionInstanceCtrl> card,
                                                       Task<Sprite> picture) {
  const Sprite progress = co_await picture;
  if (card) card->SetProgressImage(progress);
}

void PuzzleCollectionInstanceCtrl::OnButtonClicked() {
  if (isLocked_ || !puzzle_) return;
  LoadAndShowPuzzleCmd::Execute(puzzle_);
}

void PuzzleCollectionInstanceCtrl::OnEnable() {
  if (!configured_) return;
  // Art that arrived while the card was inactive is shown now. Clearing the flag in the same step
  // keeps the next enable from making the pictures again.
  if (std::exchange(visualsWaiting_, false) && puzzleVisualData_) (void)ShowVisuals(*this, puzzleVisualData_);
  IQPuzzleEvents& events = IQPuzzleEvents::Get();
  // Both events carry a puzzle's id and reach every listening card, so each one answers to its own
  // puzzle alone.
  const auto ours = [this](const std::string& id) {
    if (id == puzzle_->id) RefreshNotification();
  };
  Listen(this, events.PuzzleOpened, ours);
  Listen(this, events.PuzzleClosed, ours);
  PuzzleEvents::SubscribeToProgressImageUpserted(puzzle_->id, *this, [this] { RefreshProgressImage(); });
  SetUnlockText();
  // The puzzle may have been unlocked while the card was off. isLocked_ is still what the card
  // last showed, and SetLockedStatus updates it, so the art is asked for once per unlock.
  if (isLocked_ && !IsPuzzleLockedQry::Execute(puzzle_.get(), 0)) {
    SetLockedStatus(false);
    LoadProgressVisuals();
  }
  ShowCompletedPuzzle();
}

void PuzzleCollectionInstanceCtrl::OnDisable() {
  if (puzzle_) PuzzleEvents::UnsubscribeToProgressImageUpserted(puzzle_->id, *this);
}

// A change in completion is not shown here: when the stored state differs from isComplete_, the
// refresh is skipped and the switch is left to ShowCompletedPuzzle, which OnEnable calls.
void PuzzleCollectionInstanceCtrl::OnPuzzleProgressionUpdated(const std::string& puzzleId) {
  if (!puzzle_ || puzzleId != puzzle_->id) return;
  RefreshNotification();
  SetDebugText();
  const PuzzleProgressionDataModel* progression = PuzzleProgression();
  if (progression && progression->Complete == isComplete_) RefreshProgression();
}

void PuzzleCollectionInstanceCtrl::ShowCompletedPuzzle() {
  const PuzzleProgressionDataModel* progression = PuzzleProgression();
  if (isComplete_ || !progression || !progression->Complete) return;
  // Set before the text is written, because SetProgressText gives the full count only once this is
  // true. It also makes later calls return early.
  isComplete_ = true;
  SetProgressText();
  // Art still on its way shows the finished picture when it comes.
  if (!puzzleVisualData_) return;
  Show(puzzleProgressContainer, false);
  Show(puzzleCompleteContainer, true);
}

void PuzzleCollectionInstanceCtrl::PlayPuzzleCompleteSequence() {
  if (puzzleCompleteSequence) puzzleCompleteSequence->Play();
  PlaySound(&AudioManager::PlayGrandPieceFlyup);
}

void PuzzleCollectionInstanceCtrl::PlayPuzzleUnlockedSequence() {
  // The sequence may end after the card is gone, so its callback holds a handle and checks it.
  if (puzzleUnlockedSequence)
    puzzleUnlockedSequence->Play([card = Handle(*this)] {
      if (card) card->PuzzleUnlockedSequenceComplete();
    });
}

void PuzzleCollectionInstanceCtrl::PuzzleUnlockedSequenceComplete() {
  PlaySound(&AudioManager::PlaySpecialShapeUnlocked);
}

// The base dresses the card first; SetProgress then brings the displayed count, the bar and the
// text to the stored number of unlocked pieces.
void GrandPrizePuzzleCollectionInstanceCtrl::SetVisuals() {
  PuzzleCollectionInstanceCtrl::SetVisuals();
  const PuzzleProgressionDataModel* progression = PuzzleProgression();
  SetProgress(progression ? static_cast<int>(progression->PiecesUnlocked.size()) : 0);
}

// Reads the displayed count, not the progression, so the text can trail the stored number until
// OnProgressAdded brings it up.
void GrandPrizePuzzleCollectionInstanceCtrl::SetProgressText() {
  if (!progressText || !puzzle_) return;
  const int total = static_cast<int>(puzzle_->pieces.size());
  progressText->text = Fraction(isComplete_ ? total : currentDisplayedProgress_, total);
}

void GrandPrizePuzzleCollectionInstanceCtrl::SetProgress(int amount) {
  // Comes first, as the bar and the text are both drawn from it.
  currentDisplayedProgress_ = amount;
  SetProgressBarProgress();
  SetProgressText();
}

void GrandPrizePuzzleCollectionInstanceCtrl::SetProgressBarProgress() {
  if (!progressBar || !puzzle_) return;
  progressBar->SetTargetAmount(static_cast<int>(puzzle_->pieces.size()));
  progressBar->SetCurrentAmount(currentDisplayedProgress_);
}

// Moves the display on by a step: from 5 of 9, an amount of 3 gives 8/9. The bar is handed the
// step, not the new total, unlike in SetProgressBarProgress.
void GrandPrizePuzzleCollectionInstanceCtrl::OnProgressAdded(int amount) {
  currentDisplayedProgress_ += amount;
  SetProgressText();
  if (progressBar) progressBar->AddProgress(amount);
}

// The completion step runs whether or not there is a sequence: at its end if there is one, at once
// if not. Whoever waits for the event raised there is therefore not held up by a card without an
// animation.
void GrandPrizePuzzleCollectionInstanceCtrl::PlayPuzzleCompleteSequence() {
  const Handle<GrandPrizePuzzleCollectionInstanceCtrl> card(*this);
  const auto done = [card] {
    if (card) card->PuzzleCompletionRevealSequenceComplete();
  };
  if (puzzleCompleteSequence)
    puzzleCompleteSequence->Play(done);
  else
    done();
  PlaySound(&AudioManager::PlayIQGrandCollectionCompleteStinger);
}

void GrandPrizePuzzleCollectionInstanceCtrl::PuzzleCompletionRevealSequenceComplete() {
  IQPuzzleEvents::Get().GrandPrizeCollectionCompletionRevealCompleted.Raise(puzzle_->id);
}

}  // namespace Kestrel
