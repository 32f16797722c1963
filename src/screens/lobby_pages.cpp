#include "screens/lobby_pages.h"

#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/mechanics/goal_movers.h"
#include "meta/journey/awards/award_reveals.h"
#include "meta/journey/awards/award_views.h"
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

constexpr float kPageSize = 700, kPageSpacing = 820, kCellPitch = 63, kCellSize = 57, kDot = 76, kMedallion = 260;
constexpr Vec2 kPagesCentre{0, 40};  // Clear of the best score above and of the buttons and a tag below.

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

// A medallion's picture, shown or hidden as a whole.
AwardImageCtrl& AddMedallion(Node& parent, float size) {
  Node& medallion = parent.AddChild("Medallion").Place({}, Vec2(size));
  Node& picture = medallion.AddChild("Picture").Stretch();
  picture.Add<Image>().preserveAspect = true;
  auto& award = medallion.Add<AwardImageCtrl>();
  award.mainImage = picture;
  return award;
}

ParticleSystem& Sparkles(Node& parent, std::string name, ParticleSettings settings) {
  settings.sprite = Sprite::Find("fx/sparkle");
  settings.additive = true;
  settings.startColor = {Theme::kAccent, kWhite};
  settings.sizeOverLife = Curve::Linear(1, 0);
  return parent.AddChild(std::move(name)).Add<ParticleSystem>(settings);
}

// A dot shows its page's medallion once the page is done, and flashes and pops when the medallion lands on it.
Node& BuildDot(Node& parent) {
  Node& dot = parent.AddChild("Dot").Place({}, Vec2(kDot));
  auto& item = dot.Add<RecyclingLobbyJourneyPaginationItemCtrl>();
  item.currentObj = dot.AddChild("Current").Stretch(Vec2(16)).Add<Image>("ui/page_dot", Theme::kQuietText).GetNode();
  item.completedObj = dot.AddChild("Completed").Stretch().SetActive(false).Add<Image>("ui/page_dot_on").GetNode();
  item.selectedObj = dot.AddChild("Selected").Stretch(Vec2(-6)).SetActive(false).Add<Image>("ui/page_dot_on").GetNode();
  Node& loaded = dot.AddChild("Loaded").Stretch();
  item.awardImageCtrl = AddMedallion(loaded, kDot);
  item.awardImageCtrl->SetImageActive(false);
  item.loadedContainer = loaded;
  item.loadingSpinnerContainer = Ui::Spinner(dot).Place({}, Vec2(kDot - 20));

  auto& landed = dot.Add<NewLobbyAwardLandedCtrl>();
  Image& flash = dot.AddChild("Flash").Stretch(Vec2(-18)).Add<Image>("fx/glow", kWhite.WithAlpha(0));
  landed.awardFlashEffectSilhouetteImage = flash;
  Node& burst = dot.AddChild("Landed");
  Sparkles(
      burst, "Sparkles",
      {.duration = 0.5f, .bursts = {{.count = 14}}, .lifetime = {0.3f, 0.6f}, .speed = {160, 420}, .size = {20, 44}});
  landed.awardLandedEffect = burst.Add<UiParticle>();
  item.awardLandedCtrl = landed;
  return dot;
}

// Over the page in view, the medallion that its completion earns: it pops out, shows its colours, and flies to the
// page's dot.
void BuildAwardReveal(Node& screen) {
  Node& node = screen.AddChild("AwardReveal").Place(Anchor::Center, kPagesCentre, Vec2(kMedallion));
  auto& reveal = node.Add<NewLobbyAwardRevealCtrl>();
  reveal.awardImageCtrl = AddMedallion(node, kMedallion);
  Node& medallion = reveal.awardImageCtrl->GetNode();
  // Under the picture, so it takes the medallion's sprite too, darkened.
  reveal.awardSilhouetteImage =
      medallion.Find<Image>()->GetNode().AddChild("Silhouette").Stretch().Add<Image>(Theme::kInk);
  reveal.awardSilhouetteImage->preserveAspect = true;
  reveal.fadeSilhouette = true;
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {.Duration = 0.8f, .Ease = Ease::InOutCubic, .UseSpeedInsteadOfDuration = false, .ArcWidth = 320};
  reveal.collectAwardArcCtrl = mover;
  Node& trail = node.AddChild("Trail");
  Sparkles(trail, "Sparkles",
           {.duration = 1,
            .worldSpace = true,
            .rateOverDistance = 0.05f,
            .lifetime = {0.3f, 0.5f},
            .speed = {20, 120},
            .size = {24, 56}});
  reveal.trailEffect = trail.Add<UiParticle>();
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
  dots.Add<Row>(24).fit = Fit::Both;
  auto& indicator = dots.Add<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  indicator.pageContainer = dots;
  indicator.pageTemplate = BuildDot;

  auto& viewed = root.Add<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl>();
  viewed.paginationIndicatorCtrl = indicator;
  viewed.bannerCtrl = root.Add<RecyclingLobbyJourneyBannerCtrl>();
  viewed.revealAnimationCtrl = root.Add<RecyclingLobbyJourneyRevealAnimationCtrl>();

  root.Add<LobbyAnimationEventsCtrl>();
  root.Add<LobbyOfflineCtrl>();
  auto& ctrl = root.Add<LobbyJourneyRecyclableScrollRectCtrl>();
  ctrl._recyclableScrollRect = list;
  ctrl._gridRevealCtrl = root.Add<LobbyJourneyPageGridRevealCtrl>();
  ctrl.primaryViewedJourneyCtrl = viewed;
  BuildAwardReveal(screen);
}

void ConnectJourneyPagesToButtons(Node& root, Button& playLevel, Button& classic) {
  if (auto* offline = root.Get<LobbyOfflineCtrl>()) {
    offline->journeyLevelButton = playLevel.GetNode();
    offline->offlineObjectsToHide = {playLevel.GetNode()};
  }
  if (!root.Get<LobbyAnimationEventsCtrl>()) return;
  // Nothing starts a game while the lobby animates.
  auto& rest = root.Add<LobbyAnimationButtonCtrl>();
  const auto setInteractable = [play = Handle(&playLevel), classic = Handle(&classic)](bool interactable) {
    for (const Handle<Button>& button : {play, classic})
      if (button) button->interactable = interactable;
  };
  rest.OnLobbyAnimationBegan.Subscribe(rest, [setInteractable] { setInteractable(false); });
  rest.OnLobbyAnimationFinished.Subscribe(rest, [setInteractable] { setInteractable(true); });
}

}  // namespace Kestrel
