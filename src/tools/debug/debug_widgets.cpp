/*
 * Fills in the version label, stamps the crash key and folds the diagnostics over a screen. The
 * folding works by polling: Update picks the headline and shows the tab or the panel, PlaceTexts
 * sets the areas, and LayOutColumns splits the list. The last two remember what they last worked
 * from, so an unchanged frame costs no layout.
 */
#include "tools/debug/debug_widgets.h"

#include "engine/core/strings.h"
#include "platform/device.h"
#include "shared/services/crash_reporting.h"

namespace Kestrel {

void SetAppVersionTextCtrl::OnStart() {
  if (text) text->text = Platform::Device::Get().appVersion;
}

// The game never runs inside an editor, so the key is always set.
void ForceGameFailBtnCtrl::OnBtnClicked() {
  SetCrashMetadataCmd::Execute(std::string(CrashKey), DateTime::UtcNow().Format("MM/dd/yyyy h:mm:ss tt zz"));
}

void DebugTextsFoldCtrl::Update() {
  if (!info || !source || !headline || !tab || !panel || !buttons || !rows) return;
  // While info is empty, the source's text supplies the headline.
  const std::string& text = info->text.empty() ? source->text : info->text;
  const bool texts = info->GetNode().IsActiveSelf() && !text.empty();
  const bool shown = texts || buttons->IsActiveSelf();
  const std::string first = texts ? text.substr(0, text.find('\n')) : caption;
  if (headline->text != first) headline->text = first;
  tab->SetActive(shown && !open_);
  panel->SetActive(shown && open_);
  if (!shown || !open_) return;
  PlaceTexts();
  if (more && info->text != laidOut_) LayOutColumns();
}

// The source over the highest row of buttons, and the list over the source, within the margins.
void DebugTextsFoldCtrl::PlaceTexts() {
  const float height = rows->RectSize().y, floor = rows->position.y + height;
  if (floor == floor_) return;
  floor_ = floor;
  // A new floor changes the list's room, so the columns must be split again even for the same
  // text.
  laidOut_.clear();
  source->GetNode().Place(Anchor::BottomLeft, {margin, floor + margin / 2},
                          {panel->RectSize().x - 2 * margin, sourceHeight});
  info->GetNode().Parent()->SetOffsets({margin, floor + margin + sourceHeight}, {-margin, -margin});
}

void DebugTextsFoldCtrl::LayOutColumns() {
  constexpr float kGap = 24;
  laidOut_ = info->text;
  Node &left = info->GetNode(), &right = more->GetNode();
  const Vec2 place = left.Parent()->RectSize();
  const float half = (place.x - kGap) / 2;
  // Undoes an earlier split, since the list has to be measured whole and at full width.
  left.SetOffsets({}, {});
  info->visibleCharacters = std::numeric_limits<int>::max();
  more->text.clear();
  if (info->PreferredSize(place.x).y <= place.y) return;
  // As many whole lines as the first column holds at its width.
  const std::vector<std::string> lines = Split(info->PlainText(), "\n");
  const auto joined = [&lines](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t at = from; at < to; ++at) text += lines[at] + (at + 1 < to ? "\n" : "");
    return text;
  };
  std::size_t split = lines.size();
  // Here more serves as the measure, dropping lines from the end: of ten lines of which six fit,
  // split goes 9, 8, 7, 6 and stops.
  do more->text = joined(0, --split);
  while (split > 1 && more->PreferredSize(half).y > place.y);
  // The first column's characters, each line's end among them.
  const std::string first = joined(0, split);
  // Counts characters, not bytes: in UTF-8 a byte of the form 10xxxxxx continues a character, so a
  // two-byte letter counts once. The added 1 is the line break after the first column, which
  // joined leaves out.
  info->visibleCharacters = 1 + static_cast<int>(std::ranges::count_if(first, [](char byte) {
                              return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
                            }));
  more->text = joined(split, lines.size());
  left.SetOffsets({}, {-(half + kGap), 0});
  right.SetOffsets({half + kGap, 0}, {});
}

}  // namespace Kestrel
