/*
 * Fills the user's catalogue from the cache file or through the inner loader, and passes its JSON
 * through MaskJwts before logging it.
 */
#include "liveops/client/shop_loader.h"

namespace Corvane::LiveOps {

std::shared_ptr<const Shop> ShopCache::LoadShop() {
  auto shop = JSON::DeserializeFromFile<std::shared_ptr<const Shop>>(file_, *logger_);
  if (logger_->Enabled())
    logger_->Log(fmt::format("[CRVLiveOps][Files] Load shop from cache {}.", shop ? MaskJwts(ToJsonText(*shop)) : ""));
  return shop;
}

void ShopCache::CacheShop(std::shared_ptr<const Shop> shop) {
  if (logger_->Enabled())
    logger_->Log(fmt::format("[CRVLiveOps][Files] Cache shop {}.", shop ? MaskJwts(ToJsonText(*shop)) : ""));
  JSON::SerializeToFile(file_, Engine::ToJson(shop), logger_);
}

Task<> CacheProxyShopLoader::LoadShopAsync() {
  if (!initToken_->Free()) {
    logger_->Log("[CRVLiveOps] Init request in progress, load shop from cache.");
    user_->SetShop(cache_->LoadShop());
    // A cached catalogue does not count as a server answer, even when the file held one.
    user_->LastShopRequestWasSuccessful = false;
    co_return;
  }
  logger_->Log("[CRVLiveOps] Init request was successful, request shop from server.");
  co_await inner_->LoadShopAsync();
  // The user's catalogue is read only after the await, when the inner loader has had its chance to
  // replace it.
  cache_->CacheShop(user_->Shop());
}

}  // namespace Corvane::LiveOps
