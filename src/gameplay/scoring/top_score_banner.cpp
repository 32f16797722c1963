/*
 * Dresses a banner in one period's style by writing its text, score, icon and colours into every
 * text and image that the scene lists for each role.
 */
#include "gameplay/scoring/top_score_banner.h"

namespace Kestrel {

void TopScoreBannerCtrl::Set(const TopScoreBannerData* data, int score) {
  // Also the way out for OnCreate when no default style is set.
  if (!data) return;
  for (const auto& text : bannerTexts) {
    text->text = Term(data->bannerText);
    text->color = data->textColor;
  }
  for (const auto& text : scoreTexts) text->text = ToText(score);
  for (const auto& image : iconImages) image->sprite = data->iconSprite;
  for (const auto& image : backgroundImages) image->color = data->backgroundColor;
  for (const auto& image : highlightImages) image->color = data->highlightColor;
  for (const auto& image : glowImages) image->color = data->glowColor;
}

}  // namespace Kestrel
