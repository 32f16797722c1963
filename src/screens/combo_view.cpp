/*
 * Shows what a scoring move earns as three kinds of pop-up, points, combo and praise, pooled on
 * one canvas. A dropped shape's world position goes to the spawner, which holds the pools, the
 * praise table and the spacing of the column. The builders make a pop-up's nodes and subscribe to
 * its controller's spawn events, and those handlers lay out the text and start its motion. Combo
 * and praise play a clip on their child Body; the points tween theirs instead, within a pop-up
 * that an arc mover carries.
 */
#include "screens/combo_view.h"

#include "engine/anim/clip.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/pool.h"
#include "screens/effects.h"
#include "screens/scene_audio.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

// The pop-ups of a move stand in one column at the drop: the combo a row above the points, the praise a row below,
// each clear of the points as they pop and drift. The points keep far enough inside the board that the whole column,
// with the widest praise, stays off its frame and away from the score above it.
constexpr float kComboRow = 170, kPraiseRow = 190;
// Each reach goes 120 past the centre of its outer row, to leave room for the text itself: 190 +
// 120 = 310 below the drop and 170 + 120 = 290 above it.
constexpr Vec2 kReachDown{300, kPraiseRow + 120}, kReachUp{300, kComboRow + 120};

// Two lines earn a little over 20 points; a long streak takes them into the hundreds.
ComboConfigDataModel PraiseTable() {
  constexpr std::array kWords{"Nice", "Sweet", "Splendid", "Brilliant", "Dazzling", "Stellar"};
  // One bound more than there are words, since word i spans kFrom[i] to kFrom[i + 1]: "Splendid",
  // at index 2, gets 100 to 180. The largest int closes the last range, so that no score lies
  // above the table.
  constexpr std::array kFrom{0, 50, 100, 180, 300, 500, std::numeric_limits<int>::max()};
  ComboConfigDataModel table{.playComboVoPercentange = 0};
  // Word, range and voice share an index, so a new word also needs its entry at the same place in
  // kPraiseVoices.
  for (std::size_t i = 0; i < kWords.size(); ++i)
    table.comboItems.push_back({fmt::format("Praise/{}", kWords[i]), {kFrom[i], kFrom[i + 1]}, kPraiseVoices[i]});
  return table;
}

// Springs up, drifts and fades away.
Clip PopAndFade(float seconds) {
  // The fade takes the last 0.2 seconds, so `seconds` must be longer than that: with 1, the body
  // is opaque until 0.8. The tracks find their node by the name "Body".
  return Clip("Pop")
      .Scale("Body", {{0, 0.2f}, {0.22f, 1, Ease::OutBack}})
      .OffsetY("Body", {{0, -20}, {seconds, 24, Ease::OutQuad}})
      .Alpha("Body", {{0, 1}, {seconds - 0.2f, 1}, {seconds, 0}});
}

// The group starts at zero alpha and the clip's alpha track brings it up. The points play no clip,
// so they make their body without a group.
Node& AddBody(Node& popup) {
  Node& body = popup.AddChild("Body");
  body.Add<Group>(0);
  return body;
}

Node& BuildPoints(Node& parent) {
  Node& popup = parent.AddChild("Points");
  Node& body = popup.AddChild("Body");
  // Emission follows the distance travelled, about 3 sparkles per 100 units, and world space
  // leaves them behind along the arc instead of carrying them with the number.
  auto& trail = body.AddChild("Trail").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                            .additive = true,
                                                                            .duration = 1.2f,
                                                                            .worldSpace = true,
                                                                            .rateOverDistance = 0.03f,
                                                                            .lifetime = {0.25f, 0.45f},
                                                                            .speed = {20, 140},
                                                                            .size = {30, 64},
                                                                            .startColor = {Theme::kAccent, kWhite},
                                                                            .sizeOverLife = Curve::Linear(1, 0)});
  Text& plain = Ui::Label(body, "Plain", "", Theme::kHeadline.Sized(96).Colored(kWhite));
  Text& plus = Ui::Label(body, "Plus", "", Theme::kHeadline.Colored(kWhite));

  // The body's MoveX tween below repeats this delay, duration and ease, so that both end 0.8
  // seconds after the pop. Change them together.
  auto& mover = popup.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {
      .Delay = 0.45f, .Duration = 0.35f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 260};

  auto& points = popup.Add<ComboPointsCtrl>();
  points.pointsRoot = plain.GetNode();
  points.pointsTexts = {plain};
  points.plusPointsRoot = plus.GetNode();
  points.plusPointsTexts = {plus};
  points.arcMover = mover;

  const auto pop = [&popup, &body, &trail](Text& label) {
    return [&] {
      // A long number at the board's edge leans in, and is back on its path by the time it lands.
      const float room = (kScreenSize.x - label.Bounds().Width()) / 2 - Theme::kMargin;
      // Offsets the body by just what the label would stick out: with a room of 300 and the pop-up
      // at 420, by 300 - 420 = -120; within the room, by 0. Clamping needs a room that isn't
      // negative, so the label must fit between the margins.
      body.position.x = std::clamp(popup.position.x, -room, room) - popup.position.x;
      // A reused pop-up may still have tweens from its last pop, which would fight the new ones
      // over scale and position.
      Tweens::Kill(body);
      Tweens::Scale(body, 1, 0.22f).From(0.2f).SetEase(Ease::OutBack);
      Tweens::MoveX(body, 0, 0.35f).SetDelay(0.45f).SetEase(Ease::InQuad);
      trail.Play();
    };
  };
  points.onPointsSpawned.Subscribe(popup, pop(plain));
  points.onPlusPointsSpawned.Subscribe(popup, pop(plus));
  return popup;
}

