/*
 * Runs a loop from finished games to the settings of later ones. CacheGameEndAsync hands an event
 * to OnGameEnd, which caches it, sends the cache and lets Apply store a list of settings for each
 * level in the answer. The output provider reads the entry at the level's current index, and
 * UseMlConfigJourneyLevel moves that index on. The handler changes state by copying what the
 * storage holds, editing the copy and saving it whole. The remote switch is tested in the provider
 * and the cache helper, not in the handler.
 */
#include "gameplay/scoring/machine_learning.h"

#include "engine/di/lifetime_scope.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

void Log(std::string_view text) { ZentrioLogger::Log(text, LogContext::MachineLearning); }

// Nothing is kept here: each caller asks the remote config again and must handle absent settings,
// which count as switched off.
std::optional<MachineLearningSettings> Settings(Corvane::RemoteConfig& remoteConfig) {
  return remoteConfig.Get<MachineLearningSettings>("ml_journey_difficulty_generation");
}

}  // namespace

void MachineLearningSettings::Members(JsonMembers& m) {
  m("enabled", Enabled);
  m("number_of_events", NumberOfEvents);
}

void MachineLearningJourneyLevelConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, ModifierForHarderTerminator, ModifierForEasierPerfectFit, MaxTerminatorMultiplier,
              MaxPerfectFitMultiplier, ExpectedAttempts);
}

// The same four modifiers as in the level config, under the keys the server's answer uses;
// ToLevelConfig copies them into the form that is stored.
void MachineLearningJourneyDdaConfig::Members(JsonMembers& m) {
  m("modifier_for_harder_terminator", modifierForHarderTerminator);
  m("modifier_for_easier_perfect_fit", modifierForEasierPerfectFit);
  m("max_terminator_multiplier", maxTerminatorMultiplier);
  m("max_perfect_fit_multiplier", maxPerfectFitMultiplier);
}

MachineLearningJourneyLevelConfig MachineLearningLevelConfig::ToLevelConfig() const {
  // ExpectedAttempts is set in every result, because its source is a plain float that starts at 0.
  // The four modifiers stay absent when the answer has no DDA config or leaves them out.
  MachineLearningJourneyLevelConfig config{.ExpectedAttempts = expectedAttempts};
  if (invHandDdaConfig) {
    config.ModifierForHarderTerminator = invHandDdaConfig->modifierForHarderTerminator;
    config.ModifierForEasierPerfectFit = invHandDdaConfig->modifierForEasierPerfectFit;
    config.MaxTerminatorMultiplier = invHandDdaConfig->maxTerminatorMultiplier;
    config.MaxPerfectFitMultiplier = invHandDdaConfig->maxPerfectFitMultiplier;
  }
  return config;
}

void MachineLearningLevelConfig::Members(JsonMembers& m) {
  m("inv_hand_dda_config", invHandDdaConfig);
  m("expected_attempts", expectedAttempts);
}

void MachineLearningResponse::Attributes::Members(JsonMembers& m) { m("ml_inference_id", mlInferenceId); }

void MachineLearningResponse::Members(JsonMembers& m) {
  m("levels", levels);
  m("attributes", attributes);
}

// These keys are the format of the saved file, so a renamed key no longer finds what an earlier
// save wrote.
void MachineLearningDataState::Members(JsonMembers& m) {
  m("events", GameEndEvents);
  m("configs_by_level", ConfigsByLevel);
  m("current_indexes", CurrentIndexByLevel);
  m("ml_inference_id", MlInferenceId);
}

void MachineLearningDataStorage::Save(MachineLearningDataState state) {
  // The text is made before the move, which leaves `state` without its content. Replacing state_
  // also changes what references from an earlier Load show and ends iterators into its maps, so
  // callers must not keep them across a save.
  file_.SaveData(ToJsonText(state));
  state_ = std::move(state);
}

