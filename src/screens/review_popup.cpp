/*
 * Builds the rating dialog once, hidden, and then keeps it in step with two app states, either of
 * which can ask for it. A change of either state runs one shared handler, which shows or hides the
 * dialog only when the combined answer differs from what is on screen. Finishing the review does
 * no more than reset the states; the dialog is hidden by the handler that this sets off.
 */
#include "screens/review_popup.h"

#include "app/services/review_us.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {
namespace {

constexpr const char *kPopupsContext = "popups", *kPopupName = "reviewus";
constexpr float kStarSize = 136;

bool Asked() {
  return AppState::GetState(ReviewUsState::AppContext) == ReviewUsState::ShowState ||
         AppState::GetState(kPopupsContext) == kPopupName;
}

// Hands each road that opened the pop-up back its own state.
void Dismiss() {
  // With both states asking, resetting the first leaves the dialog up, and only the second reset
  // lets it go.
  if (AppState::GetState(ReviewUsState::AppContext) == ReviewUsState::ShowState)
    ChangeAppStateCmd::Execute(ReviewUsState::AppContext, AppState::BackStateName);
  if (AppState::GetState(kPopupsContext) == kPopupName)
    AppState::SetState(kPopupsContext, PopupSequenceCtrl::EmptyStateName);
}

StarButtonImageCtrl& BuildStar(Node& row, int number) {
  Node& node = row.AddChild(fmt::format("Star{}", number));
  node.size = {kStarSize, kStarSize};
  auto& star = node.Add<StarButtonImageCtrl>();
  star.button = Ui::MakeButton(node);
  Node& look = node.AddChild("Look").Stretch();
  Ui::Icon(look, "Empty", "icons/star_empty", kStarSize);
  // At 160 against the star's 136, the glow reaches 12 past the star on each side.
  star.glowImage = Ui::Icon(look, "Glow", "icons/star", kStarSize + 24, Theme::kAccent.WithAlpha(0.35f)).GetNode();
  star.starImage = Ui::Icon(look, "Star", "icons/star_gold", kStarSize).GetNode();
  return star;
}

}  // namespace

void BuildReviewPopup(Node& screen) {
  const Ui::DialogParts dialog = Ui::Dialog(screen, "Review", Term("Review/Title"), Ui::Hue::Gold);
  Ui::Paragraph(dialog.content, "Body", Term("Review/Body"));

  auto& stars = dialog.content.Add<ReviewStarsCtrl>();
  Node& row = Ui::Strip(dialog.content, "Stars", 8);
  for (int number = 1; number <= 5; ++number) stars.stars.push_back(BuildStar(row, number));

  auto& review = dialog.root.Add<ReviewCtrl>();
  review.submitButton = Ui::PrimaryButton(dialog.content, "Rate", Term("Review/Rate"));
  review.closeButton = Ui::CloseButton(dialog);
  review.Finished.Subscribe(dialog.root, Dismiss);

  Node& popup = dialog.root;
  popup.SetActive(false);
  const auto follow = [&popup, &review, &stars] {
    // A change that leaves the answer as it was must not start the stars' animation over.
    if (popup.IsActiveSelf() == Asked()) return;
    popup.SetActive(Asked());
    if (!Asked()) return;
    review.OnScreenShown();
    // Once the stars have started, which they do in this frame.
    After(stars, 0, [&stars] { stars.AnimateStarsToStartRating(); });
  };
  AppState::Subscribe(ReviewUsState::AppContext, popup, follow);
  AppState::Subscribe(kPopupsContext, popup, follow);
}

}  // namespace Kestrel
