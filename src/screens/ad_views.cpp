#include "screens/ad_views.h"

#include "engine/render/draw_list.h"
#include "kit/ads/adapters/fake_ads.h"
#include "kit/ads/controllers.h"
#include "kit/ads/own/video_player.h"
#include "platform/mediation.h"
#include "platform/placeholder_ad.h"
#include "screens/theme/widgets.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

using Corvane::Ads::Fake::FakeAdScreen;
using Platform::Mediation;
using Platform::PlaceholderAd;

enum SortOrder { kBannerOrder = 900, kBlockerOrder, kAdOrder };

// 50 density-independent pixels, which is the room that screens leave for it.
constexpr float kBannerHeight = 130;

// Shows the countdown, and has the back key to itself.
class PlaceholderAdView : public Component {
 public:
  Handle<Image> ring;
  Handle<Text> number, hint, role;

 private:
  static inline const InputBlockerState::InputBlocker kBackKeyBlocker{"Placeholder_Ad", 30, false, true};

  void OnEnable() override { SetGlobalInputBlockerActiveStateCmd::Execute(kBackKeyBlocker, true); }
  void OnDisable() override { SetGlobalInputBlockerActiveStateCmd::Execute(kBackKeyBlocker, false); }

  // Late, so that the game has already ignored the key press that closes the ad.
  void LateUpdate() override {
    if (Input::Get().backPressed) PlaceholderAd::Get().Close();
    const auto& playing = PlaceholderAd::Get().playing;
    if (!playing) return;
    ring->fillAmount = playing->secondsLeft / PlaceholderAd::kAdSeconds;
    number->text = ToText(std::ceil(playing->secondsLeft));
    hint->text = Term(playing->rewarded ? "Ads/RewardHint" : "Ads/BreakHint");
    role->text = Term(playing->roleTerm);
  }
};

// An ad's plain ground. It hides the game entirely, which is then not drawn at all while the ad plays.
class AdGround : public Graphic {
 public:
  void Draw(DrawList& list, const Rect& rect) override { list.AddQuad({}, rect, color); }
  bool Covers() const override { return true; }
};

// Opaque, and takes every touch.
Node& FullScreenAd(Node& parent, std::string name) {
  Node& screen = parent.AddChild(std::move(name)).Stretch();
  screen.Add<Canvas>(kAdOrder);
  auto& ground = screen.Add<AdGround>();
  ground.color = Theme::kInk;
  ground.raycastTarget = true;
  return screen;
}

void BuildPlaceholderAd(Node& parent) {
  Node& screen = FullScreenAd(parent, "PlaceholderAd");
  auto& view = screen.Add<PlaceholderAdView>();

  Node& card = Ui::SpringIn(Ui::Panel(screen, "Card", 32), 0, 0.9f);
  Ui::Icon(card, "Video", "icons/video", 200, Theme::kQuietText);
  Ui::Label(card, "Title", Term("Ads/Placeholder"), Theme::kTitle);
  view.role = Ui::Label(card, "Network", {}, Theme::kBody.Colored(Theme::kAccent));
  Ui::Paragraph(card, "Note", Term("Ads/PlaceholderNote"), Theme::kQuiet);
  Ui::Divider(card);
  const Ui::TimerParts timer = Ui::RadialTimer(card);
  view.ring = timer.ring;
  view.number = timer.number;
  view.hint = Ui::Label(card, "Hint", {}, Theme::kBody.Colored(Theme::kAccent));

  Ui::At(Ui::IconButton(screen, "CloseAd", "icons/close"), Anchor::TopRight, {-104, -104}).OnClick(screen, [] {
    PlaceholderAd::Get().Close();
  });

  screen.SetActive(false);
  PlaceholderAd::Get().OnViewChanged.Subscribe(
      screen, [&screen] { screen.SetActive(PlaceholderAd::Get().playing.has_value()); });
}

