/*
 * Maps the server's JSON and the shipped settings to structs, and picks the settings of the active
 * environment. Each Members function pairs JSON names with fields, and nested structs are handled
 * by their own. The server address and signature key follow from Environment, which is evaluated
 * at each request and not stored.
 */
#include "kit/core/game_server_models.h"

#include "kit/core/storage.h"

namespace Corvane {

void ServerEnvironmentSettings::Members(JsonMembers& m) { JSON_FIELDS(m, ServerUrl, SignatureKey); }

void GameServerConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, appId, environment, productionEnvironment, stagingEnvironment, developmentEnvironment);
}

std::shared_ptr<GameServerConfig> GameServerConfig::Load() {
  auto& loaded = Static<std::shared_ptr<GameServerConfig>>();
  // A missing resource leaves the shared pointer null, so the next call tries to load it again.
  // Once loaded, all callers share and may change one object.
  if (!loaded) loaded = JSON::DeserializeFromResources("GameServerConfig", loaded, true);
  return loaded;
}

ServerEnvironment GameServerConfig::Environment() const {
  // The stored number is cast without a range check: 1 gives Staging, while 7 gives a value that
  // matches no case in EnvironmentSettings and ends at its empty return.
  return ServerEnvironment{Preferences::GetInt("CRV_GameServer_EnvironmentOverride", static_cast<int>(environment))};
}

ServerEnvironmentSettings GameServerConfig::EnvironmentSettings() const {
  switch (Environment()) {
    case ServerEnvironment::Production: return productionEnvironment;
    case ServerEnvironment::Staging: return stagingEnvironment;
    case ServerEnvironment::Development: return developmentEnvironment;
  }
  return {};
}

void GameServerErrorResponse::Members(JsonMembers& m) {
  m("code", ErrorCode);
  m("message", Message);
}

void RewardOperation::OperationAttributes::Members(JsonMembers& m) { m("results_number", ResultsNumber); }

void RewardOperation::Members(JsonMembers& m) {
  m("type", Type);
  m("attributes", Attributes);
}

void Reward::Members(JsonMembers& m) {
  m("id", Name);
  m("reward_type", RewardType);
  m("internal_id", InternalId);
  m("quantity", Quantity);
  m("pre_discount_amount", PrediscountAmount);
  // The entries are Rewards themselves, so bundles can be nested.
  m("content", Rewards);
  m("attributes", Attributes);
  m("operation", Operation);
}

void AccountModel::Members(JsonMembers& m) { m("public_id", PublicId); }
void DataRegulationsSettings::Members(JsonMembers& m) { m("gdpr", GDPR); }

void DebugSettings::Slack::Members(JsonMembers& m) {
  m("token", Token);
  m("channel", Channel);
}

void DebugSettings::Members(JsonMembers& m) {
  m("enabled", Enabled);
  m("slack_config", SlackConfig);
}

void UpdateRequiredSettings::Members(JsonMembers& m) {
  m("type", Type);
  m("rewards", Rewards);
}

void InitCallResponse::Config::Members(JsonMembers& m) { m("url", Url); }

void InitCallResponse::Members(JsonMembers& m) {
  m("token", Token);
  m("account", Account);
  m("settings", Settings);
  m("data_regulations", DataRegulations);
  m("debug", Debug);
  m("configs", Configs);
  m("update_required", UpdateRequired);
  // This takes the sections that no line above names, for GetCustomSection to look up.
  m.Rest(CustomSections);
}

std::string InitCallResponse::ConfigUrl(std::string_view configName) const {
  // A config that is present but null is treated like one that is absent.
  const auto found = Configs.find(configName);
  return found != Configs.end() && found->second ? found->second->Url : "";
}

}  // namespace Corvane
