#include "screens/lobby_pages.h"

#include "engine/ui/controls.h"
#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/chests/saga_chest_icons.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/animations/award_reveals.h"
#include "meta/lobby/animations/journey_banner.h"
#include "meta/lobby/animations/journey_reveal.h"
#include "meta/lobby/animations/lobby_animation_events.h"
#include "meta/lobby/animations/lobby_offline.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_list_ctrl.h"
#include "meta/lobby/menu/main_menu.h"
#include "meta/lobby/pages/grid_cell_image_animations.h"
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"
#include "meta/lobby/pages/lobby_journey_page_video.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "screens/board_clear_view.h"
#include "screens/board_view.h"
#include "screens/effects.h"
#include "screens/theme/widgets.h"
#include "shared/data/config_providers.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {
namespace {

// A neighbouring page peeks in by 20 px at each side, within the margins, so that the side buttons stand clear of it.
constexpr float kPageSize = 700, kPageSpacing = 870, kCellPitch = 63, kDot = 76, kMedallion = 260;
constexpr Vec2 kPagesCentre{0, 40};  // Clear of the best score above and of the buttons and a tag below.
constexpr float kBannerWidth = 760, kBannerHeight = 150;

// A message page: an icon over a line of text.
Node& MessagePage(Node& page, std::string name, std::string_view icon, std::string text) {
  Node& message = page.AddChild(std::move(name)).Stretch();
  Ui::At(Ui::Icon(message, "Icon", icon, 220, Theme::kQuietText), Anchor::Center, {0, 90});
  Ui::At(Ui::Paragraph(message, "Text", std::move(text), Theme::kBody, kPageSize - 120), Anchor::Center, {0, -110});
  return message;
}

constexpr std::array kBlocks{"blocks/blue",   "blocks/green",  "blocks/violet", "blocks/yellow",
                             "blocks/orange", "blocks/indigo", "blocks/red",    "blocks/gold"};
constexpr float kBorder = 5;

Vec2 CellPlace(int index) { return {(index % 10 - 4.5f) * kCellPitch, (index / 10 - 4.5f) * kCellPitch}; }

// A path cell's edge towards the grid's edge or an empty neighbour.
Handle<Node> Border(Node& cell, std::string name, Vec2 side) {
  const bool across = side.y == 0.5f;
  // Inside the cell, so that it overlaps no neighbour and draws in one batch with the cells.
  const Vec2 inward = (Vec2(0.5f) - side) * kBorder;
  Node& border = cell.AddChild(std::move(name))
                     .Place(side, inward, across ? Vec2(kBorder, kCellPitch) : Vec2(kCellPitch, kBorder));
  border.Add<Image>("ui/square", Theme::kPanelEdge);
  return border;
}

void BuildCell(Node& grid, int index, LobbyJourneyPageVisualCtrl& visual, const std::vector<Sprite>& blocks) {
  Node& node = grid.AddChild(fmt::format("Cell{}", index)).Place(CellPlace(index), Vec2(kCellPitch));
  auto& cell = node.Add<EndlessScrollGridItemCellCtrl>();
  cell.canvasGroup = node.Add<Group>();
  cell.img = node.Add<Image>("ui/page_cell");
  cell.defaultSprite = cell.img->sprite;
  cell.blocksRevealed = blocks;
  cell.makeBorder = [](Node& cell, Vec2 side) {
    return Border(cell,
                  side == Anchor::Left    ? "Left"
                  : side == Anchor::Right ? "Right"
                  : side == Anchor::Top   ? "Top"
                                          : "Bottom",
                  side);
  };
  // A swept cell fades off the picture.
  auto& uncover = node.Add<GridCellImageAnimationFadeOutCtrl>();
  uncover.cellImage = cell.img;
  uncover.duration = 0.2f;
  uncover.ease = Ease::InQuad;
  cell.cellImageRevealAnimationCtrl = uncover;
  visual.cells.emplace_back(cell);
}

// Where the next level builds the page: its first cell still in the default look carries a yellow block with the
// level's number, as the play button names it.
class NextLevelCellMarker : public Component {
 public:
  NextLevelCellMarker(LobbyJourneyPageVisualCtrl& visual, Text& number) : visual_(visual), number_(number) {}

