/*
 * Applies the screen's sleep setting, renders a node to a PNG file and passes on a video's close
 * button. For a picture, MoveObjAndSetTarget first moves a node into the container, then
 * CaptureAndSave draws that target into the puzzle's folder.
 */
#include "shared/services/screen_services.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/draw_list.h"
#include "engine/ui/layout.h"
#include "engine/ui/stage.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shared/content/game_server_state.h"
#include "shared/data/puzzles.h"
#include "shared/services/logger.h"

namespace Kestrel {

void SetSleepTimeoutCtrl::OnCreate() { Platform::Display::Get().neverSleep = false; }

void SetSleepTimeoutCtrl::OnEnable() {
  auto& setting = GameServerState::Get().GameServerConfig.ScreenNeverSleepEnabled;
  const auto apply = [&setting] { Platform::Display::Get().neverSleep = setting.GetValue(); };
  // The setting may already have its value when this is enabled, so it is applied now and not only
  // on a change.
  apply();
  Listen(this, setting.ValueChanged, apply);
}

void ScreenCaptureCtrl::OnCreate() {
  // This override replaces the base's OnCreate, so the base's has to be called by hand.
  GenericSingleton::OnCreate();
  if (!container) container = GetNode().AddChild("Container").Place(kScreenSize * 10.f, kScreenSize);
}

void ScreenCaptureCtrl::MoveObjAndSetTarget(Node& node) {
  node.SetParent(*container);
  node.Place({}, node.size).pivot = Anchor::Center;
  node.scale = Vec2(1);
  target = node.SetActive(true);
  // The move changes the layout, and CaptureAndSave reads the rectangles of target and container.
  Layout::UpdateAll();
}

void ScreenCaptureCtrl::CaptureAndSave(std::string_view puzzleId, std::string_view fileName, bool changeScale) {
  constexpr auto kContext = LogContext::CaptureAndSave;
  if (!target) return ZentrioLogger::Log(" -> target not set", kContext);
  // Rounded down to whole pixels: 120.7 by 80.2 gives 120 by 80. Taken before any scaling, so
  // changeScale does not alter the picture's pixel count.
  const Vec2i size(FloorToInt(target->RectSize().x), FloorToInt(target->RectSize().y));
  if (size.x < 1 || size.y < 1) return;

  try {
    const Vec2 room = container->RectSize();
    // In a container wider than high the heights are matched, otherwise the widths: a 200 by 100
    // target in a 1000 by 500 container gets 500 / 100 = 5.
    const float scale = room.x > room.y ? room.y / size.y : room.x / size.x;
    if (changeScale) target->scale = Vec2(scale);
    ZentrioLogger::Log(fmt::format(
        "[JQ][CaptureAndSave] -> puzzleId: {}, fileName: {}, imgWidth: {}, imgHeight: {}, "
        "_targetRt.localScale: {}, calculatedScale: {}, containerRect.width: {}, containerRect.height: {}, ",
        puzzleId, fileName, size.x, size.y, target->scale.x, scale, room.x, room.y));

    const Files::Path folder = Files::Child(DataDirectory::Persistent() / GetPuzzlesDirQry::Execute(), puzzleId);
    const Files::Path file = Files::Child(folder, fileName);
    DrawList list;
    list.Clear(target->WorldRect());
    DrawScenes(list, target.Get());
    // Rendered and encoded before the folder is made, so an exception up to here leaves nothing on
    // disk.
    const std::string png = Platform::RenderCutOut(list, size).EncodePng();
    Files::CreateFolder(folder);
    Files::Write(file, png);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format(" -> {}", error.what()), kContext);
  }
}

void VideoPlayerCanvasCtrl::OnCreate() {
  // Only passes the click on; closing is left to whoever listens to ClosedClicked.
  btnClose->OnClick(*this, [this] { ClosedClicked.Raise(); });
}

void VideoPlayerCanvasCtrl::SetVideoTargetImageSource(std::shared_ptr<Texture> texture) {
  videoTargetImg->sprite = Sprite::Of(std::move(texture));
}

}  // namespace Kestrel
