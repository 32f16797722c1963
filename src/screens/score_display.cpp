/*
 * Builds the score part of the game's HUD: the running score, the best to beat with its two
 * announcements, and the streak hearts. The nodes are made once, and later changes reach them
 * through event subscriptions and through the references handed to their controllers. Game modes
 * hide or show whole branches instead of rebuilding them. One list of styles supplies both the
 * icons beside the best score and the looks of the announcements, so the two agree.
 */
#include "screens/score_display.h"

#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/mode_ctrls.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/top_score.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

using Palefern::CanvasLayer;

// From the top of the screen.
constexpr float kTopRow = -104, kScoreRow = -256;
// Announcements cover the best to beat for a moment, their icon within the margin: below the score lies the board.
constexpr Vec2 kPillSize{700, 116}, kPillPlace{Theme::kMargin + 26 + kPillSize.x / 2, kTopRow};
constexpr Color kHeartGlow = Color::Hex(0xFF6FB5);

// Ends any running tween first, so that quick repeats do not fight over the scale. The node then
// jumps to 1 + amount and settles in 0.35 seconds: 0.22 starts it at 1.22. The end is a fixed 1
// and not the scale found, so a bump cut short cannot leave the node larger for good.
void Bump(Node& node, float amount) {
  Tweens::Kill(node);
  Tweens::Scale(node, 1, 0.35f).From(1 + amount).SetEase(Ease::OutBack);
}

// Gives one burst of count sparkles, each shrinking to nothing over its life. The callers start it
// with Play.
ParticleSystem& AddSparkles(Node& parent, Color color, int count) {
  return parent.AddChild("Sparkles")
      .Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                            .additive = true,
                                            .bursts = {{.count = count}},
                                            .lifetime = {0.35f, 0.7f},
                                            .speed = {350, 900},
                                            .size = {30, 64},
                                            .startColor = {color, kWhite},
                                            .drag = 4,
                                            .sizeOverLife = Curve::Linear(1, 0)});
}

void BuildScore(Node& hud) {
  Node& place = hud.AddChild("ScorePlace").Place(Anchor::Top, {0, kScoreRow}, {});
  // A journey level shows its goals there instead.
  hud.Add<SetObjectActiveInModes>(place, GameModes::Journey, false);
  ParticleSystem& sparkles = AddSparkles(place, Theme::kAccent, 14);
  Node& label = Ui::Label(place, "Score", "0", Theme::kScore, 900).GetNode();
  place.Add<UIManagerHudTargetCtrl>(ComboPointsCtrl::kHudTargetId, place);

  // The tutorial has no flying points to wait for.
  const bool isTutorial = GameStates::Get().GameMode() == GameModes::Tutorial;
  // The same flag picks the text controller here and the event subscribed to below. The two belong
  // together: the tutorial follows the score itself, the other modes the update meant for the HUD.
  ScoreTextCtrl& score = isTutorial ? label.Add<ScoreTextCtrl>() : label.Add<ScoreTextComboCtrl>();
  ScoreEvents& events = ScoreEvents::Get();
  (isTutorial ? events.CurrentScoreChanged : events.CurrentScoreChangedHudUpdate).Subscribe(score, [&] {
    constexpr int kLineClear = 10;  // More than any shape earns by its blocks alone.
    // The gain is measured against the value held by the text. From 120 to 135 it is 15, which
    // gives the strong bump and sparkles; a gain of 4 gives the faint bump alone. A score that
    // falls or stays the same does nothing.
    const int gain = ScoreState::GetCurrentScore() - score.currentValue;
    if (gain > 0) Bump(label, gain >= kLineClear ? 0.22f : 0.05f);
    if (gain >= kLineClear) sparkles.Play();
  });
}

TopScoreHudCtrl& BuildBestToBeat(Node& parent) {
  // The panel has no size and sits on the screen's left edge, so the offsets count from that edge.
  // The 92-wide icon, centred 46 past the margin, begins exactly on it; the text begins at margin
  // + 104, which leaves a gap of 12.
  constexpr float kWidth = 300, kTextCenter = Theme::kMargin + 104 + kWidth / 2;
  Node& panel = parent.AddChild("BestToBeat").Place(Anchor::TopLeft, {0, kTopRow}, {});
  Image& icon = Ui::At(Ui::Icon(panel, "Icon", "icons/best_ever", 92), Anchor::Center, {Theme::kMargin + 46, 0});
  Text& best = Ui::At(Ui::Label(panel, "Best", "0", Theme::kNumber, kWidth), Anchor::Center, {kTextCenter, 18});
  Text& period = Ui::At(Ui::Label(panel, "Period", "", Theme::kSmall, kWidth), Anchor::Center, {kTextCenter, -32});
  // Both boxes are kWidth wide, and centred text would drift away from the icon as the number's
  // length changes.
  best.style.align = period.style.align = Anchor::Left;

  auto& hud = best.GetNode().Add<TopScoreHudCtrl>();
  hud.panel = panel;
  hud.icon = icon;
  hud.header = period;
  hud.onPeriodChanged.Subscribe(icon, [&icon] { Bump(icon.GetNode(), 0.6f); });
  return hud;
}

