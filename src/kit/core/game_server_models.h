// What the game server answers, and the shipped settings that say where it is.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

enum class ServerEnvironment { Production, Staging, Development };
ENUM_NAMES(ServerEnvironment, Production, Staging, Development)

struct ServerEnvironmentSettings {
  std::string ServerUrl, SignatureKey;

  void Members(JsonMembers& m);
};

struct GameServerConfig {
  // The resource "GameServerConfig", read once and shared by all. Null when it is missing.
  static std::shared_ptr<GameServerConfig> Load();

  // The developer menu's choice, or else the configured one.
  ServerEnvironment Environment() const;
  // Empty for an environment that does not exist.
  ServerEnvironmentSettings EnvironmentSettings() const;
  std::string ServerUrl() const { return EnvironmentSettings().ServerUrl; }
  void Members(JsonMembers& m);

  std::string appId;
  ServerEnvironment environment = ServerEnvironment::Staging;
  ServerEnvironmentSettings productionEnvironment, stagingEnvironment, developmentEnvironment;
};

struct ErrorCodes {
  static constexpr std::int64_t TokenIsEmpty = 2000, InvalidToken = 2020, UpdateRequired = 3001, UserBanned = 3002;
};

struct GameServerErrorResponse {
  std::int64_t ErrorCode = 0;
  std::string Message;

  void Members(JsonMembers& m);
};

struct GameServerEmptyResponse {
  void Members(JsonMembers&) {}
};

// How the contents of a bundle are handed out.
struct RewardOperation {
  static constexpr std::string_view TypeRandom = "random_subset", TypeFixed = "each";
  struct OperationAttributes {
    int ResultsNumber = 0;

    void Members(JsonMembers& m);
  };

  std::string Type;
  std::optional<OperationAttributes> Attributes;

  void Members(JsonMembers& m);
};

// A prize, wherever a server names one.
struct Reward {
  static constexpr std::string_view TypeCoins = "coins", TypeDisableAds = "remove_ads", TypeBundle = "bundle";

  int Name = 0;
  std::string RewardType, InternalId;
  std::int64_t Quantity = 0, PrediscountAmount = 0;
  std::vector<std::optional<Reward>> Rewards;  // The nested ones; a null entry is none.
  Json Attributes;
  std::optional<RewardOperation> Operation;

  // The default of T when it is missing or does not convert.
  template <class T>
  T GetAttribute(std::string_view key) const {
    return Attributes[key].Or(T());
  }
  void Members(JsonMembers& m);
};

struct AccountModel {
  std::string PublicId;

  void Members(JsonMembers& m);
};

struct DataRegulationsSettings {
  bool GDPR = false;

  void Members(JsonMembers& m);
};

struct DebugSettings {
  struct Slack {
    std::string Token, Channel;

    void Members(JsonMembers& m);
  };

  bool Enabled = false;
  Slack SlackConfig;

  void Members(JsonMembers& m);
};

struct UpdateRequiredSettings {
  std::string Type;  // "force", in any case, demands an update.
  std::vector<Reward> Rewards;

  void Members(JsonMembers& m);
};

struct InitCallResponse {
  struct Config {
    std::string Url;

    void Members(JsonMembers& m);
  };

  std::string Token;
  std::optional<AccountModel> Account;
  std::optional<JsonObject> Settings;
  std::optional<DataRegulationsSettings> DataRegulations;
  std::optional<DebugSettings> Debug;
  std::map<std::string, std::optional<Config>, std::less<>> Configs;
  std::optional<UpdateRequiredSettings> UpdateRequired;
  JsonObject CustomSections;

  // Empty when the response names no such file.
  std::string ConfigUrl(std::string_view configName) const;
  // Nothing when there is no such section. Throws JsonError when it is no T.
  template <class T>
  std::optional<T> GetCustomSection(std::string_view key) const {
    return Json(CustomSections)[key].As<std::optional<T>>();
  }
  void Members(JsonMembers& m);
};

}  // namespace Corvane
