/*
 * Builds a hidden canvas with a text column and a row of bars, then refills both on each update
 * from a sliding window of unscaled frame times. The component sits on the panel, so the canvas
 * that showing and hiding switches is its parent node.
 */
#include "tools/debug/frame_rate_graph.h"

#include "engine/core/time.h"
#include "engine/ui/group.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

constexpr Vec2 kPanelSize{440, 76};
constexpr float kReadoutsWidth = 150, kBarsHeight = 60;
constexpr Color kSmooth = Color::Hex(0x4CD964), kUneven = Color::Hex(0xFFCC00), kSlow = Color::Hex(0xFF3B30);

void SetText(const Handle<Text>& label, std::string text) {
  if (label && label->text != text) label->text = std::move(text);
}

}  // namespace

FrameRateGraph& FrameRateGraph::Build(Node& parent) {
  // Above the developer menu and the ads debug screen, and below the log console. A strip at the top edge, over the
  // menu's header band and above the scenes' own heads-up displays; it takes no pointer events, so that it hides no
  // control.
  Node& canvas = Palefern::AddCanvas(parent, "FrameRateGraph", Palefern::CanvasLayer::Debug, 3);
  canvas.Add<Group>().blocksRaycasts = false;
  Node& panel = canvas.AddChild("Panel").Place(Anchor::Top, {0, -4}, kPanelSize);
  panel.pivot = Anchor::Top;
  panel.Add<Image>(kBlack.WithAlpha(0.6f));
  auto& graph = panel.Add<FrameRateGraph>();

  const TextStyle style{.font = Font::Bold, .size = 30, .align = Anchor::Left, .wrap = false, .richText = false};
  Node& rate = panel.AddChild("Rate").Place(Anchor::TopLeft, {12, -2}, {kReadoutsWidth - 12, 36});
  rate.pivot = Anchor::TopLeft;
  graph.rateText = rate.Add<Text>("", style);
  Node& metrics = panel.AddChild("Metrics").Place(Anchor::BottomLeft, {12, 4}, {kReadoutsWidth - 12, 36});
  metrics.pivot = Anchor::BottomLeft;
  graph.metricsText = metrics.Add<Text>("", TextStyle{style.font, 16, Anchor::Left, false}, Color::Hex(0xC8C8C8));
  metrics.SetActive(false);

  // The bars share what the readouts and a margin of 12 leave: (440 - 150 - 12) / 60 is about 4.63
  // a bar, of which 1 is the gap.
  const float width = (kPanelSize.x - kReadoutsWidth - 12) / kBars;
  for (int i = 0; i < kBars; ++i) {
    Node& bar = panel.AddChild("Bar").Place(Anchor::BottomLeft, {kReadoutsWidth + i * width, 8}, {width - 1, 0});
    bar.pivot = Anchor::BottomLeft;
    graph.bars.emplace_back(bar.Add<Image>(kSmooth));
  }
  canvas.SetActive(false);
  return graph;
}

void FrameRateGraph::SetShown(bool shown) {
  Node& canvas = *GetNode().Parent();
  if (canvas.IsActiveSelf() == shown) return;
  // The window starts empty on each change, so frames from before a pause in measuring never enter
  // the new average.
  frameSeconds_.clear();
  canvas.SetActive(shown);
}

void FrameRateGraph::SetAdvancedMetrics(bool shown) {
  if (metricsText) metricsText->GetNode().SetActive(shown);
}

void FrameRateGraph::Update() {
  frameSeconds_.push_back(Time::Get().unscaledDelta);
  // The window never outgrows the bars, which keeps the offset below from wrapping under zero.
  if (frameSeconds_.size() > kBars) frameSeconds_.pop_front();
  const float total = std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.f);
  // A window of zero-length frames has no rate, and the division below needs a positive average.
  if (total <= 0) return;
  // Averaging times rather than rates weights slow frames properly: 30 frames of 10 ms and 30 of
  // 30 ms give 50, not 67.
  const float average = total / static_cast<float>(frameSeconds_.size());
  SetText(rateText, fmt::format("FPS {:.0f}", 1 / average));
  if (metricsText && metricsText->GetNode().IsActiveSelf())
    SetText(metricsText, fmt::format("avg {:.1f} ms\nworst {:.1f} ms", average * 1000,
                                     *std::ranges::max_element(frameSeconds_) * 1000));
  // The newest frame is the rightmost bar.
  const std::size_t offset = bars.size() - frameSeconds_.size();
  // With 10 frames measured the offset is 50, so bars 50 to 59 are written.
  for (std::size_t i = 0; i < frameSeconds_.size(); ++i) {
    const float seconds = frameSeconds_[i];
    // A 25 ms frame gives 1 / (0.025 * 60) = 0.67, a bar 40 high and yellow; a 40 ms one gives
    // 0.42 and red. Faster frames are cut off at a full bar, and a zero-length frame counts as
    // full to avoid dividing by zero.
    const float share = seconds > 0 ? std::min(1.f, 1 / (seconds * kFullBarRate)) : 1.f;
    Image& bar = *bars[offset + i];
    bar.GetNode().size.y = share * kBarsHeight;
    bar.color = share > 0.9f ? kSmooth : share > 0.5f ? kUneven : kSlow;
  }
}

}  // namespace Kestrel
