// Shape selection (the "invisible hand") reads one configuration object. This is where its values come from: the
// built-in default, overwritten by the classic or the journey file, by a level's own file, or by the classic file that
// suits the player's latest scores. Each source is cached on disk, and a text that does not parse is never stored.
#pragma once

#include "prelude.h"
#include "shared/data/difficulty.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct GameServerLevelDataModel;

class InvisibleHandConfigState : public StaticState<InvisibleHandConfigState> {
 public:
  InvisibleHandConfigState();

  // These choose a source and apply it. A continued game goes on with the one that it was saved with.
  static void SetInvHandToClassic();
  static void SetInvHandToJourney();
  // Whether the current journey level has a file of its own, and it is at hand.
  static bool HandleLevelOverride();

  // With `saveData` the version is stamped with its origin and the text is cached, under its address too.
  static void SetInvisibleHandClassicJson(const std::string& json, bool saveData);
  static void SetInvisibleHandJourneyJson(const std::string& json, bool saveData);
  // Takes both from the cache.
  static void HandleOfflineMode();

  // Only a download replaces a known text, and only a download is written.
  static void AddInvisibleHandConfigDataAndSave(const std::string& url, const std::string& json, bool isDownloadFromGs);
  // From memory, or else from the cache.
  static std::optional<std::string> GetInvHandConfigDataFromUrl(const std::string& url);
  // The cache's file is named by the address's last segment, which must be a plain name.
  static std::optional<std::string> LoadCachedConfigForUrl(const std::string& url);
  static void SaveInvHandConfig(const std::string& url, const std::string& json);
  static void LoadOffline(const std::vector<std::string>& urls);
  // Deletes each cached file, and its set-aside copy, that neither these addresses nor the settings, the saved games
  // and the shipped copies name any more: a server that gives its files new names does not fill the disk.
  static void RemoveUnnamedOverrides(std::vector<std::string> urls);

  // Gathers the files that a journey's levels name.
  static void HandleInvHandForLevels(std::span<const GameServerLevelDataModel> levels);
  static void CheckIfAllConfigsDownloaded();
  static void SaveOfflineFilesFromResourcesToPersistentData();

  static void SetInvisibleHandCdnUrl(std::string url, std::string notes);

  // Never null and never replaced: applying a source overwrites the values that it names.
  const std::shared_ptr<Kestrel::InvisibleHandConfigData> InvisibleHandConfigData;

  // The address chosen last, which is saved with the game, and the rule that chose it.
  std::string InvisibleHandCdnUrl, InvisibleHandCdnUrlNotes;
  std::string InvisibleHandUrlFromLoaded;  // That of the restored game.
  std::string InvisibleHandJsonClassicCdnUrl, InvisibleHandJsonJourneyCdnUrl;
  InvHandDdaClassicConfigDataModel ClassicDdaConfig;
  std::string ClassicDdaConfigOverrideUrl;
  std::map<std::string, std::string> InvisibleHandConfigConfigData;  // Texts by address.

 private:
  std::string classicJson_, journeyJson_;
  std::vector<std::string> levelInvHandOverrides_;
  Palefern::PersistentJsonService overrideFiles_;
};

// The cached copies of the classic and the journey file; empty when there is none.
class InvisibleHandConfigService : public StaticState<InvisibleHandConfigService> {
 public:
  static std::string LoadCachedClassic() { return Get().classic_.LoadData(); }
  static std::string LoadCachedJourney() { return Get().journey_.LoadData(); }
  static void SaveClassic(std::string_view json) { Get().classic_.SaveData(json); }
  static void SaveJourney(std::string_view json) { Get().journey_.SaveData(json); }

 private:
  Palefern::PersistentJsonService classic_{"gs-default-inv-hand-configs", "inv-hand-classic.json"};
  Palefern::PersistentJsonService journey_{"gs-default-inv-hand-configs", "inv-hand-journey.json"};
};

struct LoadOverrideInvHandConfigWithJsonCmd {
  static void Execute(const std::string& json, const std::string& loadedFrom);
};

// Applies the mode's configuration. It must be created after the saved game is loaded, whose address it may need.
class InvisibleHandVariantCtrl : public Component {
  void OnCreate() override;
};

class InvisibleHandConfigOfflineCtrl : public Component {
  void OnStart() override;
};

}  // namespace Kestrel
