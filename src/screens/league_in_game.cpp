#include "screens/league_in_game.h"

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/goal_movers.h"
#include "kit/ui/visual_components.h"
#include "meta/leagues/views/league_climb.h"
#include "meta/leagues/views/league_counter.h"
#include "screens/league_leaderboard.h"
#include "screens/theme/widgets.h"
#include "shared/content/game_server_state.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

using namespace LeaderboardsModule;
using Corvane::Ui::VisualObject;
using Palefern::CanvasLayer;

constexpr float kCounterSize = 112, kFlyingSize = 72;
// Four to a row across the content's width; the climb's one fits between its list and the screen's edge.
constexpr Vec2 kDeveloperButton{240, 100}, kClimbButton{120, 100};
constexpr Vec2 kCounterPlace{-104, -240};  // Under the settings, as the way back is on the left.
// Drawn smaller than the leaderboard, just enough that its names stay as large as the game's smallest text. The list
// shows three whole rows, the player's place in the middle of them, so that none is cut by its edges.
constexpr float kClimbScale = 0.82f, kRowHeight = 128, kRowSpacing = 12;
constexpr float kClimbHeight = 3 * kRowHeight + 2 * kRowSpacing;
// Over the list, each number of the climb under the words that say what it is.
constexpr float kNumbersY = 50, kCaptionsY = 100, kColumnX = 300;
// When the climb's "Open" does what: it fades in, then the list moves for a second and a half.
constexpr float kClimbFadeIn = 0.25f, kClimbStart = 0.4f, kClimbEnd = 1.9f;

using Profile = std::shared_ptr<const TintableTileProfileSet>;

// A grey tile with a number on it, both in the league's colour.
template <class View>
View& TintedTile(Node& node, float size, const Profile& profile, float textSize) {
  node.size = Vec2(size);
  auto& view = node.Add<View>();
  Image& tile = Ui::Icon(node, "Tile", "blocks/grey", size);
  auto& tint = node.Add<GradientMappingController>();
  tint.images = {tile};
  tint.materialData = profile;
  view.gradientMappingController = tint;
  view.amountText = Ui::Label(node, "Amount", "0", Theme::kNumber.Sized(textSize).Outlined(), size);
  return view;
}

// Made during play: the tile stays inactive until it is whole, since its mover reads its flight as it is created.
TintableBlockFlyingParticleView& BuildFlyingTile(Node& container, const Profile& profile) {
  Node& node = container.AddChild("FlyingTile").SetActive(false);
  auto& view = TintedTile<TintableBlockFlyingParticleView>(node, kFlyingSize, profile, Theme::kSmall.size);
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {
      .Delay = 0, .Duration = 0.55f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 220};
  view.arcMoveCtrl = mover;
  node.SetActive(true);
  return view;
}

// For developers, in debug mode only: a row of small buttons, each named as it is captioned.
struct DeveloperButton {
  const char* name;
  std::function<void()> click;
};
// Drawn at `scale`, where the row is: the buttons keep the least size of a target and their captions that of the type.
Node& DeveloperRow(Node& parent, std::string name, std::vector<DeveloperButton> buttons, float scale = 1,
                   Vec2 target = kDeveloperButton) {
  Node& row = Ui::Strip(parent, std::move(name), 8);
  row.SetActive(GameServerState::Get().GameServerConfig.IsDebugModeEnabled());
  const Vec2 size = target / scale;
  for (DeveloperButton& button : buttons) {
    Node& node = row.AddChild(button.name).Place({}, size);
    node.AddChild("Face").Stretch().Add<Image>("ui/rounded", Theme::kPanelEdge.WithAlpha(0.9f));
    Ui::Label(node, "Caption", button.name, Theme::kSmall.Sized(Theme::kSmall.size / scale).Colored(kWhite).Outlined(),
              size.x - 8);
    Ui::MakeButton(node).OnClick(std::move(button.click));
  }
  return row;
}

// Stands in for the events that an animation calls at its moments: each tick runs once, as its field reaches 1.
class ClimbTicks : public Component {
 public:
  float movement = 0, score = 0;
  Handle<ElementLeaguesScrollAnimation> climb;