PoolCtrl& AddPool(Node& container, std::string name, Node& (*build)(Node&)) {
  auto& pool = container.AddChild(std::move(name)).Add<PoolCtrl>();
  pool.PoolContainer = container;
  pool.poolItemTemplate = [build](Node& parent) -> Node& {
    Node& item = build(parent);
    // Must outlast the longest motion, or a pop-up would vanish midway: the praise runs for 1.1
    // and the points land at 0.8.
    item.Add<PoolItemCtrl>().DisableAfter = 1.4f;
    return item;
  };
  return pool;
}

}  // namespace

Node& BuildComboText(Node& parent) {
  constexpr float kDigitWidth = 104;
  Node& popup = parent.AddChild("Combo");
  Node& body = AddBody(popup);
  // The combo carries its row in its own body, whereas the praise gets its row from the spawner.
  body.position.y = kComboRow;
  Ui::Sized(Ui::Icon(body, "Glow", "fx/glow", 0, Theme::kInk.WithAlpha(0.9f)), {900, 380}).preserveAspect = false;
  Text& word = Ui::Label(body, "Word", Term("Combo/Combo"), Theme::kHeadline);
  Text& number = Ui::Label(body, "Number", "", Theme::kScore.Sized(150));
  for (int digit = 0; digit < 10; ++digit) number.sprites.push_back(Sprite::Find(fmt::format("digits/{}", digit)));
  number.style.characterSpacing = -0.12f;

  auto& player = popup.Add<ClipPlayer>();
  player.AddClip(PopAndFade(1));

  auto& combo = popup.Add<ComboTextCtrl>();
  combo.text = word;
  combo.numberRoot = number.GetNode();
  combo.countTexts = {number};
  combo.containerMargin = Theme::kMargin + kDigitWidth;
  combo.onTextSpawned.Subscribe(popup, [&] {
    // Undoes the shift that a number left on this pooled word, so that a word without one is
    // centred. It has to run before the number's handler, whose shift it would otherwise wipe out.
    word.GetNode().position.x = 0;
    player.Play("Pop");
  });
  // The word and the number are centred as one.
  combo.onNumberSpawned.Subscribe(popup, [&] {
    // Each moves by half the other's width plus 8, which leaves a gap of 16. A word of 400 and a
    // number of 100 go to -58 and 208, and together span -258 to 258.
    word.GetNode().position.x = -number.Bounds().Width() / 2 - 8;
    number.GetNode().position.x = word.Bounds().Width() / 2 + 8;
  });
  return popup;
}

Node& BuildPraiseText(Node& parent) {
  constexpr Theme::Type kPraise{Font::Black, 116};
  Node& popup = parent.AddChild("Praise");
  // Outside the body, so the clip's scaling, tilt and fade leave the stars alone.
  auto& stars = popup.AddChild("Stars").Add<ParticleSystem>(
      ParticleSettings{.sprite = Sprite::Find("fx/star"),
                       .bursts = {{.count = 14}},
                       .shape = {.kind = EmitterShape::Ring, .size = {380, 90}},
                       .lifetime = {0.5f, 0.9f},
                       .speed = {250, 650},
                       .outward = true,
                       .size = {32, 64},
                       .spin = {-240, 240},
                       .drag = 3,
                       .sizeOverLife = Curve::Linear(1, 0)});
  Node& body = AddBody(popup);
  // White letters on a fat rim in the shape's colour.
  Text& rim = Ui::Label(body, "Rim", "", kPraise, 900).Outline(kWhite, 17).Shadow(Theme::kInk, {0, -9}, 4);
  Text& face = Ui::Label(body, "Face", "", kPraise, 900).Outline(Theme::kInk, 5);

  auto& player = popup.Add<ClipPlayer>();
  player.AddClip(PopAndFade(1.1f).Rotation("Body", {{0, -12}, {0.35f, 3, Ease::OutBack}}));

  auto& praise = popup.Add<FeedbackTextCtrl>();
  // The controller knows only the rim, so the face keeps its white and has to copy the words at
  // each spawn.
  praise.texts = {rim};
  praise.particleSystems = {stars};
  praise.onTextSpawned.Subscribe(popup, [&] {
    face.text = rim.text;
    player.Play("Pop");
    stars.Play();
  });
  return popup;
}

void BuildComboPopups(Node& screen, GridEventsCtrl& gridEvents, Node& board) {
  Node& container = Palefern::AddCanvas(screen, "ComboPopups", Palefern::CanvasLayer::GameStreaks);
  auto& spawner = container.Add<StreakComboSpawnCtrl>();
  spawner.popupContainer = container;
  spawner.board = board;
  spawner.reachDown = kReachDown;
  spawner.reachUp = kReachUp;
  spawner.comboTextPool = AddPool(container, "ComboPool", BuildComboText);
  spawner.pointsPool = AddPool(container, "PointsPool", BuildPoints);
  spawner.feedbackTextPool = AddPool(container, "PraisePool", BuildPraiseText);
  // Negative, as the praise stands below the points.
  spawner.heightBetweenPointsTextAndMultilineText = -kPraiseRow;
  spawner.delayAfterComboText = 0.3f;
  spawner.comboConfig = PraiseTable();
  spawner.colorPalette = BlockPalette();
  gridEvents.shapeDroppedEvent.Subscribe(spawner, [&spawner](const std::vector<Cell>&, IData&, Node& shape) {
    spawner.OnShapeDropped(shape.WorldPosition());
  });
}

}  // namespace Kestrel