void BuildBanner(Node& parent) {
  Node& strip = parent.AddChild("AdBanner");
  strip.Add<Canvas>(kBannerOrder);
  strip.Add<Image>(Theme::kPanelEdge).raycastTarget = true;
  strip.AddChild("Face").Stretch({0, 4}).Add<Image>(Theme::kPanel);
  Ui::Label(strip, "Caption", Term("Ads/Banner"), Theme::kQuiet);

  strip.SetActive(false);
  Mediation::Get().OnViewChanged.Subscribe(strip, [&strip] {
    const Mediation& mediation = Mediation::Get();
    if (!strip.SetActive(mediation.IsBannerVisible()).IsActiveSelf()) return;
    strip.pivot = mediation.banner->edge == Mediation::Edge::Top ? Anchor::Top : Anchor::Bottom;
    strip.Place(strip.pivot, {}, {kScreenSize.x, kBannerHeight});
  });
}

void BuildAdBlocker(Node& parent) {
  Node& cover = parent.AddChild("AdBlocker").Stretch().SetActive(false);
  cover.Add<Canvas>(kBlockerOrder);
  parent.Add<Corvane::Ads::AdBlocker>().button = cover.Add<Button>();
}

Node& BuildFakeAdScreen(Node& parent) {
  Node& screen = FullScreenAd(parent, "FakeAd");
  auto& ad = screen.Add<FakeAdScreen>();
  Node& card = Ui::Panel(screen, "Card", 32);
  ad.adTypeInfoText = Ui::Label(card, "AdType", {}, Theme::kTitle);
  ad.placementInfoText = Ui::Label(card, "Placement", {}, Theme::kQuiet);
  Ui::SecondaryButton(card, "ClickAd", Term("Ads/FakeClick")).OnClick(ad, &FakeAdScreen::AdClicked);
  Ui::OnBackKey(Ui::PrimaryButton(card, "CloseAd", Term("Ads/FakeClose"))).OnClick(ad, &FakeAdScreen::Close);
  Button& noReward = Ui::TextButton(card, "CloseAdWithNoReward", Term("Ads/FakeNoReward"));
  noReward.OnClick(ad, &FakeAdScreen::CloseWithNoReward);
  ad.closeWithNoRewardButton = noReward.GetNode();
  return screen;
}

// The own video ads: the video fitted to the screen, which takes a tap, and a close button that the canvas shows.
Node& BuildOwnVideoAdCanvas(Node& parent) {
  using Corvane::Ads::CorvaneAds::VideoCanvas;
  Node& screen = FullScreenAd(parent, "CorvaneAdsCanvas");
  auto& canvas = screen.Add<VideoCanvas>();
  canvas.videoPlayer = screen.Add<Engine::VideoPlayer>();
  Node& video = screen.AddChild("Video").Stretch();
  canvas.videoDisplay = video.Add<Image>();
  canvas.videoDisplay->preserveAspect = true;
  video.Add<Button>().OnClick(canvas, &VideoCanvas::RequestClick);
  Button& close = Ui::OnBackKey(Ui::IconButton(screen, "CloseVideoAd", "icons/close"));
  Ui::At(close, Anchor::TopRight, {-104, -104}).OnClick(canvas, &VideoCanvas::RequestClose);
  canvas.closeButton = close.GetNode();
  // The button's face is on a page that the game has up as the ad starts: held while the ad hides the game, it is not
  // let go of and sent up again. Its icon is on the pop-ups' page, which no frame of play draws.
  screen.AddChild("CloseFaceHeld").Add<Preload>("ui/button_round");
  canvas.closeArtAhead = screen.AddChild("CloseArtAhead").SetActive(false);
  canvas.closeArtAhead->Add<Preload>("icons/close");
  return screen;
}

}  // namespace

void BuildAdViews(Node& parent) {
  Node& ads = parent.AddChild("Ads").Stretch();
  BuildBanner(ads);
  BuildAdBlocker(ads);
  BuildPlaceholderAd(ads);
  FakeAdScreen::ScreenTemplate() = BuildFakeAdScreen;
  Corvane::Ads::CorvaneAds::VideoCanvas::CanvasTemplate() = BuildOwnVideoAdCanvas;
}

}  // namespace Kestrel
