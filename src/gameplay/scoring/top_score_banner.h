// The banner that announces the best score of a period, dressed in that period's style.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct TopScoreBannerData {
  ScoreTypes scoreType = ScoreTypes::None;
  std::string bannerText;  // A key of the text table.
  Sprite iconSprite;
  Color backgroundColor, highlightColor, textColor, glowColor;
};

class TopScoreBannerCtrl : public Component {
 public:
  std::optional<TopScoreBannerData> defaultBannerData;
  std::vector<Handle<Text>> bannerTexts, scoreTexts;
  std::vector<Handle<Image>> iconImages, backgroundImages, highlightImages, glowImages;

  // Without data the banner stays as it is.
  void Set(const TopScoreBannerData* data, int score);

 private:
  void OnCreate() override { Set(defaultBannerData ? &*defaultBannerData : nullptr, 0); }
};

}  // namespace Kestrel
