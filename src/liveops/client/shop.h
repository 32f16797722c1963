// The in-app shop that the live-operations server runs: sections of items, each with a position, a purchase limit and
// an offer. The client keeps the latest catalogue on its user and in a cache file, and hands it to the host with
// whether the last call for it succeeded.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/protocol_items.h"

namespace Corvane::LiveOps {

struct ShopItemPrice {
  std::string StoreProductId;
  double UsdCurrency = 0;  // US dollars for store products; the amount for the other kinds of price.

  // The value without its fraction, held to the range of an int.
  int GameCurrency() const;
  void Members(JsonMembers& m);
};

enum class SaleType { None, PriceCut, MoreValue, ExtraAmount };
ENUM_TEXTS(SaleType, {None, "None"}, {PriceCut, "price_cut"}, {MoreValue, "more_value"}, {ExtraAmount, "extra_amount"})
LENIENT_ENUM(SaleType)

// The kind of sale is chosen by its "sale_type"; an unknown one is a FallbackSaleData.
struct BaseShopItemSaleData {
  virtual ~BaseShopItemSaleData() = default;
  LiveOps::SaleType SaleType = LiveOps::SaleType::None;

  virtual void Members(JsonMembers& m);
  static std::shared_ptr<BaseShopItemSaleData> Read(const Json& json);
};

struct FallbackSaleData : BaseShopItemSaleData {};

struct PriceCutSaleData : BaseShopItemSaleData {
  int Discount = 0;
  std::optional<ShopItemPrice> Price;

  void Members(JsonMembers& m) override;
};

struct MoreValueSaleData : BaseShopItemSaleData {
  int Percents = 0;
  std::vector<CachedItemContent> Content;

  void Members(JsonMembers& m) override;
};

struct ExtraAmountSaleData : BaseShopItemSaleData {
  double ExtraAmount = 0;
  std::vector<CachedItemContent> Content;

  void Members(JsonMembers& m) override;
};

enum class ProductType { None, CashProduct, GameProduct };
ENUM_TEXTS(ProductType, {None, "None"}, {CashProduct, "cash_product"}, {GameProduct, "game_product"})
LENIENT_ENUM(ProductType)

enum class PriceType { None, PriceReal, PriceInGame, Ads, Cash, Free };
ENUM_TEXTS(PriceType, {None, "None"}, {PriceReal, "store_product"}, {PriceInGame, "in_game_currency"}, {Ads, "ads"},
           {Cash, "cash"}, {Free, "free"})
LENIENT_ENUM(PriceType)

struct ItemProduct {
  std::string ImageUrl, DisplayNameKey;
  std::vector<CachedItemContent> ItemContent;

  void Members(JsonMembers& m);
};

struct ShopOffer {
  LiveOps::ProductType ProductType = LiveOps::ProductType::None;
  std::string ProductId, Label;
  LiveOps::PriceType PriceType = LiveOps::PriceType::None;
  ShopItemPrice Price;
  std::string IntentJwt;  // An opaque token, kept as received.
  std::shared_ptr<BaseShopItemSaleData> Sale;
  LiveOps::ItemProduct ItemProduct;
  std::string LabelKey;

  LiveOps::SaleType SaleType() const { return Sale ? Sale->SaleType : LiveOps::SaleType::None; }
  const PriceCutSaleData* PriceCutSale() const { return dynamic_cast<const PriceCutSaleData*>(Sale.get()); }
  const MoreValueSaleData* MoreValueSale() const { return dynamic_cast<const MoreValueSaleData*>(Sale.get()); }
  const ExtraAmountSaleData* ExtraAmountSale() const { return dynamic_cast<const ExtraAmountSaleData*>(Sale.get()); }
  // The price cut's price when there is one, else the offer's own.
  const ShopItemPrice& CurrentPrice() const;
  void Members(JsonMembers& m);
};

struct PurchaseLimit {
  std::optional<std::int64_t> CooldownTimeLeft;
  std::int64_t NextCooldown = 0;
  std::optional<std::uint32_t> RemainingPurchases;

  void Members(JsonMembers& m);
};

struct ShopItemPosition {
  int Row = 0, Column = 0;

  void Members(JsonMembers& m);
};

struct ShopItem {
  std::string CatalogProductId;
  LiveOps::PurchaseLimit PurchaseLimit;
  ShopItemPosition Position;
  std::optional<LiveOps::ShopOffer> ShopOffer;

  void Members(JsonMembers& m);
};

struct ShopSection {
  std::vector<ShopItem> Items;

  void Members(JsonMembers& m);
};

enum class PresetKey { None, MoreValue, Discounted };
ENUM_TEXTS(PresetKey, {None, "None"}, {MoreValue, "more_value"}, {Discounted, "discounted"})
LENIENT_ENUM(PresetKey)

struct CatalogPresetLocalisation {
  std::string DisclaimerText;

  void Members(JsonMembers& m);
};

struct CatalogPreset {
  std::optional<PresetKey> Key;
  std::int32_t validTo = 0;
  std::vector<CatalogPresetLocalisation> Localisations;

  DateTime ValidTo() const { return DateTime::FromUnixSeconds(validTo); }
  void Members(JsonMembers& m);
};

// The catalogue.
struct Shop {
  int Id = 0;
  std::string ConfigRef;
  CatalogPreset Preset;
  OrderedMap<std::string, ShopSection> Sections;
  // The store's products that the catalogue sells, each once, in the order met; computed on reading.
  std::vector<std::string> StoreProductIds;

  void Members(JsonMembers& m);
};

// The store products of an offer sold for real money: its price's, then its current price's when that differs.
void ForEachStoreProductId(const ShopOffer& offer, const std::function<void(const std::string&)>& visit);

struct ShopResult {
  std::shared_ptr<const LiveOps::Shop> Shop;
  bool RequestWasSuccessful = false;
};

// What the host's process delegate tells of a store product.
struct LiveOpsStoreProductMetadata {
  LiveOpsStoreProductMetadata(std::string localizedPriceString, double localizedPrice, std::string isoCurrencyCode)
      : LocalizedPriceString(std::move(localizedPriceString)),
        LocalizedPrice(localizedPrice),
        IsoCurrencyCode(std::move(isoCurrencyCode)) {}

  std::string LocalizedPriceString;
  double LocalizedPrice;
  std::string IsoCurrencyCode;
};

}  // namespace Corvane::LiveOps
