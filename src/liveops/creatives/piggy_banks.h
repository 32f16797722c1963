// Piggy banks and sequential offers: the two kinds of creative whose state the client keeps between answers. A piggy
// bank's answer stamps its identity and opt-in state into its icon and pop-up and hands both to the piggy-bank
// pipeline, icon first. A sequential offer shows one offer of a list at a time; the client counts, per creative, how
// far the player has got, keeps that in a file, and writes it into every campaigns answer.
#pragma once

#include "liveops/creatives/creative_processing.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view SequentialOffersCurrentPositionsDataFilePath =
    "/LiveOps/SequentialOffersCurrentPositionsData.json";

class IPiggyBankModelCompiler {
 public:
  virtual ~IPiggyBankModelCompiler() = default;
  virtual void CompilePiggyBankModel(PiggyBankModel& model) = 0;
};

// The piggy bank's id and configuration reference on both creatives, and its opt-in state in each of their piggy-bank
// containers.
class LiveOpsPiggyBankModelCompiler final : public IPiggyBankModelCompiler {
 public:
  void CompilePiggyBankModel(PiggyBankModel& model) override;
};

class PiggyBankCreativeModelsDistributor final : public IPiggyBankSink, public ICreativeReceiver {
 public:
  explicit PiggyBankCreativeModelsDistributor(std::shared_ptr<PiggyBankCreativeContainer> container)
      : container_(std::move(container)) {}

  void SetCreativeModelReceivedMediator(IMediator<std::shared_ptr<CreativeModel>>* mediator) override;
  void Distribute(std::shared_ptr<PiggyBankModel> model) override;
  void EnqueueEmpty() override;

 private:
  IMediator<std::shared_ptr<CreativeModel>>* mediator_ = nullptr;
  std::shared_ptr<IPiggyBankModelCompiler> compiler_;
  std::shared_ptr<PiggyBankCreativeContainer> container_;
};

struct SequentialOffersCurrentPositionData {
  std::uint32_t CurrentPosition = 0;
  std::optional<DateTime> ValidTo;

  void Members(JsonMembers& m);
};

struct SequentialOffersCurrentPositionsData {
  std::optional<OrderedMap<int, SequentialOffersCurrentPositionData>> CurrentPositionDatas;

  void Members(JsonMembers& m);
};

class ISequentialOffersCurrentPositionsExpiration {
 public:
  virtual ~ISequentialOffersCurrentPositionsExpiration() = default;
  virtual void RemoveExpiredPositions() = 0;
  // The stored position, created at 0.
  virtual std::uint32_t GetOrCreatePosition(int creativeId, std::optional<DateTime> validTo) = 0;
  virtual void IncrementPosition(int creativeId) = 0;
  virtual void TryApplyChanges() = 0;
};

// A position lasts until its end time has passed at a later answer; one with no end time lasts for good.
class SequentialOffersCurrentPositionsExpiration final : public ISequentialOffersCurrentPositionsExpiration {
 public:
  SequentialOffersCurrentPositionsExpiration(std::shared_ptr<IDataCache<SequentialOffersCurrentPositionsData>> cache,
                                             std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<ITime> time);

  void RemoveExpiredPositions() override;
  std::uint32_t GetOrCreatePosition(int creativeId, std::optional<DateTime> validTo) override;
  void IncrementPosition(int creativeId) override;
  void TryApplyChanges() override;
  const OrderedMap<int, SequentialOffersCurrentPositionData>& Positions() const { return positions_; }

 private:
  void Write();

  std::shared_ptr<IDataCache<SequentialOffersCurrentPositionsData>> cache_;
  OrderedMap<int, SequentialOffersCurrentPositionData> positions_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<ITime> time_;
  bool changesPending_ = false;
};

// Writes the stored positions into the sequential offers of every campaigns answer.
class SequentialOfferCurrentPositionResponseDistributor final : public IResponseDistributor<LiveOpsCampaignsResponse> {
 public:
  SequentialOfferCurrentPositionResponseDistributor(
      std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> expiration, std::shared_ptr<ILiveOpsLogger> logger)
      : expiration_(std::move(expiration)), logger_(std::move(logger)) {}

  void Distribute(const LiveOpsCampaignsResponse& response) override;

 private:
  void Apply(CreativeModel* model, int id, std::optional<DateTime> validTo);

  std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> expiration_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

}  // namespace Corvane::LiveOps
