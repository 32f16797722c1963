#include "screens/awards_screen.h"

#include "app/services/screen_analytics.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "meta/journey/awards/award_views.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

// A journey's card spans the screen inside its margins, and its medallions stand two to a row, large enough to read
// the picture of each page from across the room.
constexpr float kCardWidth = kScreenSize.x - 2 * 48, kBandWidth = kCardWidth - 40;
constexpr int kMedallionsPerRow = 2;
constexpr float kMedallion = 420, kMedallionSpacing = 80, kCaptionHeight = 84;
// Below the title, the cards scroll, clear of the hills at the foot; a card is at least as tall as that, so that a
// journey of few pages still fills the screen, its rows of medallions sharing the room.
constexpr float kListTop = -250, kListFoot = 160, kListPadding = 40;
constexpr float kCardHeight = kScreenSize.y + kListTop - kListFoot - 2 * kListPadding;

// A card with the journey's title on a band in its colours, its dates under it, then its rows of medallions.
Node& BuildBanner(Node& list) {
  Node& card = Ui::Panel(list, "Journey", 36);
  card.size.x = kCardWidth;
  card.Add<LayoutElement>().minimum.y = kCardHeight;
  card.Get<Column>()->align = Anchor::Top;
  auto& banner = card.Add<AwardVisualCtrl>();
  Node& band = card.AddChild("Band").Place({}, {kBandWidth, 140});
  band.Add<Image>("ui/rounded").GetNode().Add<AwardBgColorCtrl>();
  Node& shine = band.AddChild("Shine").Place(Anchor::Top, {0, -12}, {kBandWidth - 40, 40});
  shine.Add<Image>("ui/rounded");
  shine.Add<AwardOverlayColorCtrl>();
  banner.journeyTitle = Ui::Label(band, "Title", "", Theme::kTitle.Sized(68).Outlined(), kBandWidth - 60);
  banner.journeyTitle->GetNode().Add<AwardOutlineColorCtrl>();
  banner.journeyDate = Ui::Label(card, "Dates", "", Theme::kSmall);
  return card;
}

Node& BuildRow(Node& banner) {
  Node& row = Ui::Strip(banner, "Medallions", kMedallionSpacing);
  auto& share = row.Add<LayoutElement>();
  share.minimum.y = kMedallion + kCaptionHeight;
  share.flexible = 1;
  return row;
}

// The locked slot shows through until the medallion is collected, and the page that wins it under it.
Node& BuildMedallion(Node& row) {
  Node& medallion = row.AddChild("Medallion").Place({}, {kMedallion, kMedallion + kCaptionHeight});
  Node& face = Ui::At(medallion.AddChild("Face"), Anchor::Top, {0, -kMedallion / 2});
  face.size = Vec2(kMedallion);
  Ui::Icon(face, "Slot", "ui/medal_slot", kMedallion);
  Node& picture = face.AddChild("Picture").Stretch();
  picture.Add<Image>().preserveAspect = true;
  auto& award = medallion.Add<AwardImageCtrl>();
  award.mainImage = picture;
  Text& page = Ui::Label(medallion, "Locked", "", Theme::kQuiet, kMedallion);
  Ui::At(page, Anchor::Bottom, {0, kCaptionHeight / 2}).GetNode().SetActive(false);
  award.lockedPage = page;
  return medallion;
}

void Close() {
  if (AppState::GetState("") == kAwardsState)
    ChangeAppStateCmd::Execute(AppState::DefaultContent, AppState::BackStateName);
}

}  // namespace

void BuildAwardsScreen(Node& screen) {
  Button& medal = Ui::At(Ui::IconButton(screen, "Awards", "icons/medal"), Anchor::TopLeft, {104, -104});
  medal.OnClick(medal, [] { ChangeAppStateCmd::Execute(AppState::DefaultContent, kAwardsState); });

  Node& page = Palefern::AddCanvas(screen, "AwardsScreen", Palefern::CanvasLayer::LobbyAwards).Stretch();
  page.SetActive(false);
  auto& shown = screen.Add<TriggerScreenShownJourneyAwardsCtrl>();
  AppState::Subscribe(AppState::DefaultContent, page, [&page, &shown] {
    const bool open = AppState::GetState("") == kAwardsState;
    if (open && !page.IsActiveSelf()) shown.TriggerEvent();
    page.SetActive(open);
  });
  Ui::Background(page).Add<Palefern::Touchable>();
  Ui::OnBackKey(Ui::At(Ui::IconButton(page, "Back", "icons/back"), Anchor::TopLeft, {104, -104})).OnClick(page, Close);
  Ui::At(Ui::Label(page, "Title", Term("Awards/Title"), Theme::kHeadline.Sized(104), 640), Anchor::Top, {0, -110});

  Node& view =
      page.AddChild("List").Place(Anchor::Top, {0, kListTop}, {kScreenSize.x, kScreenSize.y + kListTop - kListFoot});
  view.pivot = Anchor::Top;
  view.Add<RectClip>();
  auto& scroll = view.Add<ScrollView>();
  Node& banners = Ui::Stack(view, "Banners", 56);
  banners.Place(Anchor::Top, {0, -kListPadding}, {});
  banners.pivot = Anchor::Top;
  scroll.content = banners;

  auto& awards = page.Add<AwardsCtrl>();
  awards.maxImagesPerRow = kMedallionsPerRow;
  awards.awardsListContainer = banners;
  awards.awardVisualControlTemplate = BuildBanner;
  awards.awardRowTemplate = BuildRow;
  awards.awardImageCtrlTemplate = BuildMedallion;
}

}  // namespace Kestrel