const MachineLearningDataState& MachineLearningDataStorage::Load() {
  if (state_) return *state_;
  const std::string text = file_.LoadData();
  try {
    state_ = IsBlank(text) ? MachineLearningDataState() : ParseJson<MachineLearningDataState>(text);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[Load] -> {}. Might be a corrupt file", error.what()),
                            LogContext::MachineLearning);
    file_.SetAside();
    // state_ needs a value here, as the return below dereferences it. The new state reaches the
    // file only with the next Save.
    state_.emplace();
  }
  return *state_;
}

MachineLearningDataHandler::MachineLearningDataHandler(Container& container)
    : storage_(container.Resolve<IMachineLearningDataStorage>()),
      gameServer_(container.Resolve<Corvane::GameServer>()) {}

Task<> MachineLearningDataHandler::OnGameEnd(Json event, int maxCachedEvents) {
  // A copy, so that the stored state stays as it is until Save.
  MachineLearningDataState state = storage_->Load();
  std::vector<Json>& events = state.GameEndEvents;
  // The newest goes in front, so that the resize below drops the oldest: with a limit of 5 and 5
  // events cached, the insert makes 6 and the last one goes.
  events.insert(events.begin(), std::move(event));
  // A negative size keeps nothing, rather than reaching before the cache's start.
  events.resize(std::min<std::size_t>(events.size(), std::max(maxCachedEvents, 0)));
  // Saved before the call, so that a failed one loses no event and the next game's end sends them
  // again. `state` is copied rather than moved, because `events` refers into it and is still to be
  // sent.
  storage_->Save(state);

  const std::optional<MachineLearningResponse> response = co_await Send(std::move(events));
  // An answer without levels leaves the settings and the inference id untouched.
  if (response && response->levels) Apply(*response);
}

// A successful call returns its data even when it holds no levels, which is only logged; a failed
// one is logged and gives nothing, so the caller never sees the error itself.
Task<std::optional<MachineLearningResponse>> MachineLearningDataHandler::Send(std::vector<Json> events) {
  const auto result = co_await gameServer_->Call<MachineLearningResponse>(std::string(kPath),
                                                                          JsonObject{{"events", std::move(events)}});
  if (result.IsSuccessful()) {
    const auto& levels = result.Data->levels;
    if (!levels || levels->empty()) {
      Log("No levels returned in ML response.");
    } else {
      Log("Successful machine learning response");
      Log("Full ML response:\n" + ToJson(*result.Data).Dump(true));
    }
    co_return result.Data;
  }
  if (const auto& error = result.ErrorData; error && !error->Message.empty()) {
    // This code gets a line of its own in addition to the general one below.
    if (error->ErrorCode == 6003) Log("ML returned no usable levels (6003).");
    Log(fmt::format("Error - {}. Code: {}", error->Message, error->ErrorCode));
  } else {
    Log("Response from GS failed with missing error data.");
  }
  co_return std::nullopt;
}

void MachineLearningDataHandler::Apply(const MachineLearningResponse& response) {
  // Loaded afresh rather than carried over from OnGameEnd, since the state may have been saved
  // again while the call was awaited, for instance by a won level that moved its index on.
  MachineLearningDataState state = storage_->Load();
  for (const auto& [key, entries] : *response.levels) {
    const std::optional<int> level = ParseInt(key);
    // A key that is no number is skipped, and the other levels still apply.
    if (!level) continue;
    std::vector<MachineLearningJourneyLevelConfig>& configs = state.ConfigsByLevel[*level];
    // The new list replaces the old one instead of extending it. Levels the answer does not name
    // keep their list and index.
    configs.clear();
    for (const MachineLearningLevelConfig& entry : entries) configs.push_back(entry.ToLevelConfig());
    // The old index belonged to the replaced list, so the level starts again at the first entry.
    state.CurrentIndexByLevel[*level] = 0;
    // One id serves all levels. An answer without attributes clears it, so that an older id is not
    // reported for newer settings.
    state.MlInferenceId = response.attributes ? response.attributes->mlInferenceId : std::nullopt;
  }
  storage_->Save(std::move(state));
}

