// What the live-operations server says of a creative: who it is, what kind, the bundle that holds its pop-up and the
// values of the pop-up's elements. A lasting creative groups a pop-up, its lobby icon and a shop entry over time.
// Models are shared: whoever processes one holds the same record as the answer that brought it.
#pragma once

#include "liveops/client/shop.h"

namespace Engine {
class Texture;
}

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

struct TextLayoutValue {
  std::string Text;

  void Members(JsonMembers& m);
};

struct TextLocalisedLayoutValue {
  std::string textKey;

  const std::string& TextKey() const { return textKey; }
  void Members(JsonMembers& m);
};

// A shop offer as the catalogue writes it.
struct OfferContainerLayoutValue : ShopOffer {};
struct PiggyOfferContainerLayoutValue : OfferContainerLayoutValue {};

struct AppLinkButtonLayoutValue {
  std::string AppLink;

  void Members(JsonMembers& m);
};

struct PiggyBankContainerLayoutValue {
  std::uint32_t AccumulatedAmount = 0, MaxAmount = 0, MinAmount = 0;

  void Members(JsonMembers& m);
};

struct PiggyBankOptIn {
  bool Required = false, OptedIn = false;

  void Members(JsonMembers& m);
};

// Never read: a piggy bank's answer puts it in place of each of its pop-ups' piggy-bank containers.
struct OptInPiggyBankContainerLayoutValue {
  LiveOps::PiggyBankOptIn PiggyBankOptIn;
  LiveOps::PiggyBankContainerLayoutValue PiggyBankContainerLayoutValue;

  void Members(JsonMembers& m);
};

struct CreativeCloseLayoutValue {
  void Members(JsonMembers&) {}
};

struct TimerLayoutValue {
  std::optional<std::int64_t> timeStampUnix;

  // The zero date when there is no time, which shows no timer.
  DateTime TimeStamp() const;
  void Members(JsonMembers& m);
};

struct PictureLayoutValue {
  std::string Url;
  // Filled before the creative is built; empty when the picture could not be fetched.
  std::shared_ptr<Engine::Texture> PictureTexture;

  void Members(JsonMembers& m);
};

struct SequentialOffersLayoutValue {
  std::uint32_t CurrentOfferPosition = 0;
  std::vector<OfferContainerLayoutValue> Offers;

  void Members(JsonMembers& m);
};

// One element's values. The kind's text chooses the value; a kind that is not listed keeps only its names.
struct ElementLayout {
  using Values = std::variant<std::monostate, TextLayoutValue, TextLocalisedLayoutValue, OfferContainerLayoutValue,
                              AppLinkButtonLayoutValue, PiggyOfferContainerLayoutValue, PiggyBankContainerLayoutValue,
                              OptInPiggyBankContainerLayoutValue, CreativeCloseLayoutValue, TimerLayoutValue,
                              PictureLayoutValue, SequentialOffersLayoutValue>;

  std::string Type, InternalName;
  Values Value;

  // None when the entry is of another kind.
  template <class T>
  T* ValueAs() {
    return std::get_if<T>(&Value);
  }
  template <class T>
  const T* ValueAs() const {
    return std::get_if<T>(&Value);
  }
  bool IsFallback() const { return std::holds_alternative<std::monostate>(Value); }
  void Members(JsonMembers& m);
};
using IElementLayout = ElementLayout;

struct CreativeModel {
  int Id = 0;
  std::uint32_t VariantId = 0;
  std::string ConfigRef;
  std::string InternalName;  // Of the pop-up's template in the bundle.
  ManifestCreativeType CreativeType = ManifestCreativeType::None;
  std::optional<LiveOps::DownloadFileModel> DownloadFileModel;
  std::optional<std::vector<ElementLayout>> Layout;
  // Computed when read: the store products of the top-level offers sold for real money, each once.
  std::vector<std::string> StoreProductIds;
  // Not stored: the names of the triggers whose campaigns answer brought it, so that the game can show it where they
  // were sent.
  std::vector<std::string> UnlockedBy;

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
