// The builders that fill a request from the user's current state, for every call, and the creators that handlers ask
// for a fresh request. Pending chests wait on a stack: the most recently added goes first, and a build takes them all.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/user.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view LiveOpsVersion = "4.0.0-rc.7";

template <class T>
class IRequestBuilder {
 public:
  virtual ~IRequestBuilder() = default;
  virtual void Build(T& request) = 0;
};

template <class T>
class ILiveOpsRequestCreator {
 public:
  virtual ~ILiveOpsRequestCreator() = default;
  virtual T Create() = 0;
};

// Every member of the envelope but the triggers.
class BaseRequestBuilder : public IRequestBuilder<LiveOpsRequest> {
 public:
  BaseRequestBuilder(std::shared_ptr<LiveOpsUser> user, std::string appId, std::string sdkVersion,
                     std::shared_ptr<IDeviceUniqueIdentifier> device, std::string utcOffset,
                     std::shared_ptr<IPlatformProvider> platform);
  void Build(LiveOpsRequest& request) override;

 private:
  std::shared_ptr<LiveOpsUser> user_;
  std::string appId_, sdkVersion_;
  std::shared_ptr<IDeviceUniqueIdentifier> device_;
  std::string utcOffset_;
  std::shared_ptr<IPlatformProvider> platform_;
};

class LiveOpsRequestBuilder final : public BaseRequestBuilder {
 public:
  using BaseRequestBuilder::BaseRequestBuilder;
};

class IChestsRequestsAggregator {
 public:
  virtual ~IChestsRequestsAggregator() = default;
  virtual void AddChestRequest(ChestRequestModel chest) = 0;
};

class OpenChestRequestBuilder final : public IRequestBuilder<OpenChestRequest>, public IChestsRequestsAggregator {
 public:
  void AddChestRequest(ChestRequestModel chest) override { chests_.push_back(std::move(chest)); }
  void Build(OpenChestRequest& request) override;
  // Oldest first.
  const std::vector<ChestRequestModel>& ChestRequestModels() const { return chests_; }

 private:
  std::vector<ChestRequestModel> chests_;
};

class LiveOpsRequestCreator final : public ILiveOpsRequestCreator<LiveOpsRequest> {
 public:
  explicit LiveOpsRequestCreator(std::shared_ptr<IRequestBuilder<LiveOpsRequest>> builder)
      : builder_(std::move(builder)) {}
  LiveOpsRequest Create() override;

 private:
  std::shared_ptr<IRequestBuilder<LiveOpsRequest>> builder_;
};

class OpenChestRequestCreator final : public ILiveOpsRequestCreator<OpenChestRequest> {
 public:
  OpenChestRequestCreator(std::shared_ptr<IRequestBuilder<LiveOpsRequest>> builder,
                          std::shared_ptr<IRequestBuilder<OpenChestRequest>> chests)
      : builder_(std::move(builder)), chests_(std::move(chests)) {}
  OpenChestRequest Create() override;

 private:
  std::shared_ptr<IRequestBuilder<LiveOpsRequest>> builder_;
  std::shared_ptr<IRequestBuilder<OpenChestRequest>> chests_;
};

}  // namespace Corvane::LiveOps