void MachineLearningDataHandler::AdvanceToNextJourneyLevelConfig(int journeyLevel) {
  const MachineLearningDataState& stored = storage_->Load();
  const auto configs = stored.ConfigsByLevel.find(journeyLevel);
  if (configs == stored.ConfigsByLevel.end()) return;
  const auto index = stored.CurrentIndexByLevel.find(journeyLevel);
  const int next = (index == stored.CurrentIndexByLevel.end() ? 0 : index->second) + 1;
  // With three entries the index goes from 0 to 1 to 2 and then stays, as 3 is past the end.
  // Nothing is saved in that case.
  if (next >= std::ssize(configs->second)) return;
  // The whole state is copied only now, when it is sure to change.
  MachineLearningDataState state = stored;
  state.CurrentIndexByLevel[journeyLevel] = next;
  storage_->Save(std::move(state));
}

std::optional<MachineLearningJourneyLevelConfig> MachineLearningDataHandler::GetCurrentConfig(int journeyLevel) {
  const MachineLearningDataState& state = storage_->Load();
  const auto configs = state.ConfigsByLevel.find(journeyLevel);
  if (configs == state.ConfigsByLevel.end()) return std::nullopt;
  const auto found = state.CurrentIndexByLevel.find(journeyLevel);
  const int index = found == state.CurrentIndexByLevel.end() ? 0 : found->second;
  // Covers an empty list, for which even index 0 is too high, and an index from the file that does
  // not fit its list.
  if (index < 0 || index >= std::ssize(configs->second)) return std::nullopt;
  return configs->second[index];
}

MachineLearningOutputProvider::MachineLearningOutputProvider(Container& container)
    : handler_(container.Resolve<IMachineLearningDataHandler>()),
      remoteConfig_(container.Resolve<Corvane::IRemoteConfig>()) {}

std::shared_ptr<IMachineLearningOutputProvider> MachineLearningOutputProvider::GetMachineLearningOutputProvider() {
  return LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<IMachineLearningOutputProvider>() : nullptr;
}

bool MachineLearningOutputProvider::ShouldUseMachineLearning(Corvane::RemoteConfig& remoteConfig) {
  const auto settings = Settings(remoteConfig);
  return settings && settings->Enabled;
}

// The one path behind the five getters, with the member pointer choosing the field. The caller's
// value comes back when the switch is off, when the level has no current entry, or when the entry
// lacks the field. A stored integer is turned into a float, so 3 becomes 3.0.
template <class T>
float MachineLearningOutputProvider::ValueOr(std::string_view caller, int journeyLevel, float current,
                                             std::optional<T> MachineLearningJourneyLevelConfig::* field) {
  // Tested before the lookup, because stored settings outlast the switch being turned off and must
  // not be used then.
  if (!ShouldUseMachineLearning(*remoteConfig_)) {
    Log(fmt::format("{} Machine Learning didn't apply value - using original value {}", caller, ToText(current)));
    return current;
  }
  const auto config = handler_->GetCurrentConfig(journeyLevel);
  if (!config || !((*config).*field)) {
    Log(fmt::format("{} Machine learning value was not provided - using original value {}", caller, ToText(current)));
    return current;
  }
  const float value = static_cast<float>(*((*config).*field));
  Log(fmt::format("{} applied value {}", caller, ToText(value)));
  return value;
}

float MachineLearningOutputProvider::GetModifierForHarderTerminator(int journeyLevel, float current) {
  return ValueOr("GetModifierForHarderTerminator", journeyLevel, current,
                 &MachineLearningJourneyLevelConfig::ModifierForHarderTerminator);
}

