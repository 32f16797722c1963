/*
 * Runs the reveal on one mask texture and one material copy, both built in OnCreate and shared by
 * successive runs. LobbyJourneyReveal leads to PlayJourneyRevealAnimation, which prepares the
 * page's item and fills the mask before it starts RunAnimationPattern. That coroutine alternates
 * between effects on the item and cleared cells in the mask, then raises
 * LobbyJourneyRevealComplete. Cells travel as single indices, which GetRowCol splits into row and
 * column.
 */
#include "meta/lobby/animations/journey_reveal.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "shared/services/logger.h"

namespace Kestrel {

void LobbyJourneyRevealAnimationCtrl::OnCreate() {
  _alphaTexture = std::make_shared<Texture>(Bitmap({gridSize, gridSize}, PixelFormat::Alpha), TextureFilter::Point);
  // A copy, so that setting the alpha map below leaves the shared material as it was.
  _materialInstance =
      std::make_shared<Material>(revealGradientMaterial ? *revealGradientMaterial : *FourCornerGradientMaterial());
  _materialInstance->Set(AlphaMap, _alphaTexture);
  // The order must match the unpacking in GetGradientColorAtRowCol.
  _gradientColors = {_materialInstance->Get<Color>(TopLeft), _materialInstance->Get<Color>(TopRight),
                     _materialInstance->Get<Color>(BottomLeft), _materialInstance->Get<Color>(BottomRight)};
}

void LobbyJourneyRevealAnimationCtrl::OnEnable() {
  Listen(this, LobbyJourneyEvents::Get().LobbyJourneyReveal,
         [this](const LobbyPageHandle& page) { PlayJourneyRevealAnimation(page); });
}

void LobbyJourneyRevealAnimationCtrl::PlayJourneyRevealAnimation(const LobbyPageHandle& page) {
  const LobbyJourneyPageVisualCtrl* visual = page ? page->PageVisualCtrl() : nullptr;
  const Handle<LobbyJourneyRevealItemCtrl> item = visual ? visual->lobbyJourneyRevealItemCtrl : nullptr;
  // Without an item nothing is started, so this call leads to no LobbyJourneyRevealComplete
  // either.
  if (!item) return;
  item->ShowGradientImage();
  item->FadeGradientImage(gradientRevealOpacity, gradientRevealOpacityDuration);
  item->ShowGradientVfx();
  item->FadeGradientVfx();
  item->AssignMaterialInstance(_materialInstance);
  // A run stopped midway leaves holes in the shared mask, so it is filled before each run.
  SetAllAlphaTexturePixels(1);
  WithAudio(&AudioManager::PlayNewJourneyVFXReveal);
  RunAnimationPattern(item);
}

Routine LobbyJourneyRevealAnimationCtrl::RunAnimationPattern(Handle<LobbyJourneyRevealItemCtrl> item) {
  if (initialDelay > 0) co_await Seconds(initialDelay);
  const BaseGridAnimation::Steps steps =
      animationPattern ? animationPattern->ApplyPattern(gridSize) : BaseGridAnimation::Steps();
  for (const std::vector<int>& step : steps) {
    if (step.empty()) continue;
    for (const int index : step) {
      const auto [row, column] = GetRowCol(index);
      if (item) item->Play(row, column, GetGradientColorAtRowCol(row, column));
    }
    // The effects get one frame's lead, so a cell is already covered by its burst when the
    // gradient under it goes.
    co_await NextFrame();
    for (const int index : step) SetAlphaTexturePixel(index, 0);
    co_await Seconds(delayPerStep);
  }
  // Hidden before the mask is refilled, which would otherwise bring the whole gradient back.
  if (item) item->HideGradientImage();
  SetAllAlphaTexturePixels(1);
  co_await Seconds(completionEventDelay);
  LobbyJourneyEvents::Get().LobbyJourneyRevealComplete.Raise();
}

Color LobbyJourneyRevealAnimationCtrl::GetGradientColorAtRowCol(int row, int column) const {
  // The floor of 1 keeps a grid of one cell from dividing by zero. With 10 cells a side the span
  // is 9, so row 9, column 0 gives u = 0 and v = 1: the top left colour.
  const float span = static_cast<float>(std::max(gridSize - 1, 1));
  const float u = std::clamp(static_cast<float>(column) / span, 0.f, 1.f);
  const float v = std::clamp(static_cast<float>(row) / span, 0.f, 1.f);
  const auto [topLeft, topRight, bottomLeft, bottomRight] = _gradientColors;
  const Color top = topLeft + (topRight - topLeft) * u, bottom = bottomLeft + (bottomRight - bottomLeft) * u;
  return bottom + (top - bottom) * v;
}

void LobbyJourneyRevealAnimationCtrl::SetAlphaTexturePixel(int index, float value) {
  if (!_alphaTexture) return ZentrioLogger::LogError(" -> _alphaTexture is null", LogContext::SetAlphaTexturePixels);
  // The texture takes x first: in a grid of 10, index 23 is row 2, column 3, and is written at {3,
  // 2}.
  const auto [row, column] = GetRowCol(index);
  _alphaTexture->Edit().Set({column, row}, kBlack.WithAlpha(value));
}

void LobbyJourneyRevealAnimationCtrl::SetAllAlphaTexturePixels(float value) {
  if (!_alphaTexture) return ZentrioLogger::LogError(" -> _alphaTexture is null", LogContext::SetAlphaTexturePixels);
  Bitmap& pixels = _alphaTexture->Edit();
  for (int index = 0; index < gridSize * gridSize; ++index)
    pixels.Set({index % gridSize, index / gridSize}, kBlack.WithAlpha(value));
}

}  // namespace Kestrel
