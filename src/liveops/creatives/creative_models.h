// What the live-operations server says of a creative: who it is, what kind, the bundle that holds its pop-up and the
// values of the pop-up's elements. A lasting creative groups a pop-up, its lobby icon and a shop entry over time.
// Models are shared: whoever processes one holds the same record as the answer that brought it.
#pragma once

#include "liveops/client/json.h"

namespace Corvane::LiveOps {

enum class ManifestCreativeType {
  None,
  Offer,
  Piggy,
  PiggyIcon,
  Generic,
  CreativeIcon,
  ShopCreative,
  QuitOffer,
  SequentialOffer
};
ENUM_TEXTS(ManifestCreativeType, {None, "None"}, {Offer, "offer"}, {Piggy, "piggy"}, {PiggyIcon, "piggy_icon"},
           {Generic, "generic"}, {CreativeIcon, "creative_icon"}, {ShopCreative, "shop_creative"},
           {QuitOffer, "quit_offer"}, {SequentialOffer, "sequential_offer"})
LENIENT_ENUM(ManifestCreativeType)

struct DownloadAssetBundleModel {
  std::string AssetBundleManifestUrl, AssetBundleUrl;

  void Members(JsonMembers& m);
};

struct DownloadFileModel {
  std::optional<LiveOps::DownloadAssetBundleModel> DownloadAssetBundleModel;

  void Members(JsonMembers& m);
};

struct CreativeModel {
  int Id = 0;
  std::uint32_t VariantId = 0;
  std::string ConfigRef;
  std::string InternalName;  // Of the pop-up's template in the bundle.
  ManifestCreativeType CreativeType = ManifestCreativeType::None;
  std::optional<LiveOps::DownloadFileModel> DownloadFileModel;
  // TODO(liveops): the typed layout entries of the pop-up framework; until then each entry is kept as it came.
  std::optional<JsonArray> Layout;

  void Members(JsonMembers& m);
};

enum class LobbyPosition { None, Right, Left };
ENUM_TEXTS(LobbyPosition, {None, "None"}, {Right, "right"}, {Left, "left"})
LENIENT_ENUM(LobbyPosition)

struct LastingCreativeModel {
  std::uint32_t Id = 0, VariantId = 0;
  std::string ConfigRef;
  LiveOps::LobbyPosition LobbyPosition = LiveOps::LobbyPosition::None;
  std::shared_ptr<LiveOps::CreativeModel> CreativeModel, IconCreativeModel, ShopCreativeModel;
  std::optional<std::uint32_t> validTo;

  std::optional<DateTime> ValidTo() const;
  void Members(JsonMembers& m);
};

}  // namespace Corvane::LiveOps