 private:
  void Update() override {
    if (Crossed(movement, movementWas_) && climb) climb->PlayPlayerMovementTicks();
    if (Crossed(score, scoreWas_) && climb) climb->PlayScoreIncreaseTicks();
  }
  static bool Crossed(float now, float& was) { return std::exchange(was, now) < 1 && now >= 1; }

  float movementWas_ = 0, scoreWas_ = 0;
};

}  // namespace

void BuildLeagueCounter(Node& screen, Node& developerRows) {
  const Profile profile = LoadLeagueTileProfile();
  Node& canvas = Palefern::AddCanvas(screen, "LeagueCounter", CanvasLayer::GameIndicators);
  auto& widget = canvas.Add<GameplayLiveOpsWidgetView>();
  widget.fadeGroup = canvas.Add<Group>();

  Node& counter = Ui::At(canvas.AddChild("Counter"), Anchor::TopRight, kCounterPlace);
  auto& goal = TintedTile<TintableBlockGoalView>(counter, kCounterSize, profile, 48);
  counter.Add<VisualObject>().AddGroup(
      {{"Idle"},
       {"Collect", Clip().Scale("Tile", {{0, 1}, {0.08f, 1.2f, Ease::OutQuad}, {0.3f, 1, Ease::InOutQuad}})}});
  auto& player = counter.Add<VozazozodeSequencesWrapper>();
  player.sequences.emplace_back().OneShot("Collect");
  goal.vozazozodeSequencesWrapper = player;
  widget.leaderboardGoalView = goal;
  widget.targetRect = counter;

  widget.particleContainer = canvas.AddChild("FlyingTiles").Stretch();
  widget.particle = [profile](Node& container) -> TintableBlockFlyingParticleView& {
    return BuildFlyingTile(container, profile);
  };
  widget.onTileLanded = [] { WithAudio(&AudioManager::PlayLeaguesRandomPlayer); };

  // The developers' test flight starts from the middle of the screen; their colours tint the counter's tile.
  widget.startRect = Ui::At(canvas.AddChild("DebugStart"), Anchor::Center, {});
  const Handle<GameplayLiveOpsWidgetView> view(widget);
  const Handle<GradientMappingController> tint(*counter.Get<GradientMappingController>());
  const auto colour = [tint](void (GradientMappingController::*set)()) {
    return [tint, set] {
      if (tint) (tint.Get()->*set)();
    };
  };
  // With the screen's other developer buttons, in two rows that go with the counter when it hides.
  Node& buttons = developerRows.AddChild("LeagueButtons").Place({}, {developerRows.size.x, 0});
  buttons.Add<Column>(8).fit = Fit::Height;
  widget.developerButtons = buttons;
  using Tint = GradientMappingController;
  DeveloperRow(buttons, "DeveloperButtons",
               {{"DebugSpawn",
                 [view] {
                   if (view) view->DebugSpawn();
                 }},
                {"Red", colour(&Tint::SetMaterialToRed)},
                {"Orange", colour(&Tint::SetMaterialToOrange)},
                {"Yellow", colour(&Tint::SetMaterialToYellow)}});
  DeveloperRow(buttons, "MoreDeveloperButtons",
               {{"Green", colour(&Tint::SetMaterialToGreen)},
                {"Blue", colour(&Tint::SetMaterialToBlue)},
                {"Purple", colour(&Tint::SetMaterialToPurple)},
                {"Pink", colour(&Tint::SetMaterialToPink)}});
}

