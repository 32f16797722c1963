/*
 * Prepares piggy-bank creatives for their pipeline, and separately remembers a position for each
 * creative with sequential offers. For a piggy bank, the model's identity and opt-in are written
 * into its creatives before the mediator gets them. For the offers, a campaigns answer first
 * clears expired positions, then has its layouts filled from the remaining or new ones, and
 * finally causes at most one write for these changes. IncrementPosition moves a position on
 * between answers and writes at once.
 */
#include "liveops/creatives/piggy_banks.h"

namespace Corvane::LiveOps {
namespace {

std::string EndText(const std::optional<DateTime>& time) { return time ? time->Format("yyyy-MM-dd HH:mm:ss") : "null"; }

}  // namespace

void LiveOpsPiggyBankModelCompiler::CompilePiggyBankModel(PiggyBankModel& model) {
  for (const auto& creative : {model.PiggyIconCreativeModel, model.PiggyCreativeModel}) {
    if (!creative) continue;
    creative->Id = model.Id;
    creative->ConfigRef = model.ConfigRef;
    if (!creative->Layout) continue;
    // The new value is built in full, with its copy of the container, before the assignment
    // replaces the value that container points into.
    for (ElementLayout& entry : *creative->Layout)
      if (const auto* container = entry.ValueAs<PiggyBankContainerLayoutValue>())
        entry.Value = OptInPiggyBankContainerLayoutValue{model.OptIn, *container};
  }
}

void PiggyBankCreativeModelsDistributor::SetCreativeModelReceivedMediator(
    IMediator<std::shared_ptr<CreativeModel>>* mediator) {
  mediator_ = mediator;
  // Made together with the mediator, so Distribute, which returns early without a mediator, can
  // use the compiler unchecked.
  compiler_ = std::make_shared<LiveOpsPiggyBankModelCompiler>();
}

void PiggyBankCreativeModelsDistributor::Distribute(std::shared_ptr<PiggyBankModel> model) {
  if (!mediator_) return EnqueueEmpty();
  // Compiled before the first Notify, as the pipeline may start on the icon at once.
  compiler_->CompilePiggyBankModel(*model);
  const void* self = static_cast<ICreativeReceiver*>(this);
  mediator_->Notify(self, model->PiggyIconCreativeModel);
  mediator_->Notify(self, model->PiggyCreativeModel);
}

void PiggyBankCreativeModelsDistributor::EnqueueEmpty() {
  // With no pipeline to deliver them, a null goes in for each expected creative, so the container
  // still receives its full count.
  for (int place = 0; place < PiggyBankCreativeContainer::PiggyCreativesAmount; ++place)
    container_->EnqueueCreative(nullptr);
}

void SequentialOffersCurrentPositionData::Members(JsonMembers& m) {
  // These names are the keys of the stored JSON; under a changed key, positions stored earlier
  // would not be found.
  m("currentPosition", CurrentPosition);
  m("validTo", ValidTo);
}

void SequentialOffersCurrentPositionsData::Members(JsonMembers& m) { m("currentPositionDatas", CurrentPositionDatas); }

SequentialOffersCurrentPositionsExpiration::SequentialOffersCurrentPositionsExpiration(
    std::shared_ptr<IDataCache<SequentialOffersCurrentPositionsData>> cache, std::shared_ptr<ILiveOpsLogger> logger,
    std::shared_ptr<ITime> time)
    : cache_(std::move(cache)), logger_(std::move(logger)), time_(std::move(time)) {
  // The store is read only here. From then on positions_ is the working copy, and it starts empty
  // when nothing was stored.
  if (auto stored = cache_->LoadData().CurrentPositionDatas) positions_ = std::move(*stored);
}

void SequentialOffersCurrentPositionsExpiration::RemoveExpiredPositions() {
  const DateTime now = time_->GetNowDataTime();
  std::vector<int> ids;
  // The ids are collected first because erasing while walking positions_ would disturb the walk.
  for (const auto& [id, position] : positions_) ids.push_back(id);
  for (const int id : ids) {
    const auto& validTo = positions_.Find(id)->ValidTo;
    // A position without an end never expires, and one that ends exactly now is kept: with now at
    // 1000 ticks, 999 is removed and 1000 stays.
    if (!validTo || validTo->ticks >= now.ticks) continue;
    positions_.erase(id);
    logger_->Log(fmt::format("[CRVLiveOps][SequentialOffers] Removed expired current position for creative id {}", id));
    changesPending_ = true;
  }
}

std::uint32_t SequentialOffersCurrentPositionsExpiration::GetOrCreatePosition(int creativeId,
                                                                              std::optional<DateTime> validTo) {
  const auto same = [](const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
    return a.has_value() == b.has_value() && (!a || a->ticks == b->ticks);
  };
  if (auto* entry = positions_.Find(creativeId)) {
    // A changed end does not reset progress: an entry at position 2 with a new end still returns
    // 2. Two absent ends count as equal, so a campaign creative seen again changes nothing.
    if (same(entry->ValidTo, validTo)) return entry->CurrentPosition;
    logger_->Log(fmt::format(
        "[CRVLiveOps][SequentialOffers] Update expiration time, server value changed for creative id {} - previous "
        "valid until {} - new valid until {}",
        creativeId, EndText(entry->ValidTo), EndText(validTo)));
    entry->ValidTo = validTo;
    changesPending_ = true;
    return entry->CurrentPosition;
  }
  logger_->Log(
      fmt::format("[CRVLiveOps][SequentialOffers] Add new current position for creative id {} - valid until {}",
                  creativeId, EndText(validTo)));
  positions_.insert_or_assign(creativeId, SequentialOffersCurrentPositionData{0, validTo});
  changesPending_ = true;
  return 0;
}

void SequentialOffersCurrentPositionsExpiration::IncrementPosition(int creativeId) {
  auto* entry = positions_.Find(creativeId);
  // Only ids already known through GetOrCreatePosition can advance.
  if (!entry) return;
  // Held at the largest position rather than wrapping back to the first offer.
  if (entry->CurrentPosition < std::numeric_limits<std::uint32_t>::max()) ++entry->CurrentPosition;
  const std::uint32_t position = entry->CurrentPosition;
  Write();
  logger_->Log(fmt::format("[CRVLiveOps][SequentialOffers] Increment current position for creative id {} - position {}",
                           creativeId, position));
}

void SequentialOffersCurrentPositionsExpiration::TryApplyChanges() {
  // Removals, new ends and new entries only set the flag, so an answer that changed nothing costs
  // no write.
  if (!changesPending_) return;
  changesPending_ = false;
  Write();
}

void SequentialOffersCurrentPositionsExpiration::Write() { cache_->CacheData({positions_}); }

void SequentialOfferCurrentPositionResponseDistributor::Distribute(const LiveOpsCampaignsResponse& response) {
  // Expired entries go first, so a creative that returns after its stored end starts again at 0.
  // Were this done last, it would pick up its old position with the new end.
  expiration_->RemoveExpiredPositions();
  // Campaign creatives get no end here, so their positions do not expire.
  for (const auto& model : response.CreativeModels) Apply(model.get(), model->Id, std::nullopt);
  if (response.LastingCreativeModels)
    for (const auto& lasting : *response.LastingCreativeModels) {
      // The same conversion as in CompileLastingCreativeModel, so the key equals the Id stamped
      // into the creatives later. All three creatives of an offer share one position.
      const int id = static_cast<int>(lasting->Id);
      for (const auto& model : {lasting->IconCreativeModel, lasting->CreativeModel, lasting->ShopCreativeModel})
        Apply(model.get(), id, lasting->ValidTo());
    }
  expiration_->TryApplyChanges();
}

void SequentialOfferCurrentPositionResponseDistributor::Apply(CreativeModel* model, int id,
                                                              std::optional<DateTime> validTo) {
  if (!model || !model->Layout) return;
  for (ElementLayout& entry : *model->Layout)
    if (auto* group = entry.ValueAs<SequentialOffersLayoutValue>()) {
      // The key is the creative's id, so several groups in one layout get the same position.
      group->CurrentOfferPosition = expiration_->GetOrCreatePosition(id, validTo);
      logger_->Log(
          fmt::format("[CRVLiveOps][SequentialOffers] Set sequential offers current position for Creative {} to {}.",
                      id, group->CurrentOfferPosition));
    }
}

}  // namespace Corvane::LiveOps
