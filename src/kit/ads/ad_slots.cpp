/*
 * Decides which units a slot has and requests them one after another until one holds an ad. Load
 * starts or continues a pass: index_ moves to the next unit, and a failed request comes back
 * through UnitFailed into Load. A pass that runs out of units ends in Retry, which calls Load
 * again after a delay. UnitLoaded ends the pass and clears the retry count. The units share the
 * loader's request slot id object, which also marks those already subscribed.
 */
#include "kit/ads/ad_slots.h"

#include "kit/ads/ad_manager.h"
#include "platform/device.h"

namespace Corvane::Ads {

void CustomAdSlotLayout::Reload() {
  const auto config = manager_.Config();
  const AdSlotLayoutData* data = config->FindSlot(type_, name_);
  if (!data) return;
  // Rebuild comes first because UpdateSettings pairs entries_ with data.AdUnits by index, so both
  // need the same length and order.
  if (ShouldReload(*data)) Rebuild(*data);
  UpdateSettings(*data);
}

// Compares in order, so [a, b] against [b, a] rebuilds, as does a different length. Limits and
// floors are left out, since UpdateSettings can change them on units that stay.
bool CustomAdSlotLayout::ShouldReload(const AdSlotLayoutData& data) const {
  return !std::ranges::equal(data.AdUnits, entries_, [](const AdUnitDataExtended& wanted, const Entry& entry) {
    const AdUnitData& present = entry.settings->AdUnitData.AdUnit;
    return wanted.AdUnit.Mediation == present.Mediation && wanted.AdUnit.AdUnitId() == present.AdUnitId();
  });
}

void CustomAdSlotLayout::Rebuild(const AdSlotLayoutData& data) {
  for (const auto& unit : std::exchange(adUnits_, {})) unit->Destroy();
  entries_.clear();
  for (const AdUnitDataExtended& listed : data.AdUnits) {
    const auto settings = std::make_shared<CustomAdUnitSettings>();
    // Filled before the unit is made, because the IAdUnit constructor reads its id from the
    // settings.
    settings->AdUnitData = listed;
    const auto unit = manager_.GetAdUnit(type_, listed.AdUnit.Mediation, listed.AdUnit.Tag, settings);
    // Recorded even without a unit, to keep the indexes in step with the configuration.
    entries_.push_back({settings, unit});
    if (!unit) continue;
    unit->CpmFloorProvider = std::make_unique<CustomAdSlotLayoutCpmFloorProvider>(unit->ToString());
    adUnits_.push_back(unit);
  }
}

void CustomAdSlotLayout::UpdateSettings(const AdSlotLayoutData& data) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const auto& [settings, unit] = entries_[i];
    settings->AdUnitData = data.AdUnits[i];
    if (!unit) continue;
    if (auto* floors = dynamic_cast<CustomAdSlotLayoutCpmFloorProvider*>(unit->CpmFloorProvider.get()))
      floors->Settings = data.AdUnits[i].CpmFloor;
  }
}

bool RequestThrottler::ShouldThrottle() const {
  // The shift turns bytes into whole MiB, rounded down: 314572800 gives 300, which passes a
  // Threshold of 300, while 301 is held back.
  const std::int64_t used = Platform::Device::ReadAppMemory() >> 20;
  AdsLog().Verbose("Throttling current memory check: {}", used);
  if (Threshold <= 0 || used <= Threshold) return false;
  AdsLog().Info("Throttling request due to current memory {} exceeding limit {}", used, Threshold);
  return true;
}

AdSlotLoader::AdSlotLoader(AdManager& manager, std::string name, AdType type, std::shared_ptr<IAdSlotLayout> layout)
    : Name(std::move(name)), AdSlotLayout(std::move(layout)), manager_(manager), type_(type) {
  ReloadAdUnits();
  requestSlotId_->Generate();
}

void AdSlotLoader::ReloadAdUnits() {
  AdSlotLayout->Reload();
  for (const auto& unit : AdSlotLayout->AdUnits()) {
    if (unit->RequestSlotId == requestSlotId_) continue;  // Kept from the last pass.
    unit->RequestSlotId = requestSlotId_;
    unit->AdSlotId = Name;
    unit->OnLoaded.Subscribe(*this, &AdSlotLoader::UnitLoaded);
    unit->OnFailedToLoad.Subscribe(*this, &AdSlotLoader::UnitFailed);
    unit->OnExpired.Subscribe(*this, &AdSlotLoader::Load);
    unit->OnHidden.Subscribe(*this, &AdSlotLoader::Load);
  }
}

