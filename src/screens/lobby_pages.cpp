#include "screens/lobby_pages.h"

#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "meta/lobby/animations/journey_banner.h"
#include "meta/lobby/animations/lobby_animation_events.h"
#include "meta/lobby/animations/lobby_offline.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_list_ctrl.h"
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "screens/theme/widgets.h"
#include "shared/data/config_providers.h"

namespace Kestrel {
namespace {

constexpr float kPageSize = 700, kPageSpacing = 820, kCellPitch = 63, kCellSize = 57;
constexpr Vec2 kPagesCentre{0, 0};  // Clear of the best score above and the buttons below.

// A message page: an icon over a line of text.
Node& MessagePage(Node& page, std::string name, std::string_view icon, std::string text) {
  Node& message = page.AddChild(std::move(name)).Stretch();
  Ui::At(Ui::Icon(message, "Icon", icon, 220, Theme::kQuietText), Anchor::Center, {0, 90});
  Ui::At(Ui::Paragraph(message, "Text", std::move(text), Theme::kBody, kPageSize - 120), Anchor::Center, {0, -110});
  return message;
}

Node& BuildPage(Node& parent) {
  Node& page = parent.AddChild("Page").Place({}, Vec2(kPageSize));
  auto& cell = page.Add<LobbyJourneyPageCtrl>();
  auto& visual = page.Add<LobbyJourneyPageVisualCtrl>();
  cell.visualCtrl = visual;
  page.AddChild("Frame").Stretch().Add<Image>("ui/panel");

  Node& grid = page.AddChild("Grid").Place({}, Vec2(kCellPitch * 10));
  grid.Add<LobbyJourneyPageGridCtrl>();
  Node& picture = grid.AddChild("Picture").Stretch();
  auto& image = picture.Add<Image>(Sprite(), kClear);  // Until the journey's art has loaded.
  auto& pictureCtrl = picture.Add<LobbyJourneyPageImageCtrl>();
  auto& mask = picture.Add<LobbyJourneyPageGridAlphaMapCtrl>();
  pictureCtrl.image = mask.gridImage = image;
  visual.journeyVisualDataModules = {pictureCtrl, mask};
  visual.gridAlphaMapCtrl = mask;
  for (int i = 0; i < 100; ++i) {
    const Vec2 place{(i % 10 - 4.5f) * kCellPitch, (i / 10 - 4.5f) * kCellPitch};
    visual.cells.emplace_back(grid.AddChild(fmt::format("Cell{}", i)).Place(place, Vec2(kCellSize)).Add<Image>());
  }
  Node& locked = grid.AddChild("Locked").Stretch();
  locked.Add<Image>("ui/rounded", Theme::kDim);
  Ui::Icon(locked, "Lock", "icons/lock", 200, Theme::kQuietText);
  visual.gridObj = grid;
  visual.lockedObj = locked;
  visual.offlineObj = MessagePage(page, "Offline", "icons/offline", Term("Lobby/Offline"));
  visual.comingSoonObj = MessagePage(page, "ComingSoon", "icons/clock", Term("Lobby/ComingSoon"));
  return page;
}

Node& BuildDot(Node& parent) {
  Node& dot = parent.AddChild("Dot").Place({}, {64, 64});
  auto& item = dot.Add<RecyclingLobbyJourneyPaginationItemCtrl>();
  item.currentObj = dot.AddChild("Current").Stretch().Add<Image>("ui/page_dot", Theme::kQuietText).GetNode();
  item.completedObj = dot.AddChild("Completed").Stretch().SetActive(false).Add<Image>("ui/page_dot_on").GetNode();
  item.selectedObj =
      dot.AddChild("Selected").Stretch(Vec2(-10)).SetActive(false).Add<Image>("ui/page_dot_on").GetNode();
  return dot;
}

}  // namespace

void BuildJourneyPages(Node& root, Node& screen) {
  if (!CurrentConfig<JourneyConfig>()->enabled) return;
  Node& pages = screen.AddChild("JourneyPages").Place(Anchor::Center, kPagesCentre, {1080, kPageSize + 40});
  pages.anchorMin.x = 0, pages.anchorMax.x = 1, pages.size.x = 0;
  auto& list = pages.Add<LobbyJourneyRecyclableScrollRect>();
  list.content = pages.AddChild("Content");
  list.spacing = list.wheelStep = kPageSpacing;
  list.cellTemplate = BuildPage;

  Node& dots = screen.AddChild("PageDots").Place(Anchor::Center, kPagesCentre - Vec2(0, kPageSize / 2 + 50), {});
  dots.Add<Row>(28).fit = Fit::Both;
  auto& indicator = dots.Add<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  indicator.pageContainer = dots;
  indicator.pageTemplate = BuildDot;

  auto& viewed = root.Add<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl>();
  viewed.paginationIndicatorCtrl = indicator;
  viewed.bannerCtrl = root.Add<RecyclingLobbyJourneyBannerCtrl>();
  viewed.revealAnimationCtrl = root.Add<RecyclingLobbyJourneyRevealAnimationCtrl>();

  root.Add<LobbyAnimationEventsCtrl>();
  root.Add<LobbyOfflineCtrl>();  // TODO(journey): with the level button among the objects that it switches.
  auto& ctrl = root.Add<LobbyJourneyRecyclableScrollRectCtrl>();
  ctrl._recyclableScrollRect = list;
  ctrl._gridRevealCtrl = root.Add<LobbyJourneyPageGridRevealCtrl>();
  ctrl.primaryViewedJourneyCtrl = viewed;
}

}  // namespace Kestrel
