// The frame-rate graph of the developer tools: a small strip at the top edge, above everything, with the frames per
// second and a bar for each of the latest frames (a full bar is 60 frames a second). Its advanced metrics add the
// average and the worst frame time under the rate. It measures only while shown, and lays its texts out again only when
// they change.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "prelude.h"

namespace Kestrel {

class FrameRateGraph : public Component {
 public:
  static constexpr int kBars = 60;
  static constexpr float kFullBarRate = 60;

  // The graph on a canvas of its own under `parent`, hidden.
  static FrameRateGraph& Build(Node& parent);

  void SetShown(bool shown);
  void SetAdvancedMetrics(bool shown);

  // Real seconds of the latest frames, oldest first.
  const std::deque<float>& FrameSeconds() const { return frameSeconds_; }

  Handle<Text> rateText, metricsText;
  std::vector<Handle<Image>> bars;

 protected:
  void Update() override;

 private:
  std::deque<float> frameSeconds_;
};

}  // namespace Kestrel
