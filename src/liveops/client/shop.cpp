/*
 * Maps the shop catalogue to and from JSON and works out which price of an offer applies. Reading
 * a Shop descends through its sections and items to offers and their sales, where
 * BaseShopItemSaleData::Read picks the concrete sale type that CurrentPrice later looks for. Once
 * the sections are filled, Shop::Members derives StoreProductIds from them, so that list is not
 * itself a key of the JSON.
 */
#include "liveops/client/shop.h"

namespace Corvane::LiveOps {

int ShopItemPrice::GameCurrency() const {
  // NaN would pass through the clamp, and its cast to int is undefined. Infinities give 0 too, not
  // a limit of the range.
  if (!std::isfinite(UsdCurrency)) return 0;
  // The clamp comes before the cast because casting an out-of-range double is undefined. 4.99
  // gives 4, -4.99 gives -4 and 3e9 gives 2147483647.
  return static_cast<int>(std::clamp(std::trunc(UsdCurrency), double(INT_MIN), double(INT_MAX)));
}

void ShopItemPrice::Members(JsonMembers& m) {
  m("store_product_id", StoreProductId);
  m("value", UsdCurrency);
  if (m.Reading() && !std::isfinite(UsdCurrency)) m.Fail("a price must be a finite number");
}

void BaseShopItemSaleData::Members(JsonMembers& m) { m("sale_type", SaleType); }

std::shared_ptr<BaseShopItemSaleData> BaseShopItemSaleData::Read(const Json& json) {
  // No sale is a null pointer, while a sale of kind None is a FallbackSaleData object.
  if (json.IsNull()) return nullptr;
  if (!json.IsObject()) throw JsonShapeError("a sale must be an object");
  const auto read = [&json]<class T>(std::shared_ptr<T> sale) -> std::shared_ptr<BaseShopItemSaleData> {
    OverwriteFromJson(json, *sale);
    return sale;
  };
  // The type is read ahead of the rest because it decides which object to create; Members then
  // reads it again into that object.
  switch (Engine::FromJson<LiveOps::SaleType>(json["sale_type"])) {
    case LiveOps::SaleType::PriceCut: return read(std::make_shared<PriceCutSaleData>());
    case LiveOps::SaleType::MoreValue: return read(std::make_shared<MoreValueSaleData>());
    case LiveOps::SaleType::ExtraAmount: return read(std::make_shared<ExtraAmountSaleData>());
    case LiveOps::SaleType::None: break;
  }
  return read(std::make_shared<FallbackSaleData>());
}

void PriceCutSaleData::Members(JsonMembers& m) {
  // Without the base call, a written sale would lack the "sale_type" that Read needs to choose its
  // type again.
  BaseShopItemSaleData::Members(m);
  m("discount", Discount);
  m("price", Price);
}

void MoreValueSaleData::Members(JsonMembers& m) {
  BaseShopItemSaleData::Members(m);
  m("percents", Percents);
  m("content", Content);
}

void ExtraAmountSaleData::Members(JsonMembers& m) {
  BaseShopItemSaleData::Members(m);
  m("extra_amount", ExtraAmount);
  m("content", Content);
  if (m.Reading() && !std::isfinite(ExtraAmount)) m.Fail("an extra amount must be a finite number");
}

void ItemProduct::Members(JsonMembers& m) {
  m("image_url", ImageUrl);
  m("display_name_key", DisplayNameKey);
  m("content", ItemContent);
}

const ShopItemPrice& ShopOffer::CurrentPrice() const {
  const PriceCutSaleData* cut = PriceCutSale();
  // With a price of 9.99, a cut priced 4.99 gives 4.99, and a cut without a price gives 9.99. The
  // reference points into the offer or its sale, so it must not outlive them.
  return cut && cut->Price ? *cut->Price : Price;
}

void ShopOffer::Members(JsonMembers& m) {
  m("product_type", ProductType);
  m("product_id", ProductId);
  m("label", Label);
  m("price_type", PriceType);
  m("price", Price);
  m("intent_jwt", IntentJwt);
  // The sale passes through a plain Json value, since its concrete type is known only after a look
  // at its content.
  Json sale = Sale ? Engine::ToJson(Sale) : Json();
  m("sale", sale);
  if (m.Reading()) Sale = BaseShopItemSaleData::Read(sale);
  m("product", ItemProduct);
  m("label_key", LabelKey);
}

void PurchaseLimit::Members(JsonMembers& m) {
  m("cooldown_time_left", CooldownTimeLeft);
  m("next_cooldown", NextCooldown);
  m("remaining_purchases", RemainingPurchases);
}

void ShopItemPosition::Members(JsonMembers& m) {
  m("row", Row);
  m("column", Column);
}

void ShopItem::Members(JsonMembers& m) {
  m("catalog_product_id", CatalogProductId);
  m("purchase_limit", PurchaseLimit);
  m("position", Position);
  m("offer", ShopOffer);
}

void ShopSection::Members(JsonMembers& m) { m("items", Items); }

void CatalogPresetLocalisation::Members(JsonMembers& m) { m("disclaimer_text", DisclaimerText); }

void CatalogPreset::Members(JsonMembers& m) {
  m("key", Key);
  m("valid_to", validTo);
  m("localisations", Localisations);
}

void ForEachStoreProductId(const ShopOffer& offer, const std::function<void(const std::string&)>& visit) {
  if (offer.PriceType != PriceType::PriceReal) return;
  visit(offer.Price.StoreProductId);
  // A cut from product "a" to "b" visits both, but a cut that keeps "a" visits it once.
  if (const ShopItemPrice& current = offer.CurrentPrice(); current.StoreProductId != offer.Price.StoreProductId)
    visit(current.StoreProductId);
}

void Shop::Members(JsonMembers& m) {
  m("id", Id);
  m("config_ref", ConfigRef);
  m("preset", Preset);
  m("sections", Sections);
  if (!m.Reading()) return;
  // Reading into a Shop that is already filled would otherwise append to the old ids.
  StoreProductIds.clear();
  std::set<std::string> seen;
  const auto add = [&](const std::string& id) {
    // The set only tells whether an id is new, and the vector keeps the order: a, b, a becomes a,
    // b.
    if (seen.insert(id).second) StoreProductIds.push_back(id);
  };
  for (const auto& [name, section] : Sections)
    for (const ShopItem& item : section.Items)
      if (item.ShopOffer) ForEachStoreProductId(*item.ShopOffer, add);
}

}  // namespace Corvane::LiveOps