// A pill with an icon on its left end.
struct Pill {
  // These refer to nodes that the tree owns. The struct can be dropped once its parts are handed
  // to a controller.
  Node& root;
  Image &glow, &rim, &face, &icon;
};

Pill AddPill(Node& parent) {
  Node& root = parent.AddChild("Pill");
  const auto layer = [&](std::string name, std::string_view sprite, Vec2 size, Color color) -> Image& {
    return root.AddChild(std::move(name)).Place({}, size).Add<Image>(sprite, color);
  };
  // Braces evaluate from left to right, so the layers are added from back to front; reordering the
  // fields of Pill would change what covers what. The rim is 700 by 116 and the face 686 by 102,
  // which leaves an edge 7 wide all round. The glow starts out clear.
  return {root, layer("Glow", "board/line_glow", kPillSize + Vec2(200, 130), kClear),
          layer("Rim", "ui/rounded", kPillSize, Theme::kPanelEdge),
          layer("Face", "ui/rounded", kPillSize - 14.f, Theme::kPanel),
          Ui::At(Ui::Icon(root, "Icon", "icons/best_ever", 148), Anchor::Center, {-kPillSize.x / 2 + 48, 10})};
}

TopScoreGoalPopupCtrl& BuildGoalPopup(Node& parent) {
  // The pill's centre lies at margin + 376. Its 148-wide icon is centred 302 to the left of that
  // and reaches 74 further, so the icon's left edge falls exactly on the margin. The 26 in
  // kPillPlace pays for the part that juts out.
  Node& place = parent.AddChild("TopScoreGoal").Place(Anchor::TopLeft, kPillPlace, {});
  const Pill pill = AddPill(place);
  auto& popup = place.Add<TopScoreGoalPopupCtrl>();
  popup.popup = pill.root;
  popup.icon = pill.icon;
  popup.headerText = Ui::At(Ui::Label(pill.root, "Period", "", Theme::kQuiet, 280), Anchor::Center, {-70, 0});
  popup.scoreText = Ui::At(Ui::Label(pill.root, "Best", "", Theme::kNumber, 240), Anchor::Center, {200, 0});
  return popup;
}

// Bursts whenever it is shown.
Node& AddConfetti(Node& parent, const TopScoreBannerData& style) {
  Node& node = parent.AddChild("Confetti");
  // The number of pieces follows the enum's value, 20 for a value of 0 and 44 for a value of 3, so
  // reordering ScoreTypes changes the bursts. They are thrown upwards in a fan and pulled back
  // down by gravity.
  node.Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/cube"),
                                            .playOnEnable = true,
                                            .bursts = {{.count = 20 + 8 * static_cast<int>(style.scoreType)}},
                                            .shape = {.kind = EmitterShape::Box, .size = {620, 40}},
                                            .lifetime = {0.8f, 1.3f},
                                            .speed = {400, 1100},
                                            .direction = {35, 145},
                                            .size = {20, 38},
                                            .rotation = {0, 360},
                                            .spin = {-360, 360},
                                            .palette = {style.backgroundColor, style.highlightColor, Theme::kAccent},
                                            .gravity = {0, -1500},
                                            .drag = 1.5f,
                                            .colorOverLife = FadeOutFrom(0.6f)});
  return node;
}

TopScoreNotifyPopupCtrl& BuildNotifyPopup(Node& parent) {
  Node& place = parent.AddChild("TopScoreNotify").Place(Anchor::TopLeft, kPillPlace, {});
  auto& popup = place.Add<TopScoreNotifyPopupCtrl>();
  popup.bannerData = TopScoreBannerStyles();
  // Every style gets an effect of its own, stored in the slot for its type. They are added before
  // the pill, so that the pill lies over them.
  for (const TopScoreBannerData& style : popup.bannerData) *popup.VfxFor(style.scoreType) = AddConfetti(place, style);

  const Pill pill = AddPill(place);
  Ui::Pulse(pill.icon.GetNode(), 0.1f);
  Text& title = Ui::Label(pill.root, "Title", "", Theme::kTitle.Sized(64).Outlined(), 540);
  auto& banner = pill.root.Add<TopScoreBannerCtrl>();
  banner.bannerTexts = {Ui::At(title, Anchor::Center, {50, 0})};
  banner.iconImages = {pill.icon};
  banner.backgroundImages = {pill.face};
  banner.highlightImages = {pill.rim};
  banner.glowImages = {pill.glow};

  popup.popup = pill.root;
  popup.topScoreBanner = banner;
  popup.showDelay = 1.1f;  // Until the move's points have landed in the score.
  popup.onShown.Subscribe(popup, [&popup] {
    popup.TriggerVfxForLastScoreType();
    WithAudio(&AudioManager::PlayHighScorePopupStingerDelayed, 0);
  });
  return popup;
}

