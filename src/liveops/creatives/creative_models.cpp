#include "liveops/creatives/creative_models.h"

namespace Corvane::LiveOps {

void DownloadAssetBundleModel::Members(JsonMembers& m) {
  m("manifest_url", AssetBundleManifestUrl);
  m("url", AssetBundleUrl);
}

void DownloadFileModel::Members(JsonMembers& m) { m("asset_bundle", DownloadAssetBundleModel); }

void CreativeModel::Members(JsonMembers& m) {
  m("id", Id);
  m("variant_id", VariantId);
  m("config_ref", ConfigRef);
  m("internal_name", InternalName);
  m("type", CreativeType);
  m("file", DownloadFileModel);
  m("layout", Layout);
}

std::optional<DateTime> LastingCreativeModel::ValidTo() const {
  if (!validTo) return std::nullopt;
  return DateTime::FromUnixSeconds(*validTo).WithKind(DateKind::Unspecified);
}

void LastingCreativeModel::Members(JsonMembers& m) {
  m("id", Id);
  m("variant_id", VariantId);
  m("config_ref", ConfigRef);
  m("lobby_position", LobbyPosition);
  m("creative", CreativeModel);
  m("icon", IconCreativeModel);
  m("shop_creative", ShopCreativeModel);
  m("valid_to", validTo);
}

}  // namespace Corvane::LiveOps
