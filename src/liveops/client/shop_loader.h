// The catalogue for the host: from the cache file while the init call runs, else from the server once any running
// campaigns call has ended. Whatever the outcome, the catalogue that the user then holds is written to the cache.
#pragma once

#include "liveops/client/request_handlers.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view ShopCacheFilePath = "/LiveOps/shop.json";

class IShopLoader {
 public:
  virtual ~IShopLoader() = default;
  virtual Task<> LoadShopAsync() = 0;
};

class LiveOpsShopLoader final : public IShopLoader {
 public:
  explicit LiveOpsShopLoader(std::shared_ptr<IRequestHandler> handler) : handler_(std::move(handler)) {}
  Task<> LoadShopAsync() override { return handler_->InvokeAsync(); }

 private:
  std::shared_ptr<IRequestHandler> handler_;
};

class IShopCache {
 public:
  virtual ~IShopCache() = default;
  virtual std::shared_ptr<const Shop> LoadShop() = 0;
  virtual void CacheShop(std::shared_ptr<const Shop> shop) = 0;
};

class ShopCache final : public IShopCache {
 public:
  explicit ShopCache(std::shared_ptr<ILiveOpsLogger> logger)
      : logger_(std::move(logger)), file_(PersistentPath(ShopCacheFilePath)) {}
  std::shared_ptr<const Shop> LoadShop() override;
  void CacheShop(std::shared_ptr<const Shop> shop) override;

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::filesystem::path file_;
};

class CacheProxyShopLoader final : public IShopLoader, public Object {
 public:
  CacheProxyShopLoader(std::shared_ptr<IShopLoader> inner, std::shared_ptr<RequestToken> initToken,
                       std::shared_ptr<LiveOpsUser> user, std::shared_ptr<IShopCache> cache,
                       std::shared_ptr<ILiveOpsLogger> logger)
      : inner_(std::move(inner)),
        initToken_(std::move(initToken)),
        user_(std::move(user)),
        cache_(std::move(cache)),
        logger_(std::move(logger)) {}
  Task<> LoadShopAsync() override;

 private:
  std::shared_ptr<IShopLoader> inner_;
  std::shared_ptr<RequestToken> initToken_;
  std::shared_ptr<LiveOpsUser> user_;
  std::shared_ptr<IShopCache> cache_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

}  // namespace Corvane::LiveOps
