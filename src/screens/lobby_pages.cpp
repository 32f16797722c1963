#include "screens/lobby_pages.h"

#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/mechanics/goal_movers.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/journey/awards/award_reveals.h"
#include "meta/journey/awards/award_views.h"
#include "meta/lobby/animations/journey_banner.h"
#include "meta/lobby/animations/journey_reveal.h"
#include "meta/lobby/animations/lobby_animation_events.h"
#include "meta/lobby/animations/lobby_offline.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_list_ctrl.h"
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "screens/effects.h"
#include "screens/theme/widgets.h"
#include "shared/data/config_providers.h"

namespace Kestrel {
namespace {

constexpr float kPageSize = 700, kPageSpacing = 820, kCellPitch = 63, kCellSize = 57, kDot = 76, kMedallion = 260;
constexpr Vec2 kPagesCentre{0, 40};  // Clear of the best score above and of the buttons and a tag below.
constexpr float kBannerWidth = 760, kBannerHeight = 150;

// A message page: an icon over a line of text.
Node& MessagePage(Node& page, std::string name, std::string_view icon, std::string text) {
  Node& message = page.AddChild(std::move(name)).Stretch();
  Ui::At(Ui::Icon(message, "Icon", icon, 220, Theme::kQuietText), Anchor::Center, {0, 90});
  Ui::At(Ui::Paragraph(message, "Text", std::move(text), Theme::kBody, kPageSize - 120), Anchor::Center, {0, -110});
  return message;
}

// Over the page inside the next journey's reveal: a gradient whose cells clear as a pattern walks over them, each with
// a burst in its colour.
void AddJourneyRevealItem(Node& page, LobbyJourneyPageVisualCtrl& visual) {
  Node& node = page.AddChild("JourneyReveal").Place({}, Vec2(kCellPitch * 10));
  auto& item = node.Add<LobbyJourneyRevealItemCtrl>();
  item.journeyRevealGradientImage = node.AddChild("Gradient").Stretch().SetActive(false).Add<Image>();
  Node& glow = node.AddChild("Glow").Stretch(Vec2(-60));
  glow.Add<Image>("fx/glow", Theme::kAccent.WithAlpha(0.8f));
  item.journeyComingSoonVfx = glow.Add<Group>(0);
  auto& pool = node.AddChild("Bursts").Add<PoolCtrl>();
  pool.PoolContainer = pool.GetNode();
  pool.minPooledObjects = 10;
  pool.maxPooledObjects = 60;
  pool.poolItemTemplate = [](Node& container) -> Node& {
    Node& burst = container.AddChild("Burst").SetActive(false);
    auto& sparkles = burst.Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                .additive = true,
                                                                .duration = 0.4f,
                                                                .bursts = {{.count = 6}},
                                                                .lifetime = {0.3f, 0.6f},
                                                                .speed = {60, 220},
                                                                .size = {22, 48},
                                                                .sizeOverLife = Curve::Linear(1, 0)});
    auto& vfx = burst.Add<LobbyJourneyRevealPoolItemVfxCtrl>();
    vfx.uiParticle = burst.Add<UiParticle>();
    vfx.particlesToColorize = {sparkles};
    burst.Add<PoolItemCtrl>().DisableAfter = 1;
    return burst;
  };
  item.journeyRevealVfxPool = pool;
  visual.lobbyJourneyRevealItemCtrl = item;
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
  AddJourneyRevealItem(page, visual);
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

// A dot shows its page's medallion once the page is done, and flashes and pops when the medallion lands on it.
Node& BuildDot(Node& parent) {
  Node& dot = parent.AddChild("Dot").Place({}, Vec2(kDot));
  auto& item = dot.Add<RecyclingLobbyJourneyPaginationItemCtrl>();
  dot.Add<JourneyPaginationItemAnimationCtrl>().canvasGroup = dot.Add<Group>();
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
  AddSparkles(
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
  AddSparkles(trail, "Sparkles",
              {.duration = 1,
               .worldSpace = true,
               .rateOverDistance = 0.05f,
               .lifetime = {0.3f, 0.5f},
               .speed = {20, 120},
               .size = {24, 56}});
  reveal.trailEffect = trail.Add<UiParticle>();
}

// The viewed journey's title on a ribbon in its colours over the pages, with the entrance that a new journey makes and
// the slide out before it.
void BuildBanner(Node& root, Node& screen, RecyclingLobbyJourneyPrimaryViewedJourneyCtrl& viewed, Node& dots) {
  Node& banner = screen.AddChild("Banner").Place(Anchor::Center, kPagesCentre + Vec2(0, kPageSize / 2 + 85), {});
  Node& movement = banner.AddChild("Movement");
  Node& ribbon = movement.AddChild("Ribbon").Place({}, {kBannerWidth, kBannerHeight});
  Image& body = ribbon.Add<Image>("ui/journey_banner");
  Image& highlight =
      ribbon.AddChild("Highlight").Stretch().Add<Image>("ui/journey_banner_highlight", kWhite.WithAlpha(0.6f));
  Node& title = movement.AddChild("Title").Place({0, 10}, {kBannerWidth - 220, kBannerHeight - 40});
  const float textWidth = kBannerWidth - 220;
  Text& normal = Ui::Label(title, "Text", {}, Theme::kTitle.Sized(60).Outlined(), textWidth);
  Text& glow = Ui::Label(title, "Glow", {}, Theme::kTitle.Sized(60).Colored(Theme::kAccent), textWidth);

  auto& colours = banner.Add<RecyclingLobbyJourneyBannerColorCtrl>();
  colours.bannerImage = body;
  colours.bannerHighlightImage = highlight;
  auto& text = banner.Add<RecyclingLobbyJourneyBannerTextCtrl>();
  text.journeyTitleLocalize = normal;
  auto& bannerCtrl = root.Add<RecyclingLobbyJourneyBannerCtrl>();
  bannerCtrl.bannerParent = banner;
  bannerCtrl._bannerColorCtrl = colours;
  bannerCtrl._bannerTextCtrl = text;
  viewed.bannerCtrl = bannerCtrl;

  auto& reveal = root.Add<RecyclingLobbyJourneyRevealAnimationCtrl>();
  reveal.bannerMovementRoot = movement;
  reveal.bannerImage = ribbon;
  reveal.startingBannerWidth = 240;
  reveal.unfurlDelay = 0.2f;
  reveal.unfurlDuration = 0.45f;
  reveal.unfurlEase = Ease::OutBack;
  reveal.bannerText = title;
  auto& popIn = title.Add<Palefern::TweenableUiRectScaleCtrl>();
  popIn.scaleFromZero = true;
  popIn.tweenDuration = 0.3f;
  popIn.ease = Ease::OutBack;
  reveal.textScaleInCtrl = popIn;
  reveal.bannerTextDuration = 0.3f;
  reveal.paginationContainer = dots;
  reveal.pageIndicatorDuration = 0.3f;
  reveal.pageIndicatorEase = Ease::OutBack;
  reveal.delayBetweenPageIndicators = 0.15f;
  reveal.glowDelay = 0.1f;
  reveal.normalText = normal;
  reveal.glowText = glow;
  reveal.glowDuration = 0.35f;
  reveal.glowEase = Ease::InOutSine;
  // Out to the left, as the pages go.
  for (Node* node : {&movement, &dots}) {
    auto& out = node->Add<Palefern::TweenableUiRectCtrl>();
    out.tweenPosTo = {-1100, 0};
    out.tweenDuration = 0.6f;
    out.ease = Ease::InBack;
    (node == &movement ? reveal.bannerOut : reveal.paginationIndicatorsOut) = out;
  }
  viewed.revealAnimationCtrl = reveal;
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

  // The entrance moves the dots from where their holder stands.
  Node& dots = screen.AddChild("PageDots")
                   .Place(Anchor::Center, kPagesCentre - Vec2(0, kPageSize / 2 + 50), {})
                   .AddChild("Dots");
  dots.Add<Row>(24).fit = Fit::Both;
  auto& indicator = dots.Add<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  indicator.pageContainer = dots;
  indicator.pageTemplate = BuildDot;

  auto& viewed = root.Add<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl>();
  viewed.paginationIndicatorCtrl = indicator;
  BuildBanner(root, screen, viewed, dots);
  auto& journeyReveal = root.Add<LobbyJourneyRevealAnimationCtrl>();
  journeyReveal.animationPattern = std::make_shared<ExpandingSquareGridAnimation>();
  auto gradient = FourCornerGradientMaterial();
  gradient->Set(LobbyJourneyRevealAnimationCtrl::TopLeft, Color::Hex(0x9B6BFF));
  gradient->Set(LobbyJourneyRevealAnimationCtrl::TopRight, Color::Hex(0xFF6FB5));
  gradient->Set(LobbyJourneyRevealAnimationCtrl::BottomLeft, Color::Hex(0x3D9BFF));
  gradient->Set(LobbyJourneyRevealAnimationCtrl::BottomRight, Color::Hex(0xFFD23F));
  journeyReveal.revealGradientMaterial = std::move(gradient);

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
