/*
 * Decides whether an interstitial may be shown at a placement, and keeps the history on which that
 * depends. Init must run first: it loads the config, follows its updates and registers the
 * standard restrictions. A check then asks every registered restriction and reports each answer in
 * one event. The reports of shown ads feed later checks: they move the times, the count, the last
 * network and the baselines of custom counters that the frequency rules read. The retry delay for
 * ad requests comes from the same config.
 */
#include "kit/ads/restriction_rules.h"

#include "engine/io/preferences.h"
#include "kit/ads/cpm_floors.h"
#include "kit/ads/proxy.h"
#include "kit/ads/reporting.h"
#include "kit/core/storage.h"

namespace Corvane::Ads {
namespace {

constexpr std::string_view kTimeBased = "time_based", kCustom = "custom";

// Asks every item, even when the outcome is settled, so that each has its line in the log.
bool Combine(const std::string& op, const auto& items, auto passes) {
  // An unknown operator fails the whole set, whatever its items say.
  if (op != "and" && op != "or") return false;
  const auto passed = std::ranges::count_if(items, passes);
  // With no items, "and" passes, since 0 equals 0, and "or" fails.
  return op == "and" ? passed == std::ssize(items) : passed > 0;
}

// An explicit list wins over the two flags, even when it is empty. With no starters at all,
// nothing can start the timer and the time rule passes.
std::vector<std::string> TimerStarters(const Rule& rule) {
  if (rule.MinTimePlacements) return *rule.MinTimePlacements;
  std::vector<std::string> starters;
  if (rule.ResetTimerAfterInterstitial) starters.push_back("any_int");
  if (rule.ResetTimerAfterRewardedVideo) starters.push_back("any_rv");
  return starters;
}

}  // namespace

bool AdsConfigManager::RulesBypassEnabled() { return Preferences::GetInt(RulesBypassEnabledPrefsKey) == 1; }
int AdsConfigManager::NewcomersIntertstitialCount() { return Preferences::GetInt(NewcomersIntertstitialCountPrefsKey); }

// The random generator must exist before the probability check draws from it. The first
// UpdateConfig makes Config non-null, which the checks rely on.
void AdsConfigManager::Init() {
  random_.emplace();
  proxy_.RemoteConfig().Updated().Subscribe(*this, &AdsConfigManager::UpdateConfig);
  UpdateConfig();

  const auto add = [this](const char* key, bool (AdsConfigManager::*check)(const PlacementConfig&)) {
    InterstitialRestrictions[key] = [this, check](const std::string& id) {
      // The copy keeps the config alive, and with it the placement pointer, if an update replaces
      // Config during the check.
      const auto config = Config;
      const PlacementConfig* placement = config->FindPlacement(id);
      return placement && (this->*check)(*placement);
    };
  };
  // These keys are also the names under which the results go into the "Ad_Check" payload.
  add("newcomers_result", &AdsConfigManager::CheckNewcomers);
  add("frequency_result", &AdsConfigManager::CheckFrequency);
  add("probability_result", &AdsConfigManager::CheckProbability);
  add("interstitial_cpm_result", &AdsConfigManager::CheckImpressionCpm);
  add("newcomers_cpm_result", &AdsConfigManager::CheckNewcomersCpm);
}

// A missing or unreadable config becomes a default one, so Config is not null afterwards. A new
// object replaces the old, which whoever still holds it can go on reading.
void AdsConfigManager::UpdateConfig() {
  Config = std::make_shared<const AdsConfig>(proxy_.RemoteConfig().AdsConfig().value_or(AdsConfig()));
}

// The first registration of a key wins. The value read here is the baseline: a counter that stands
// at 7 now, under a minimum of 3, first passes at 11.
void AdsConfigManager::RegisterCustomCounter(const std::string& key, std::function<int()> accessFunc) {
  if (customCounters_.contains(key)) return;
  const int value = accessFunc();
  customCounters_[key] = {std::move(accessFunc), value};
}

// The early returns come before the newcomers count is raised, so bypassed and unknown placements
// do not use up a newcomer's blocked checks.
bool AdsConfigManager::CheckIfInterstitialAvailableForPlacement(const std::string& placement, const AdInfo* adInfo) {
  const auto& log = AdsLog();
  log.Info(R"(Checking restriction rules for placement "{}")", placement);
  if (RulesBypassEnabled()) {
    log.Info("Restriction rules disabled -> True");
    SendAdEvent(proxy_, "Ad_Check", {{"debug_always_pass", true}});
    return true;
  }
  if (placement == Placements::AlwaysShow) {
    log.Info("Debug always show placement -> True");
    return true;
  }
  // No placement list at all allows everything, while a list that lacks this placement refuses it
  // just below.
  if (!Config || !Config->Placements) {
    log.Info("Config.Placements is null -> True");
    return true;
  }
  if (!Config->FindPlacement(placement)) {
    log.Warning(R"(No configuration for placement "{}" -> False)", placement);
    return false;
  }

  // Revenue is for one impression, so 0.012 becomes a CPM of 12. Without ad info the value is
  // cleared, and both CPM checks pass instead of using the last ad's price.
  checkedCpm_ = adInfo ? std::optional(adInfo->Revenue * 1000) : std::nullopt;
  // This counts checks, refused ones included, and must precede the restrictions: the newcomers
  // rule expects the current check to be in the number.
  PreferencesEx::Increment(NewcomersIntertstitialCountPrefsKey);

  JsonObject payload;
  bool allowed = true;
  // A copy, since a restriction may unregister itself.
  for (const auto restrictions = InterstitialRestrictions; const auto& [key, passes] : restrictions) {
    // No early exit on a refusal, so the payload holds the result of every restriction.
    const bool passed = passes(placement);
    payload[key] = passed;
    allowed &= passed;
  }
  Merge(payload, {{"placement_id", placement}, {"date_time", DateTime::UtcNow().ToString()}, {"show_ad", allowed}});
  SendAdEvent(proxy_, "Ad_Check", std::move(payload));
  log.Info(R"(Final rules result for placement "{}" -> {})", placement, ToText(allowed));
  return allowed;
}

// Both limits must be exceeded, not just reached. With BlockFirstImpressions at 2, checks 1 and 2
// are refused and the third goes on to the time limit. A rule for the first session only is passed
// in later sessions.
bool AdsConfigManager::CheckNewcomers(const PlacementConfig& placement) {
  const auto& rule = placement.Restrictions.NewcomersRestrictions;
  if (!rule || (rule->FirstSessionOnly && !proxy_.FirstStartup())) return true;

  const int checks = NewcomersIntertstitialCount();
  const bool checkedEnough = checks > rule->BlockFirstImpressions;
  AdsLog().Info("Newcomers count rule: {} > {} -> {}", checks, rule->BlockFirstImpressions, ToText(checkedEnough));
  if (!checkedEnough) return false;

  const float seconds = proxy_.LifetimeSessionLength(rule->TimeCountsInBackground);
  const bool playedEnough = seconds > rule->BlockFirstSeconds;
  AdsLog().Info("Newcomers time rule: {} > {} -> {}", seconds, rule->BlockFirstSeconds, ToText(playedEnough));
  return playedEnough;
}

bool AdsConfigManager::CheckFrequency(const PlacementConfig& placement) {
  const auto& frequency = placement.Restrictions.FrequencyRestrictions;
  return !frequency || Combine(frequency->Operator, frequency->Groups, [this](const Group& group) {
    const bool passed = Combine(group.Operator, group.Rules, [this](const Rule& rule) {
      // A rule of an unknown type passes, which is enough to pass a whole "or" group.
      return rule.Type == kTimeBased ? CheckTimeRule(rule) : rule.Type != kCustom || CheckCounterRule(rule);
    });
    AdsLog().Info(R"(Group "{}" -> {})", group.Operator, ToText(passed));
    return passed;
  });
}

// Measures from the latest matching ad: with ads shown 40 and 25 seconds ago and a cooldown of 30,
// the 25 decides and the rule fails. With no matching ad the time stays infinite and the rule
// passes.
bool AdsConfigManager::CheckTimeRule(const Rule& rule) const {
  const std::vector<std::string> starters = TimerStarters(rule);
  double elapsed = std::numeric_limits<double>::infinity();
  const auto consider = [&](const auto& shownTimes, std::string_view anyOfKind) {
    for (const auto& [placement, shown] : shownTimes)
      for (const std::string& starter : starters)
        if (starter == placement || starter == anyOfKind || starter == "any")
          elapsed = std::min(elapsed, SecondsPassed(shown, rule.TimerCountsInBackground));
  };
  // A starter that is a placement id matches in both histories, as "any" does; the two kind names
  // match only in their own.
  consider(interstitialShownTimes_, "any_int");
  consider(rewardedShownTimes_, "any_rv");

  const float cooldown = Cooldown(rule);
  const bool passed = elapsed > cooldown;
  AdsLog().Info("Checking time based rule [{}]: {} > {} ({}) -> {}", Join(starters, ","), ToText(elapsed), cooldown,
                NetworkThatShowedLastImpression.value_or("none"), ToText(passed));
  return passed;
}

// A table per network replaces the whole calculation: its value, or the plain base when the
// network is unknown or unlisted, is used without growth or limits.
float AdsConfigManager::Cooldown(const Rule& rule) const {
  float cooldown = rule.MinTimeBetweenInterstitials;
  if (const auto& perNetwork = rule.MinTimeBetweenInterstitialsPerNetwork)
    return NetworkThatShowedLastImpression ? perNetwork->ValueOr(*NetworkThatShowedLastImpression, cooldown) : cooldown;

  // The cooldown changes once for each interstitial counted. From 30 with multiplier 1.5 and
  // adjustment 5, two ads give 50, then 80.
  for (int i = 0; i < interstitialShownCount_; ++i)
    cooldown = cooldown * rule.MinTimeMultiplier + rule.MinTimeAdjustment;
  // A limit of zero or less is no limit. The minimum is applied last, so it wins if the two cross.
  if (rule.MinTimeMaxValue > 0) cooldown = std::min(cooldown, rule.MinTimeMaxValue);
  if (rule.MinTimeMinValue > 0) cooldown = std::max(cooldown, rule.MinTimeMinValue);
  return cooldown;
}

// A rule whose counter is not registered passes.
bool AdsConfigManager::CheckCounterRule(const Rule& rule) const {
  const auto found = customCounters_.find(rule.Key);
  if (found == customCounters_.end()) return true;
  // Works on a copy, so the map may change while the access function runs. The wide type keeps the
  // subtraction from overflowing.
  const CustomCounter counter = found->second;
  const std::int64_t value = counter.valueAccessFunc();
  const bool passed = value - counter.cachedValue > rule.MinCountBetweenInterstitials;
  AdsLog().Info(R"(Checking custom counter rule "{}": {} - {} > {} -> {})", rule.Key, value, counter.cachedValue,
                rule.MinCountBetweenInterstitials, ToText(passed));
  return passed;
}

bool AdsConfigManager::CheckProbability(const PlacementConfig& placement) {
  const double draw = random_->NextDouble();
  const bool passed = draw <= placement.InterstitialProbability;
  AdsLog().Info("Checking probability: random = {}, probability = {} -> {}", draw, placement.InterstitialProbability,
                ToText(passed));
  return passed;
}

// Passes when the price is unknown or the placement has no rule. A price equal to the minimum is
// enough.
bool AdsConfigManager::CheckImpressionCpm(const PlacementConfig& placement) {
  const auto& rule = placement.Restrictions.ImpressionRestrictions;
  if (!checkedCpm_ || !rule) return true;
  const bool passed = rule->MinCpmValue <= *checkedCpm_;
  AdsLog().Info("Checking interstitial revenue: min cpm = {}, actual cpm = {} -> {}", rule->MinCpmValue, *checkedCpm_,
                ToText(passed));
  return passed;
}

// The rule belongs to the whole config, so the placement does not matter. One is taken off because
// the current check is already counted, so the first check asks for the floor at 0.
bool AdsConfigManager::CheckNewcomersCpm(const PlacementConfig&) {
  const auto& rule = Config->NewcomersCpmRestriction;
  if (!checkedCpm_ || !rule) return true;
  const float floor = CpmHelper::CalculateNewcomersRestrictionCpm(*rule, NewcomersIntertstitialCount() - 1);
  const bool passed = *checkedCpm_ >= floor;
  AdsLog().Info("Checking newcomers cpm restriction: min cpm = {}, actual cpm = {} -> {} ", floor, *checkedCpm_,
                ToText(passed));
  return passed;
}

// Raises the count that drives the cooldown and restarts every custom counter from its present
// value. The time and the network are recorded separately, by InterstitialShown.
void AdsConfigManager::InterstitialWillBeShown(const std::string& placement) {
  if (!Config->FindPlacement(placement)) return;
  ++interstitialShownCount_;
  for (auto& [key, counter] : customCounters_) counter.UpdateCachedValue();
}

void AdsConfigManager::InterstitialShown(const std::string& placement, const std::string& networkName) {
  if (!Config->FindPlacement(placement)) return;
  interstitialShownTimes_[placement] = Now();
  NetworkThatShowedLastImpression = networkName;
}

// Unlike an interstitial, a rewarded video is recorded even for a placement that the list lacks.
void AdsConfigManager::RewardedVideoShown(const std::string& placement, const std::string& networkName) {
  const auto config = Config;
  if (!config->Placements) return;
  rewardedShownTimes_[placement] = Now();
  NetworkThatShowedLastImpression = networkName;

  // Counters are shared between placements, so the rules of all of them are searched, not just
  // those of the placement shown. A rule may name a counter nobody registered, hence the test
  // before the lookup.
  for (const auto& [id, listed] : *config->Placements) {
    if (!listed.Restrictions.FrequencyRestrictions) continue;
    for (const Group& group : listed.Restrictions.FrequencyRestrictions->Groups)
      for (const Rule& rule : group.Rules)
        if (rule.Type == kCustom && rule.ResetTimerAfterRewardedVideo && customCounters_.contains(rule.Key))
          customCounters_.at(rule.Key).UpdateCachedValue();
  }
}

// Grows linearly up to a cap: with period 10, increment 5 and maximum 30, retry 1 waits 10, retry
// 3 waits 20 and retry 6 waits 30. The slot's own settings come before the general ones, and an
// interstitial slot is looked up first.
float AdsConfigManager::GetRetryRequestTimeout(int retryCount, const std::string& adSlot) const {
  const auto timeout = [retryCount](const RefreshSettings& refresh) {
    return std::min(refresh.Period + refresh.PeriodIncrementValue * (retryCount - 1), refresh.PeriodMaxValue);
  };
  for (AdType type : {AdType::Interstitial, AdType::RewardedVideo})
    if (const AdSlotLayoutData* slot = Config->FindSlot(type, adSlot); slot && slot->PeriodRefreshSettings)
      return timeout(*slot->PeriodRefreshSettings);
  return timeout(Config->Refresh);
}

// The date and the pause total are taken together, so that SecondsPassed can subtract like from
// like.
AdsConfigManager::DateTimeWithPause AdsConfigManager::Now() const {
  return {DateTime::UtcNow(), proxy_.TotalPauseTime()};
}

// If 100 seconds have passed and the pause total rose from 10 to 40, the result is 100 with pauses
// included and 70 without.
double AdsConfigManager::SecondsPassed(DateTimeWithPause since, bool includePauseTime) const {
  const DateTimeWithPause now = Now();
  return (now.Date - since.Date).TotalSeconds() - (includePauseTime ? 0 : now.Pause - since.Pause);
}

}  // namespace Corvane::Ads