LeagueClimbParts BuildLeagueClimb(Node& parent) {
  // As wide as its rows, so that the list cuts none of them at the sides.
  Node& node = parent.AddChild("LeagueClimb").Place({0, 0}, {kEntryWidth, kClimbHeight});
  node.scale = Vec2(kClimbScale);
  auto& climb = node.Add<ElementLeaguesScrollAnimation>();
  auto& ticks = node.Add<ClimbTicks>();
  ticks.climb = climb;

  Node& content = node.AddChild("Content").Stretch().SetActive(false);
  Node& list = content.AddChild("List").Stretch();
  list.Add<RectClip>();
  auto& scroll = list.Add<ScrollView>();
  scroll.edges = ScrollView::Edges::None;
  Node& rows = list.AddChild("Rows").Place(Anchor::Top, {}, {kEntryWidth, 0});
  rows.pivot = Anchor::Top;
  auto& column = rows.Add<Column>(kRowSpacing);
  column.fit = Fit::Height;
  scroll.content = rows;
  climb.scrollRect = scroll;

  // The player's own row, in front of the list: it grows in as it leaves its old place.
  Node& player = BuildLeaderboardEntry(content);
  climb.player = *player.Get<LeaderboardPlayerEntryView>();
  player.name = "Player";
  const auto counting = [&content](std::string name, Handle<Text> text) -> TextIntValueLerp& {
    auto& lerp = content.AddChild(std::move(name)).Add<TextIntValueLerp>();
    lerp.text = text;
    return lerp;
  };
  climb.playerPositionLerp = counting("PlaceCount", climb.player->positionText);
  climb.playerScoreTextLerp = counting("ScoreCount", climb.player->scoreText);
  climb.userTileColour = climb.player->gradientMappingController;

  Node& spacer = node.AddChild("Spacer");
  spacer.Add<LayoutElement>().preferred = {kEntryWidth, 0};
  climb.dummyTransform = spacer;

  // Just over the list, under whatever stands above the excerpt on the end screen, which may set them apart from it.
  Node& figures = content.AddChild("Figures").Stretch();
  const auto figure = [&figures](std::string name, std::string term, Theme::Type number, float x) -> Text& {
    Ui::At(Ui::Label(figures, name + "Caption", Term(term), Theme::kQuiet.Sized(44), 500), Anchor::Top,
           {x, kCaptionsY});
    return Ui::At(Ui::Label(figures, std::move(name), "", number, 500), Anchor::Top, {x, kNumbersY});
  };
  climb.userInitialScore =
      figure("Before", "Leagues/Climb/Before", Theme::kNumber.Sized(56).Colored(kWhite), -kColumnX);
  climb.plusScoreText = figure("Plus", "Leagues/Climb/Gained", Theme::kHeadline.Sized(60), kColumnX);

  node.Add<VisualObject>().AddGroup(
      {{BasicVozazozodeSequenceKeys::Close},
       {BasicVozazozodeSequenceKeys::Open,
        Clip()
            .Active("Content", 1)
            .Alpha("Content", {{0, 0}, {kClimbFadeIn, 1}})
            .Field("", &ElementLeaguesScrollAnimation::value, {{kClimbStart, 0}, {kClimbEnd, 1, Ease::InOutQuad}})
            .Field("PlaceCount", &TextIntValueLerp::value, {{kClimbStart, 0}, {kClimbEnd, 1, Ease::InOutQuad}})
            .Field("ScoreCount", &TextIntValueLerp::value, {{kClimbStart, 0}, {kClimbEnd, 1, Ease::OutQuad}})
            .Field("", &ClimbTicks::movement, {{kClimbStart, 0}, {kClimbStart + 0.01f, 1}})
            .Field("", &ClimbTicks::score, {{kClimbEnd - 0.2f, 0}, {kClimbEnd - 0.19f, 1}})}});
  // With the excerpt itself, which shows only while the end screen plays the climb: beside the first row, right of the
  // list and under the figures.
  const Handle<ElementLeaguesScrollAnimation> view(climb);
  Node& set = DeveloperRow(content, "DeveloperButtons",
                           {{"Set",
                             [view] {
                               if (view) view->SetAsync();
                             }}},
                           kClimbScale, kClimbButton);
  Ui::At(set, Anchor::TopRight, {8, -kRowHeight / 2}).pivot = Anchor::Left;
  auto& openClose = node.Add<VozazozodeSequencesWrapper>();
  openClose.sequences.emplace_back().OneShot(BasicVozazozodeSequenceKeys::Open);
  openClose.sequences.emplace_back().CrossFade(BasicVozazozodeSequenceKeys::Close, 0);
  return {climb, openClose};
}

}  // namespace Kestrel
