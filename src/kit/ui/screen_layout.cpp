/*
 * Polls the display and fits nodes to safe areas, ad banners and reference resolutions.
 * ScreenManager compares canvas size, orientation and density with the values it saw last and
 * raises ScreenChanged when one differs. Followers subscribe to that in OnStart. The two padding
 * components remember what they have applied, so repeated events do not add up.
 */
#include "kit/ui/screen_layout.h"

#include "engine/ui/layout.h"
#include "kit/ads/ads.h"
#include "kit/core/device_data.h"

namespace Corvane::Ui {
namespace {

void MoveEdges(Node& node, Vec2 bottomLeft, Vec2 topRight) {
  node.SetOffsets(node.OffsetMin() + bottomLeft, node.OffsetMax() + topRight);
}

}  // namespace

void ScreenManager::CacheSafeAreaValues() {
  const Rect area = Platform::Display::Get().safeArea;
  // The last known edges stay in use; before the first report they are those of the full
  // kScreenSize height.
  if (area == Rect()) return;  // The device does not know yet.
  safeAreaMinY_ = area.min.y;
  safeAreaMaxY_ = area.max.y;
}

float ScreenManager::GetTopSafeAreaOffset() {
  CacheSafeAreaValues();
  // With a height of 2400 and a safe area that ends at y = 2300, the offset is 100.
  return DeviceDisplay::height() - safeAreaMaxY_;
}

float ScreenManager::GetBottomSafeAreaOffset() {
  CacheSafeAreaValues();
  return safeAreaMinY_;
}

bool ScreenManager::IsPortraitOrientation() const {
  if (ignoreEngineScreenOrientation) return DeviceDisplay::width() < DeviceDisplay::height();
  // Relies on the order of the enum: whatever comes up to PortraitUpsideDown counts as portrait.
  return Platform::Display::Get().orientation <= Orientation::PortraitUpsideDown;
}

bool ScreenManager::IsLandscapeOrientation() const {
  // A square screen counts as landscape here, because portrait needs a width below the height.
  if (ignoreEngineScreenOrientation) return !IsPortraitOrientation();
  const Orientation orientation = Platform::Display::Get().orientation;
  return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

bool ScreenManager::IsWideScreen() const {
  // Pixels over dots per inch give inches: 1536 by 2048 is 2560 pixels across, which at 256 dpi
  // makes 10 inches.
  return std::hypot(DeviceDisplay::width(), DeviceDisplay::height()) / CRVScreen::dpi() >=
         minWidescreenDiagonalInInches;
}

bool ScreenManager::IsWideForBigBanner() const {
  return DeviceDisplay::width() / CRVScreen::dpi() >= minScreenWidthForBigBannerInInches;
}

void ScreenManager::OnCreate() {
  // Followers fetch the instance in their OnStart, so it has to be set before that.
  Static<Handle<ScreenManager>>() = this;
  if (!canvas) canvas = GetNode();
  previousScreenDpi_ = CRVScreen::dpi();
  previousCanvasSize_ = canvas->RectSize();
}

void ScreenManager::OnStart() {
  ScreenChanged.Raise();
  Tick();
  After(*this, 0, [this] {
    if (allowForceAutorotationForWideScreenDevices && IsWideScreen()) EnableAutoRotation();
  });
}

void ScreenManager::OnPause(bool paused) {
  // Checks at once on return instead of waiting for the next poll.
  if (!paused) UpdateOrientationAndResolution();
}

void ScreenManager::OnFocus(bool focused) {
  if (focused) UpdateOrientationAndResolution();
}

Routine ScreenManager::Tick() {
  // The loop waits before its first check, as OnStart has just raised the event itself.
  for (;; UpdateOrientationAndResolution()) co_await Seconds(0.3);
}

void ScreenManager::UpdateOrientationAndResolution() {
  const Vec2 size = canvas->RectSize();
  const Orientation orientation = Platform::Display::Get().orientation;
  const float dpi = CRVScreen::dpi();
  // These use |= and not || so that each stored value is updated even when an earlier one changed;
  // a stale one would raise the event again at the next check. An Unknown orientation is not
  // stored, so the last known one is kept.
  bool changed = std::exchange(previousCanvasSize_, size) != size;
  changed |= orientation != Orientation::Unknown && std::exchange(previousOrientation_, orientation) != orientation;
  changed |= !Approximately(std::exchange(previousScreenDpi_, dpi), dpi);
  if (changed) ScreenChanged.Raise();
}

void ScreenManager::EnableAutoRotation() {
  Platform::Display& display = Platform::Display::Get();
  display.autoRotatesTo = {Orientation::LandscapeLeft, Orientation::LandscapeRight, Orientation::Portrait};
  if (!HasTopSafeArea()) display.autoRotatesTo.insert(Orientation::PortraitUpsideDown);
  display.orientation = Orientation::AutoRotation;
}

void ScreenFollower::OnStart() {
  ScreenManager& screen = *ScreenManager::Instance();
  screen.ScreenChanged.Subscribe(*this, [this, &screen] { ApplyScreen(screen); });
  // The manager may have raised its first event before this subscription, so the follower applies
  // itself once here.
  ApplyScreen(screen);
}

void IPhoneXCheck::ForceApply() {
  // This goes through the same flag as ApplyScreen, so the next screen change on a device without
  // a notch takes the adjustment off again.
  for (const auto& check : Scenes::Get().FindAll<IPhoneXCheck>()) check->UpdateAdjustment(true);
}

void IPhoneXCheck::ApplyScreen(ScreenManager& screen) {
  // Zero names neither edge, since the enum starts at 1. After the error the update still runs,
  // with false.
  if (safeArea == SafeArea{})
    Engine::Log::Error("[IPhoneXCheck] Please update safe area value to either Top or Bottom");
  UpdateAdjustment(safeArea == SafeArea::Top ? screen.HasTopSafeArea()
                                             : safeArea == SafeArea::Bottom && screen.HasBottomSafeArea());
}

void IPhoneXCheck::UpdateAdjustment(bool needed) {
  // Acts only when the answer flips: a padding of 40 adds 40 once and later takes 40 off. Padding
  // and mode must stay the same in between, or the node does not return to where it was.
  if (std::exchange(adjustmentEnabled_, needed) != needed) DoAdjustment(needed ? padding : -padding);
}

void IPhoneXCheck::DoAdjustment(float offset) {
  Node& node = GetNode();
  auto* element = node.Get<LayoutElement>();
  switch (mode) {
    case Mode::Position: node.position.y += offset; break;
    case Mode::Width: node.size.x += offset; break;
    case Mode::Height: node.size.y += offset; break;
    // A positive offset moves the top edge up and outward here, whereas UIPaddingInPixels moves it
    // inward.
    case Mode::TopPadding: MoveEdges(node, {}, {0, offset}); break;
    case Mode::BottomPadding: MoveEdges(node, {0, offset}, {}); break;
    // Truncation is symmetric, so 10.7 adds 10 and -10.7 takes the same 10 off.
    case Mode::LayoutGroupTopPadding: Handle(node.Get<Layout>())->padding.top += std::trunc(offset); break;
    case Mode::LayoutGroupBottomPadding: Handle(node.Get<Layout>())->padding.bottom += std::trunc(offset); break;
    case Mode::PreferredHeight:
      if (element) element->preferred.y += offset;
      break;
    case Mode::MinHeight:
      if (element) element->minimum.y += offset;
      break;
  }
}

float UIPaddingInPixels::GetPadding() const {
  constexpr float kStandardBannerWidth = 320;
  if (SDK::Ads().GetBannerType() == Ads::BannerType::BigBanner) return bigBannerPadding;
  // A screen of 1080 pixels at scale 3 is 360 wide, so a small padding of 50 grows to 56.25.
  const float width = DeviceDisplay::width() / DeviceDisplay::nativeScaleFactor();
  return smallBannerPadding * (adjustForAdaptiveBanners ? width / kStandardBannerWidth : 1);
}

void UIPaddingInPixels::UpdatePadding() {
  Node& node = GetNode();
  const float unitsPerPixel = 1 / (node.Parent() ? node.Parent()->WorldScale().y : 1);
  // A padding of 50 at scale 3 is 150 pixels, or 75 units under a parent whose world scale is 2.
  const float wanted = GetPadding() * DeviceDisplay::nativeScaleFactor() * unitsPerPixel;
  // Only the difference is applied: going from 75 to 90 moves the edge by 15.
  const float change = wanted - std::exchange(applied_, wanted);
  switch (mode) {
    case Mode::TopPadding: return MoveEdges(node, {}, {0, -change});
    case Mode::LeftPadding: return MoveEdges(node, {change, 0}, {});
    case Mode::BottomPadding: return MoveEdges(node, {0, change}, {});
    case Mode::RightPadding: return MoveEdges(node, {}, {-change, 0});
    case Mode::Height: node.size.y += change;
  }
}

void FlipCanvasScaler::ApplyScreen(ScreenManager& screen) {
  const Vec2 reference = !screen.IsWideScreen()           ? phoneReferenceResolution
                         : screen.IsPortraitOrientation() ? tabletPortraitReferenceResolution
                                                          : tabletLandscapeReferenceResolution;
  // A reference twice as wide as kScreenSize gives a scale of 0.5 and a node laid out at twice the
  // size, so it still fills the screen. The reference's height plays no part.
  const float scale = kScreenSize.x / reference.x;
  GetNode().Place({}, kScreenSize / scale).scale = Vec2(scale);
}

}  // namespace Corvane::Ui