 private:
  void Update() override {
    const EndlessScrollGridItemCellCtrl* next = NextCell();
    Node& marker = GetNode();
    marker.Get<Group>()->alpha = next ? 1 : 0;
    if (!next) return;
    marker.position = next->GetNode().position;
    number_->text = fmt::format("{}", SagaState::GetLevelIdx() + 1);
  }
  const EndlessScrollGridItemCellCtrl* NextCell() const {
    if (!visual_ || JourneyState::JourneyCompleted()) return nullptr;
    const int level = JourneyState::CurrentLevelIndex();
    const EndlessScrollGridItemCellCtrl* first = nullptr;
    for (const Handle<EndlessScrollGridItemCellCtrl>& cell : visual_->cells) {
      const bool waiting = cell && cell->journeyLevelIdx == level && cell->canvasGroup->alpha > 0.5f &&
                           cell->img->IsEnabled() && cell->img->color.a > 0.5f &&
                           cell->img->sprite == cell->defaultSprite;
      if (waiting && (!first || cell->activeGridIdx < first->activeGridIdx)) first = cell.Get();
    }
    return first;
  }

  Handle<LobbyJourneyPageVisualCtrl> visual_;
  Handle<Text> number_;
};

void AddNextLevelMarker(Node& grid, LobbyJourneyPageVisualCtrl& visual) {
  Node& marker = grid.AddChild("NextLevel").Place({}, Vec2(kCellPitch));
  marker.Add<Group>(0);
  Ui::Icon(marker, "Block", "blocks/yellow", kCellPitch + 6);
  Text& number = Ui::Label(marker, "Number", "", Theme::kNumber.Sized(36).Colored(Color::Hex(0x9C6B14)), kCellPitch);
  Ui::Pulse(marker, 0.06f);
  marker.Add<NextLevelCellMarker>(visual, number);
}

// A page-wide card: an icon over a line of text.
Node& CardPage(Node& parent, std::string name, std::string_view icon, std::string text) {
  Node& card = parent.AddChild(std::move(name)).Place({}, Vec2(kPageSize));
  card.Add<Image>("ui/panel");
  Ui::At(Ui::Icon(card, "Icon", icon, 220, Theme::kQuietText), Anchor::Center, {0, 90});
  Ui::At(Ui::Paragraph(card, "Text", std::move(text), Theme::kBody, kPageSize - 120), Anchor::Center, {0, -110});
  return card;
}

// After the last page of a journey in progress: the next journey waits behind it. As wide as the list's step, so that
// it stands where the next page would.
Node& BuildNextJourneyTeaser(Node& parent) {
  Node& teaser = parent.AddChild("NextJourneyTeaser").Place({}, {kPageSpacing, kPageSize});
  CardPage(teaser, "Card", "lobby/next_journey", Term("Lobby/NextJourney"));
  // Its icon's page goes up a few bands a frame while the teaser waits beyond the list's edge, not whole in the frame
  // that a drag first brings it in.
  teaser.AddChild("IconAhead").Add<Preload>("lobby/next_journey");
  return teaser;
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
  item.journeyRevealVfxPool = AddRevealBursts(node, 60);
  visual.lobbyJourneyRevealItemCtrl = item;
}

Node& BuildPage(Node& parent);

// After the last page of a finished journey: the next journey's first page under the veil that its reveal clears. As
// wide as the list's step, so that it stands where the next page would.
Node& BuildNextJourneyReveal(Node& parent) {
  Node& holder = parent.AddChild("NextJourneyReveal").Place({}, {kPageSpacing, kPageSize});
  BuildPage(holder);
  return holder;
}

Node& BuildPage(Node& parent) {
  Node& page = parent.AddChild("Page").Place({}, Vec2(kPageSize));
  auto& ctrl = page.Add<LobbyJourneyPageCtrl>();
  auto& visual = page.Add<LobbyJourneyPageVisualCtrl>();
  ctrl.visualCtrl = visual;
  visual.parentObject = page;
  visual.nextJourneyTeaserTemplate = BuildNextJourneyTeaser;
  visual.nextJourneyRevealTemplate = BuildNextJourneyReveal;

  Node& visuals = page.AddChild("Visuals").Stretch();
  visual.visualsParentObject = visuals;
  // A finished page's card has a golden rim.
  Node& glow = visuals.AddChild("CompletedEffects").Place({}, Vec2(kPageSize + 20)).SetActive(false);
  glow.Add<Image>("ui/rounded", Theme::kAccent);
  visual.imgPageBg = visuals.AddChild("Frame").Stretch().Add<Image>("ui/panel");
  auto& effects = page.Add<RecyclingLobbyJourneyGridPageCompletedEffectsCtrl>();
  effects.gridEffects = glow;
  effects.pageCtrl = ctrl;
  visual.gridPageCompletedEffectsCtrl = effects;
  Node& picture = visuals.AddChild("Picture").Place({}, Vec2(kCellPitch * 10));
  auto& image = picture.Add<Image>(Sprite(), kClear);  // Until the journey's art has loaded.
  auto& pictureCtrl = picture.Add<LobbyJourneyPageImageCtrl>();
  auto& mask = picture.Add<LobbyJourneyPageGridAlphaMapCtrl>();
  pictureCtrl.image = mask.gridImage = image;
  // The picture off the path shows clearly enough to be looked forward to, under the cells still to build.
  mask.minOpacity = 0.6f;
  visual.journeyVisualDataModules = {pictureCtrl};
  visual.gridAlphaMapCtrl = mask;
  Node& video = visuals.AddChild("Video").Place({}, Vec2(kCellPitch * 10)).SetActive(false);
  auto& videoCtrl = page.Add<LobbyJourneyPageVideoCtrl>();
  videoCtrl.videoTargetImg = video.Add<Image>();
  videoCtrl.videoCanvasGroup = video.Add<Group>(0);
  videoCtrl.videoPlayer = video.Add<VideoPlayer>();
  visual.videoCtrl = videoCtrl;

  Node& grid = visuals.AddChild("Grid").Place({}, Vec2(kCellPitch * 10));
  grid.Add<LobbyJourneyPageGridCtrl>();
  visual.gridParent = grid;
  std::vector<Sprite> blocks;
  for (const char* name : kBlocks) blocks.push_back(Sprite::Find(name));
  for (int i = 0; i < LobbyJourneyPageVisualCtrl::kCells; ++i) BuildCell(grid, i, visual, blocks);
  AddNextLevelMarker(grid, visual);

  Node& chests = visuals.AddChild("Chests").Place({}, Vec2(kCellPitch * 10));
  visual.chestsRoot = chests;
  auto& icons = chests.Add<SagaChestIconsGenerator>();
  icons.sagaChestIconTemplate = BuildSagaChestIcon;
  visual.sagaChestIconsGenerator = icons;

  Node& locked = visuals.AddChild("Locked").Place({}, Vec2(kCellPitch * 10)).SetActive(false);
  locked.Add<Image>("ui/rounded", Theme::kDim);
  Ui::At(Ui::Icon(locked, "Lock", "icons/lock", 200, Theme::kQuietText), Anchor::Center, {0, 60});
  visual.txtUnlockAt =
      Ui::At(Ui::Label(locked, "UnlockAt", "", Theme::kQuiet, kPageSize - 80), Anchor::Center, {0, -110});
  visual.lockedObj = locked;
  visual.loadingSpinner = Ui::Spinner(visuals).Place({}, Vec2(160)).SetActive(false);
  // At the least size, in the picture's top corner under the journey's ribbon.
  visual.text =
      Ui::At(Ui::Paragraph(page, "Debug", "", Theme::kSmall.Outlined(), kPageSize - 60), Anchor::Top, {0, -60});
  visual.text->GetNode().pivot = Anchor::Top;
  visual.text->style.align = Anchor::TopLeft;
  visual.text->GetNode().SetActive(false);
  visual.offlinePageObject = MessagePage(page, "Offline", "icons/offline", Term("Lobby/Offline")).SetActive(false);
  visual.moreJourneysComingSoonPageObject =
      MessagePage(page, "ComingSoon", "icons/clock", Term("Lobby/ComingSoon")).SetActive(false);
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

// A block that pops in over a newly won cell: it flashes, swells and settles, then leaves the cell's own block.
Node& BuildFlyingBlock(Node& parent) {
  Node& node = parent.AddChild("Block").Place({}, Vec2(kCellPitch));
  auto& block = node.Add<GridCellImageAnimationBlockRevealCtrl>();
  block.cellImage = node.Add<Image>();
  block.flashImage = node.AddChild("Flash").Stretch(Vec2(-10)).Add<Image>("lobby/flash", kWhite.WithAlpha(0));
  block.duration = 0.12f;
  block.ease = Ease::OutBack;
  node.Add<GridCellImageAnimatorCtrl>().blockRevealAnimationCtrl = block;
  node.Add<PoolItemCtrl>().DisableAfter = 0.5f;
  return node;
}

// A streak of light with a trail of sparkles that runs along a row and opens it onto the picture.
Node& BuildSweep(Node& parent) {
  Node& node = parent.AddChild("Sweep").Place({}, {kCellPitch * 1.6f, kCellPitch * 1.7f});
  node.Add<Image>("lobby/sweep", Theme::kAccent.WithAlpha(0.9f)).type = Image::Type::Simple;
  AddSparkles(node, "Sparkles",
              {.duration = 1,
               .looping = true,
               .worldSpace = true,
               .rateOverTime = 60,
               .lifetime = {0.25f, 0.5f},
               .speed = {40, 160},
               .size = {18, 40}});
  node.Add<UiParticle>();
  node.Add<Linger>(0.25f);
  node.Add<PoolItemCtrl>().DisableAfter = 0.8f;
  return node;
}

// Ten by ten, as the page's own grid; the letters are as the board's celebration reads them.
std::vector<BoardClearConfigDataModel> PageRevealShows() {
  const auto sunrise = BoardClearPicture(
      "yyyyyyyyyy yooooooooy yoppppppoy yoprrrrpoy yoprGGrpoy yoprGGrpoy yoprrrrpoy yoppppppoy yooooooooy yyyyyyyyyy",
      10);
  const auto meadow = BoardClearPicture(
      "bbbbbbbbbb bbbyybbbbb bbyyyybbbb bbbyybbbbb bbbbbbbbbb gggggggggg gpggggpggg gggggggggg ggggpggggg gggggggggg",
      10);
  const auto star = BoardClearPicture(
      "vvvvyyvvvv vvvvyyvvvv vvvyyyyvvv yyyyyyyyyy vyyyyyyyyv vvyyyyyyvv vvyyyyyyvv vyyyvvyyyv vyyvvvvyyv vvvvvvvvvv",
      10);
  const auto show = [](GridLayoutDataModel layout, auto entry, auto exit) {
    const auto stepDelay = [](const BaseGridAnimation& pattern, float seconds) {
      return seconds / pattern.ApplyPattern(10).size();
    };
    return BoardClearConfigDataModel{.gridLayouts = {std::move(layout)},
                                     .entryPattern = std::make_shared<decltype(entry)>(entry),
                                     .exitPattern = std::make_shared<decltype(exit)>(exit),
                                     .preEntryDelay = 0.05f,
                                     .entryStepDelay = stepDelay(entry, 0.4f),
                                     .preExitDelay = 0.35f,
                                     .exitStepDelay = stepDelay(exit, 0.4f),
                                     .postExitDelay = 0.2f};
  };
  return {show(sunrise, ExpandingSquareGridAnimation(), ExpandingSquareGridAnimation()),
          show(meadow, RowGridAnimation(true), DiagonalRowGridAnimation()),
          show(star, DiagonalRowGridAnimation(), ColumnGridAnimation())};
}

// Over the page in view: the newly won cells' blocks, the row sweeps and the board-clear pattern of a finished page.
LobbyJourneyPageGridRevealCtrl& BuildGridReveal(Node& screen) {
  Node& overlay = Palefern::AddCanvas(screen, "GridReveal", Palefern::CanvasLayer::LobbyVfx);
  Node& over = overlay.AddChild("OverPage").Place(Anchor::Center, kPagesCentre, Vec2(kCellPitch * 10));
  auto& reveal = overlay.Add<LobbyJourneyPageGridRevealCtrl>();
  reveal.gridContainer = reveal.blockRevealContainer = over;
  reveal.cellSize = static_cast<int>(kCellPitch);
  const auto pool = [&over](std::string name, Template item, int most) -> PoolCtrl& {
    Node& node = over.AddChild(std::move(name));
    auto& pool = node.Add<PoolCtrl>();
    pool.poolItemTemplate = std::move(item);
    pool.PoolContainer = node;
    pool.maxPooledObjects = most;
    return pool;
  };
  // Room for one page's sweeps and popping blocks in flight, four times over: the four pages of a finished journey
  // reveal together. Items are made only as they are first needed.
  constexpr int kPagesRevealedTogether = 4;
  reveal.poolCtrl = pool("Sweeps", BuildSweep, 10 * kPagesRevealedTogether);
  reveal.blockRevealPoolCtrl = pool("Blocks", BuildFlyingBlock, 20 * kPagesRevealedTogether);

  Node& board = over.AddChild("PageReveal").Stretch();
  Node& blocker = board.AddChild("ClickBlocker").Place(Anchor::Center, {}, {4000, 4000});
  blocker.Add<Palefern::Touchable>();
  Node& cells = board.AddChild("Cells");
  auto& sparkles = board.AddChild("Sparkles")
                       .Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                             .additive = true,
                                                             .lifetime = {0.4f, 0.8f},
                                                             .speed = {60, 300},
                                                             .size = {36, 80},
                                                             .startColor = {Theme::kAccent, kWhite},
                                                             .drag = 2,
                                                             .sizeOverLife = Curve::Linear(1, 0)});
  for (int i = 0; i < 100; ++i)
    AddBoardClearCell(cells, Vec2(i % 10 - 4.5f, 4.5f - i / 10) * kCellPitch, kCellPitch, sparkles);
  auto& grid = board.Add<BoardClearGridCtrl>();
  grid.blocksContainer = cells;
  grid.spriteLookup = BlockImages();
  board.Add<BoardClearConfigRunnerCtrl>().boardClearConfigs = PageRevealShows();
  auto& page = board.Add<LobbyPageRevealCtrl>();
  page.canvas = board;
  reveal.lobbyPageRevealCtrl = page;
  return reveal;
}