float MachineLearningOutputProvider::GetModifierForEasierPerfectFit(int journeyLevel, float current) {
  return ValueOr("GetModifierForEasierPerfectFit", journeyLevel, current,
                 &MachineLearningJourneyLevelConfig::ModifierForEasierPerfectFit);
}

float MachineLearningOutputProvider::GetMaxTerminatorMultiplier(int journeyLevel, float current) {
  return ValueOr("GetMaxTerminatorMultiplier", journeyLevel, current,
                 &MachineLearningJourneyLevelConfig::MaxTerminatorMultiplier);
}

float MachineLearningOutputProvider::GetMaxPerfectFitMultiplier(int journeyLevel, float current) {
  return ValueOr("GetMaxPerfectFitMultiplier", journeyLevel, current,
                 &MachineLearningJourneyLevelConfig::MaxPerfectFitMultiplier);
}

float MachineLearningOutputProvider::GetExpectedAttempts(int journeyLevel, float current) {
  return ValueOr("GetExpectedAttempts", journeyLevel, current, &MachineLearningJourneyLevelConfig::ExpectedAttempts);
}

std::optional<std::string> MachineLearningOutputProvider::GetMachineLearningInferenceId() {
  if (!ShouldUseMachineLearning(*remoteConfig_)) return std::nullopt;
  // The id belongs to the last answer applied, not to a certain level.
  return handler_->LoadDataState().MlInferenceId;
}

// Hands out the entry as stored, with fields the server left out still absent, whereas the getters
// fill these with the caller's value.
std::optional<MachineLearningJourneyLevelConfig> MachineLearningOutputProvider::GetCurrentConfigForJourney(
    int journeyLevel) {
  if (!ShouldUseMachineLearning(*remoteConfig_)) return std::nullopt;
  return handler_->GetCurrentConfig(journeyLevel);
}

void MachineLearningOutputProvider::UseMlConfigJourneyLevel(int journeyLevel) {
  if (!ShouldUseMachineLearning(*remoteConfig_)) return;
  Log("Used ML Config");
  // Each call moves on by one entry, so a second call for the same win would skip a setting.
  handler_->AdvanceToNextJourneyLevelConfig(journeyLevel);
}

MachineLearningGameEndCacheHelper::MachineLearningGameEndCacheHelper(Container& container)
    : handler_(container.Resolve<IMachineLearningDataHandler>()),
      remoteConfig_(container.Resolve<Corvane::IRemoteConfig>()) {}

std::shared_ptr<IMachineLearningGameEndCacheHelper>
MachineLearningGameEndCacheHelper::GetMachineLearningGameEndCacheHelper() {
  if (!IsInGameQry::Execute() || !LifetimeScope::HasRoot()) return nullptr;
  // Taken from the current scope, while the output provider is taken from the root.
  return LifetimeScope::Current().TryResolve<IMachineLearningGameEndCacheHelper>();
}

Task<> MachineLearningGameEndCacheHelper::CacheGameEndAsync(Corvane::Tracking::Event event) {
  // Read once, so that the switch and the cache size come from the same settings. While the switch
  // is off, the event is neither cached nor sent.
  const auto settings = Settings(*remoteConfig_);
  if (!settings || !settings->Enabled) co_return;
  co_await handler_->OnGameEnd(event.AsJson(), settings->NumberOfEvents);
}

// The classes find each other through these interfaces in their constructors. The game server and
// the remote config are not registered here and must be in the container by the time they are
// resolved.
void MachineLearningInstaller::Install(Container& builder) {
  builder.Register<MachineLearningDataStorage>().As<IMachineLearningDataStorage>();
  builder.Register<MachineLearningOutputProvider>().As<IMachineLearningOutputProvider>();
  builder.Register<MachineLearningGameEndCacheHelper>().As<IMachineLearningGameEndCacheHelper>();
  builder.Register<MachineLearningDataHandler>().As<IMachineLearningDataHandler>();
}

}  // namespace Kestrel