void BuildTopScore(Node& hud) {
  Node& node = hud.AddChild("TopScore").Stretch().SetActive(false);
  // The switch sits on the hud and not on the node it controls, because that node starts inactive
  // and could not turn itself on.
  hud.Add<SetObjectActiveInModes>(node, GameModes::Classic, true);
  auto& topScore = node.Add<TopScoreCtrl>();
  for (const TopScoreBannerData& style : TopScoreBannerStyles()) topScore.icons[style.scoreType] = style.iconSprite;
  topScore.hud = BuildBestToBeat(node);
  // The announcements get a canvas on the streaks' layer, apart from the HUD's, but stay under
  // this node and so vanish with it outside Classic.
  Node& popups = Palefern::AddCanvas(node, "TopScorePopups", CanvasLayer::GameStreaks, -1);
  topScore.goalPopup = BuildGoalPopup(popups);
  topScore.notifyPopup = BuildNotifyPopup(popups);
}

// Variant must offer the fields set below and the events streakStarted, streakUpdated and
// streakEnded; beyond that the hearts are built alike.
template <class Variant>
void BuildStreakHeart(Node& hud) {
  Node& place = hud.AddChild("Streak").Place(Anchor::Top, {0, kTopRow}, {});
  Node& root = place.AddChild("Root");
  ParticleSystem& sparkles = AddSparkles(root, kHeartGlow, 8);
  Node& badge = root.AddChild("Badge").SetActive(false);
  Ui::Icon(badge, "Glow", "fx/glow", 280, kHeartGlow.WithAlpha(0.55f)).additive = true;
  Image& heart = Ui::Icon(badge, "Heart", "icons/heart_red", 140);
  // A light that circles over the heart while the streak lives.
  auto& gradient = badge.Add<GradientCenterCtrl>();
  gradient.gradientMaterial = GradientMaterial(heart.sprite, kWhite.WithAlpha(0.6f), 0);
  gradient.gradientMaterialImages = {heart};
  // The light's program is made while the game opens, not in the move that starts the first streak.
  root.AddChild("LightAhead").Add<Preload>("icons/heart_red").material =
      std::make_shared<Material>(*gradient.gradientMaterial);
  Text& count = Ui::Label(badge, "Count", "", Theme::kNumber.Colored(kWhite).Outlined(), 100);
  Ui::At(count, Anchor::Center, {0, 6});

  auto& streak = place.Add<Variant>();
  streak.root = root;
  streak.heart = heart;
  streak.gradient = gradient;
  streak.scaleTo = 0.86f;
  streak.fadeTo = 0.9f;
  // Serves both the start and each update. Bump also stops the shrinking of a streak that has just
  // ended, so that its completion does not hide the badge of a new one. The captures refer to
  // nodes in the tree and not to locals, so they hold after this function returns.
  const auto grow = [&](int value) {
    count.text = ToText(value);
    Bump(badge.SetActive(true), 0.5f);
    sparkles.Play();
  };
  streak.streakStarted.Subscribe(badge, grow);
  streak.streakUpdated.Subscribe(badge, grow);
  // The badge is hidden only once it has shrunk. Its scale stays at 0 until the next bump, which
  // sets its own start of 1.5, so nothing has to be reset here.
  streak.streakEnded.Subscribe(badge, [&badge] {
    Tweens::Kill(badge);
    Tweens::Scale(badge, 0, 0.25f).SetEase(Ease::InBack).OnComplete(badge, [&badge] { badge.SetActive(false); });
  });
}

}  // namespace

std::vector<TopScoreBannerData> TopScoreBannerStyles() {
  // The glow is the face's colour at 0.6 opacity, so an entry needs only two colours.
  const auto style = [](ScoreTypes period, std::string_view icon, std::uint32_t face, std::uint32_t light) {
    return TopScoreBannerData{.scoreType = period,
                              .bannerText = fmt::format("TopScore/{}", period),
                              .iconSprite = Sprite::Find(icon),
                              .backgroundColor = Color::Hex(face),
                              .highlightColor = Color::Hex(light),
                              .glowColor = Color::Hex(face, 0.6f)};
  };
  // Callers loop over this list to fill the icons and the confetti, so a score type left out of it
  // would get neither.
  return {style(ScoreTypes::Daily, "icons/best_day", 0x3D9BFF, 0x8CC8FF),
          style(ScoreTypes::Weekly, "icons/best_week", 0x3ECF7A, 0x94F0B6),
          style(ScoreTypes::Monthly, "icons/best_month", 0x9B6BFF, 0xCBB0FF),
          style(ScoreTypes::Yearly, "icons/best_year", 0xFF6FB5, 0xFFB4D9),
          style(ScoreTypes::BestEver, "icons/best_ever", 0xF5484F, 0xFFD23F)};
}

void BuildScoreDisplay(Node& screen) {
  Node& hud = Palefern::AddCanvas(screen, "ScoreDisplay", CanvasLayer::GameHud);
  BuildScore(hud);
  BuildTopScore(hud);
  // The game settings say which of them shows, if any.
  BuildStreakHeart<HeartStreakHudCtrl>(hud);
  BuildStreakHeart<HeartScoreStreakHudCtrl>(hud);
  BuildStreakHeart<LegacyStreakHudCtrl>(hud);
}

}  // namespace Kestrel