void AdSlotLoader::Load() {
  const AdUnitList& units = AdSlotLayout->AdUnits();
  if (std::ranges::any_of(units, [](const auto& unit) { return unit->IsLoading || unit->IsLoaded; })) return;
  // Only a new pass reloads the units; in the middle of one, a changed list could make index_
  // point at the wrong unit.
  if (index_ == kNoPass) ReloadAdUnits();
  if (!MayRequest()) return;

  // With three units within their limits the index goes from -1 to 0, 1 and 2, one step per
  // failure; the third failure makes it 3, which leaves the loop.
  while (++index_ < std::ssize(units)) {
    IAdUnit& unit = *units[index_];
    if (!unit.IsConfigured()) AdsLog().Info(R"(Ad slot "{}" adunit {} not configured)", Name, unit.ToString());
    const bool withinLimit = IsWithinLimit(unit);
    AdsLog().Info(R"(Ad slot "{}" adunit {} request limit ({} < {}) -> {})", Name, unit.ToString(), FailCount(unit),
                  unit.Settings->RequestCountLimit(), ToText(withinLimit));
    // A request that fails at once comes back into Load, so nothing may follow it.
    if (withinLimit) return unit.Request(RetryCount);
  }
  index_ = kNoPass;
  Retry();
}

bool AdSlotLoader::MayRequest() {
  const AdUnitList& units = AdSlotLayout->AdUnits();
  if (std::ranges::none_of(units, &IAdUnit::IsConfigured)) {
    AdsLog().Info(R"(Ad slot "{}" has no adunits configured)", Name);
    return false;
  }
  if (std::ranges::none_of(units, [this](const auto& unit) { return IsWithinLimit(*unit); })) {
    AdsLog().Info(R"(Ad slot "{}" load skipped due to all adunits hit request limit)", Name);
    index_ = kNoPass;
    return false;
  }
  if (RequestThrottler && RequestThrottler->ShouldThrottle()) {
    AdsLog().Info(R"(Ad slot "{}" skipped due to memory pressure)", Name);
    SendAdEvent(*manager_.Proxy, "Ad_Request_Throttled",
                {{"ad_slot_id", Name}, {"request_slot_id", requestSlotId_->id}});
    return false;
  }
  return true;
}

int AdSlotLoader::FailCount(const IAdUnit& unit) const { return failCounts_.ValueOr(unit.AdUnitId, 0); }

// A limit of 2 lets a unit through at 0 or 1 failures; a limit of 0 blocks it from the start.
bool AdSlotLoader::IsWithinLimit(const IAdUnit& unit) const {
  const int limit = unit.Settings->RequestCountLimit();
  return limit == -1 || FailCount(unit) < limit;
}

Routine AdSlotLoader::Retry() {
  // One wait at a time: a pass that ends during it adds no second one. The flag falls before Load,
  // so that the next failed pass can wait again.
  if (std::exchange(retryRequestPending_, true)) co_return;
  const float delay = manager_.rules.GetRetryRequestTimeout(++RetryCount, Name);
  AdsLog().Info(R"(Ad slot ("{}",{}) retry request in {} seconds)", Name, FormatNames::Of(type_).brief, delay);
  co_await RealSeconds(delay);
  retryRequestPending_ = false;
  Load();
}

void AdSlotLoader::UnitLoaded(IAdUnit& unit, const AdInfo& info) {
  requestSlotId_->Generate();
  index_ = kNoPass;
  RetryCount = 0;
  failCounts_.erase(unit.AdUnitId);
  unit.CpmFloorProvider->OnLoaded();
  OnLoaded.Raise(info);
}

void AdSlotLoader::UnitFailed(IAdUnit& unit, const ErrorInfo&) {
  unit.CpmFloorProvider->OnFailedToLoad();
  // Counted before Load, which compares the count with the limit.
  ++failCounts_[unit.AdUnitId];
  Load();
}

void AdSlotLoader::ResetRequestLimit() {
  AdsLog().Info(R"(Reseting request limits for ad slot "{}")", Name);
  failCounts_.clear();
}

void AdSlotLoader::FollowParent(AdSlotLoader& parent) {
  parent.OnLoaded.Subscribe(*this, [this](const AdInfo& info) {
    // The revenue of one impression becomes a price per thousand: 0.012 gives a floor of 12.
    for (const auto& unit : AdSlotLayout->AdUnits())
      unit->CpmFloorProvider->BaseCpmFloor = static_cast<float>(info.Revenue) * 1000;
    // Without this, units at their limit would keep Load from requesting anything.
    ResetRequestLimit();
    Load();
  });
}

}  // namespace Corvane::Ads