// The level button stands out while the pages of the journey in progress are in view, and steps back over the
// finished journeys' pages before them. Their number is known once the list has its records, before it first moves.
void SelectPlayLevelOverTheJourneyInProgress(Node& root, Button& playLevel) {
  auto* list = root.Find<LobbyJourneyRecyclableScrollRect>();
  auto* pages = root.Get<LobbyJourneyRecyclableScrollRectCtrl>();
  if (!list || !pages) return;
  auto& selection = playLevel.GetNode().Add<MainMenuBtnCtrl>();
  selection.scrollRect = *list;
  list->OnValueChanged.Subscribe(selection, [&selection, pages = Handle(pages)](Vec2) {
    const auto& records = pages->lobbyJourneyPages;
    const auto first = std::ranges::find_if(records, [](const LobbyPagePtr& page) { return page->activeJourney; });
    const float last = std::max<float>(std::ssize(records) - 1, 1);
    selection._range = {(static_cast<float>(first - records.begin()) - 0.5f) / last, 2};
  });
  auto& look = playLevel.GetNode().GetOrAdd<Group>();
  selection.SelectedFromScrollPos.Subscribe(selection, [&look] { look.alpha = 1; });
  selection.UnselectedFromScrollPos.Subscribe(selection, [&look] { look.alpha = 0.6f; });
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
  // The page comes into view over the list's two-second move: the veil clears as it arrives.
  journeyReveal.initialDelay = 1.2f;
  journeyReveal.delayPerStep = 0.12f;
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
  ctrl._gridRevealCtrl = BuildGridReveal(screen);
  ctrl.primaryViewedJourneyCtrl = viewed;
  BuildAwardReveal(screen);
}

void ConnectJourneyPagesToButtons(Node& root, Button& playLevel, Button& classic) {
  if (auto* offline = root.Get<LobbyOfflineCtrl>()) {
    offline->journeyLevelButton = playLevel.GetNode();
    offline->offlineObjectsToHide = {playLevel.GetNode()};
  }
  if (!root.Get<LobbyAnimationEventsCtrl>()) return;
  SelectPlayLevelOverTheJourneyInProgress(root, playLevel);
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
