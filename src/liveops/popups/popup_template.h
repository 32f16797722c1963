// A pop-up's definition, as a creative's bundle carries it: a record named by the creative's internal name, holding a
// tree of nodes of four kinds (panel, image, label, button) that bear the pop-up's element components, with taps bound
// to the operations that those components offer. docs/popups.md describes the format. A definition is checked whole
// before anything is built: any kind, component, operation, member or sprite that is not known, a tree that is too
// deep or too large, or a value out of range refuses it, and then the creative cannot be shown.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "liveops/popups/popup_components.h"

namespace Corvane::LiveOps {

inline constexpr int kPopupMaxDepth = 12, kPopupMaxNodes = 256, kPopupMaxComponents = 8, kPopupMaxBinds = 8;
inline constexpr std::size_t kPopupMaxText = 2000;
inline constexpr float kPopupMaxExtent = 4000;

// The template of the pop-up of that name in the bundle, built from its record and the sprites of the bundle's atlases.
// Throws BadData, with the reason, when there is no such record or it is refused. Each instance has a
// LiveOpsPopupComponent on its root.
Template LoadPopupTemplate(const AssetBundle& bundle, const std::string& internalName);
// The same, from a record and the sprites that it may name.
Template PopupTemplateOf(const Json& record, const std::function<Sprite(std::string_view)>& findSprite);

}  // namespace Corvane::LiveOps
