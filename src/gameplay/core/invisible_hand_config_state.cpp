/*
 * Chooses which difficulty text governs a game and writes its values into the one shared
 * configuration object. SetInvHandToClassic and SetInvHandToJourney try their sources in a fixed
 * order, and the first with a non-empty text wins through Apply. Texts arrive from the setters,
 * from downloads or from the disk cache, and are test-parsed before they are kept. The addresses
 * and the start type must therefore be set before a mode is chosen. For a journey's levels,
 * shipped copies go to the cache first, then memory is filled from it, and the rest is downloaded.
 */
#include "gameplay/core/invisible_hand_config_state.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/inv_hand_config_utils.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/data/journey_file.h"
#include "shared/palefern/utils.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using State = InvisibleHandConfigState;

constexpr std::string_view kOverridesFolder = "inv-hand-overrides", kSetAside = ".corrupt";
constexpr const char* kShippedOverrides = "data/OfflineData/InvisibleHandConfigs";

// A missing resource is read as an empty text and falls back to a default-constructed object, so
// the pointer is never null.
std::shared_ptr<InvisibleHandConfigData> LoadDefault() {
  constexpr std::string_view kName = "Data/DefaultInvisibleHandConfigData";
  return std::make_shared<InvisibleHandConfigData>(
      ParseJsonOr<InvisibleHandConfigData>(Resources::Text(kName).value_or(""), kName, {}, JsonFlags::Fields));
}

// Logs why not, unless the text is empty.
bool Parses(std::string_view json, std::string_view source) {
  // Parsing into an optional tells a failure, which gives the empty fallback, from a valid text
  // that holds only default values.
  return ParseJsonOr<std::optional<InvisibleHandConfigData>>(json, source, {}, JsonFlags::Fields).has_value();
}

// With the origin "CLASSIC-", a text that opens with {"version":"12" then opens with
// {"version":"CLASSIC-12". The match is literal, so a text with a space after the colon is not
// stamped.
std::string Stamped(std::string_view json, std::string_view origin) {
  constexpr std::string_view kOpening = R"({"version":")";
  return Replace(json, kOpening, fmt::format("{}{}", kOpening, origin));
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare "easy.json" is returned
// whole. "levels/easy.json" gives "easy.json" too, and "levels/" gives an empty name.
std::string FileNameOf(const std::string& url) { return url.substr(url.rfind('/') + 1); }

std::optional<std::string> OverrideUrlOf(const GameServerLevelDataModel& level) {
  const auto& journeys = GameServerState::Get().GameServerConfig.JourneyInvisibleHandOverrides.GetValue();
  return level.GetInvHandOverrideUrl(journeys.InvisibleHandOverrides);
}

// Does nothing, and answers false, without a text.
bool Apply(const std::optional<std::string>& json, std::string url, std::string notes, const std::string& loadedFrom) {
  if (!json || json->empty()) return false;
  State::SetInvisibleHandCdnUrl(std::move(url), std::move(notes));
  LoadOverrideInvHandConfigWithJsonCmd::Execute(*json, loadedFrom);
  return true;
}

// A miss is no failure of the game: the caller goes on to its other sources. Only an address whose
// text cannot be found is logged as an error.
bool ApplyThatOfSavedGame(std::string_view logTag, std::string notes, const std::string& loadedFrom) {
  if (GameStates::Get().GameStartType != GameStartTypes::Continue) return false;
  const std::string url = State::Get().InvisibleHandUrlFromLoaded;
  if (Apply(State::GetInvHandConfigDataFromUrl(url), url, std::move(notes), loadedFrom)) return true;
  if (url.empty())
    Log::Info("{}Is continue, but no InvisibleHandUrlFromLoaded", logTag);
  else
    Log::Error("{}configData is null for: {}", logTag, url);
  return false;
}

}  // namespace

// The file name of overrideFiles_ is set anew before each load or save.
State::InvisibleHandConfigState() : InvisibleHandConfigData(LoadDefault()), overrideFiles_(kOverridesFolder, "") {}

void State::SetInvisibleHandCdnUrl(std::string url, std::string notes) {
  Get().InvisibleHandCdnUrl = std::move(url);
  Get().InvisibleHandCdnUrlNotes = std::move(notes);
}

void State::SetInvHandToClassic() {
  GameStates& game = GameStates::Get();
  if (game.GameMode() == GameModes::Journey) return;
  // A marker that LoadOverrideInvHandConfigWithJsonCmd replaces with the version of the applied
  // text. If it is still there afterwards, no source was applied.
  game.InvHandVersion = "SetInvHandToClassic";
  Log::Info("[JQ][InvisibleHandConfigState][SetInvHandToClassic] - GameMode: {}, Scene: {}", game.GameMode(),
            Scenes::Get().ActiveName());
  if (ApplyThatOfSavedGame("[JQ][InvisibleHandConfigState][SetInvHandToClassic][QAV-1610] -> ",
                           "SetInvHandToClassic -> continue", "ClassicContinue"))
    return;

  const State& state = Get();
  // Without a classic text the scores' own file is not tried either, and the configuration stays
  // as it was.
  if (state.classicJson_.empty()) return;
  const std::string& ddaUrl = state.ClassicDdaConfigOverrideUrl;
  // Read from the cache on disk, past the texts held in memory.
  if (Apply(LoadCachedConfigForUrl(ddaUrl), ddaUrl, "SetInvHandToClassic -> DDA", "ClassicDDA")) return;
  Apply(state.classicJson_, state.InvisibleHandJsonClassicCdnUrl, "SetInvHandToClassic -> Default", "Classic");
}

void State::SetInvHandToJourney() {
  GameStates::Get().InvHandVersion = "SetInvHandToJourney";
  // The order is the rule: the saved game's file comes before the level's own, and that before the
  // journey's.
  if (ApplyThatOfSavedGame("", "SetInvHandToJourney -> Continue", "JourneyContinue") || HandleLevelOverride()) return;
  // With no source left, the address is cleared so that the game is not saved with one chosen
  // earlier. The configuration's values are not touched here.
  if (!Apply(Get().journeyJson_, Get().InvisibleHandJsonJourneyCdnUrl, "SetInvHandToJourney -> Journey IHC", "Journey"))
    SetInvisibleHandCdnUrl("", "SetInvHandToJourney -> Cleared");
}

bool State::HandleLevelOverride() {
  Log::Info("[OFFLINE-RACE][InvisibleHandConfigState][HandleLevelOverride]");
  const auto level = JourneyLevel::Get().Described();
  const std::optional<std::string> url = level ? OverrideUrlOf(*level) : std::nullopt;
  return url && Apply(GetInvHandConfigDataFromUrl(*url), *url, "SetInvHandToJourney -> Journey Level Override",
                      "JourneyLevelOverride");
}

void State::SetInvisibleHandClassicJson(const std::string& json, bool saveData) {
  // An empty or damaged text leaves the one from before in place.
  if (!Parses(json, "the classic difficulty configuration")) return;
  State& state = Get();
  // Texts from the cache come with saveData false, as they were stamped when they were saved;
  // stamping again would give "CLASSIC-CLASSIC-".
  state.classicJson_ = saveData ? Stamped(json, "CLASSIC-") : json;
  if (!saveData) return;
  // This copy has a fixed name and serves the offline start. The one below is found by its
  // address, which is how a continued game asks for it.
  InvisibleHandConfigService::SaveClassic(state.classicJson_);
  if (!state.InvisibleHandJsonClassicCdnUrl.empty())
    SaveInvHandConfig(state.InvisibleHandJsonClassicCdnUrl, state.classicJson_);
}

void State::SetInvisibleHandJourneyJson(const std::string& json, bool saveData) {
  if (!Parses(json, "the journey difficulty configuration")) return;
  State& state = Get();
  state.journeyJson_ = saveData ? Stamped(json, "JOURNEY-") : json;
  if (!saveData) return;
  InvisibleHandConfigService::SaveJourney(state.journeyJson_);
  SaveInvHandConfig(state.InvisibleHandJsonJourneyCdnUrl, state.journeyJson_);
}

// Only fills the two texts; applying one is left to the caller.
void State::HandleOfflineMode() {
  SetInvisibleHandClassicJson(InvisibleHandConfigService::LoadCachedClassic(), false);
  SetInvisibleHandJourneyJson(InvisibleHandConfigService::LoadCachedJourney(), false);
}

void State::AddInvisibleHandConfigDataAndSave(const std::string& url, const std::string& json, bool isDownloadFromGs) {
  if (!Parses(json, url)) return;
  if (isDownloadFromGs) {
    Get().InvisibleHandConfigConfigData[url] = json;
    SaveInvHandConfig(url, json);
  } else {
    Get().InvisibleHandConfigConfigData.emplace(url, json);
  }
}

std::optional<std::string> State::GetInvHandConfigDataFromUrl(const std::string& url) {
  const auto& known = Get().InvisibleHandConfigConfigData;
  const auto entry = known.find(url);
  // A text found on disk is not added to the map here, so each further miss reads and parses the
  // file again. LoadOffline is what fills the map from disk.
  return entry != known.end() && !url.empty() ? entry->second : LoadCachedConfigForUrl(url);
}

std::optional<std::string> State::LoadCachedConfigForUrl(const std::string& url) {
  if (url.empty()) return std::nullopt;
  const std::string name = FileNameOf(url);
  // The name becomes part of a path, so anything but a plain segment is refused.
  if (!IsPlainSegment(name)) {
    ZentrioLogger::LogError(name.empty() ? " fileIdOnly IsNullOrEmpty" : " -> not a file name: " + url,
                            LogContext::LoadCachedConfigForUrl);
    return std::nullopt;
  }
  // All override files share this one service, so the name must be set right before the load, with
  // no other use in between.
  Get().overrideFiles_.SetFileName(name);
  std::string json = Get().overrideFiles_.LoadData();
  // A damaged copy counts as missing, so that it is downloaded again.
  return Parses(json, name) ? std::optional(std::move(json)) : std::nullopt;
}

void State::SaveInvHandConfig(const std::string& url, const std::string& json) {
  const std::string name = FileNameOf(url);
  if (!IsPlainSegment(name)) {
    return ZentrioLogger::LogError(url.empty() ? " -> key IsNullOrEmpty" : " -> not a file name: " + url,
                                   LogContext::SaveInvHandConfig);
  }
  Get().overrideFiles_.SetFileName(name);
  Get().overrideFiles_.SaveData(json);
}

void State::LoadOffline(const std::vector<std::string>& urls) {
  // emplace keeps a text that is already in memory, so a downloaded one is not replaced by the
  // disk's.
  for (const std::string& url : urls)
    if (const auto json = LoadCachedConfigForUrl(url)) Get().InvisibleHandConfigConfigData.emplace(url, *json);
}

// Collects the names to keep, then sweeps the folder. The settings and saved games must be loaded
// by then, since files that only they name would otherwise be deleted.
void State::RemoveUnnamedOverrides(std::vector<std::string> urls) {
  const State& state = Get();
  for (const auto& range : state.ClassicDdaConfig.configRanges) urls.push_back(range.url);
  const auto& journeys = GameServerState::Get().GameServerConfig.JourneyInvisibleHandOverrides.GetValue();
  for (const auto& [level, url] : journeys.InvisibleHandOverrides) urls.push_back(url);
  for (const auto& saved : {GamePersistenceState::GetClassicGamePersistenceDataModel(),
                            GamePersistenceState::GetJourneyGamePersistenceDataModel()})
    if (saved) urls.push_back(saved->invisibleHandConfigUrl);
  urls.insert(urls.end(), {state.InvisibleHandUrlFromLoaded, state.InvisibleHandCdnUrl,
                           state.InvisibleHandJsonClassicCdnUrl, state.InvisibleHandJsonJourneyCdnUrl});

  std::set<std::string> named;
  for (const std::string& url : urls) {
    named.insert(FileNameOf(url));
    // DownloadConfigs stores under the sanitized address and other callers under the address as
    // given, so both names are kept.
    named.insert(FileNameOf(Palefern::StringExtensions::SanitizeUrl(url)));
  }
  // The names are built as SaveOfflineFilesFromResourcesToPersistentData builds them, or its
  // copies would be deleted here.
  for (const Files::Path& shipped : Files::List(Resources::Path(kShippedOverrides)))
    named.insert(shipped.stem().string() + ".json");

  for (const Files::Path& file : Files::List(DataDirectory::Persistent() / kOverridesFolder)) {
    std::string name = file.filename().string();
    // "easy.json.corrupt" has 17 characters; without the suffix's 8 it is "easy.json", so a
    // set-aside copy stays as long as its original is named.
    if (name.ends_with(kSetAside)) name.resize(name.size() - kSetAside.size());
    if (named.contains(name)) continue;
    try {
      Files::Delete(file);
      Log::Info("[InvisibleHandConfigState][RemoveUnnamedOverrides] -> {}", file.filename().string());
    } catch (const FileError& error) {
      Log::Error("[InvisibleHandConfigState][RemoveUnnamedOverrides] -> {}", error.what());
    }
  }
}

void State::HandleInvHandForLevels(std::span<const GameServerLevelDataModel> levels) {
  // Has to come first, so that the lookups at the end find the shipped copies and do not download
  // them.
  SaveOfflineFilesFromResourcesToPersistentData();
  std::vector<std::string>& urls = Get().levelInvHandOverrides_;
  urls.clear();
  for (const GameServerLevelDataModel& level : levels) {
    const std::optional<std::string> url = OverrideUrlOf(level);
    // Duplicates are dropped because DownloadConfigs stops at an address that is already queued,
    // which would cut off the rest of the list.
    if (url && std::find(urls.begin(), urls.end(), *url) == urls.end()) urls.push_back(*url);
  }
  CheckIfAllConfigsDownloaded();
}

// Works on the list gathered last, so it can be called again without the levels. Texts already at
// hand are skipped.
void State::CheckIfAllConfigsDownloaded() {
  const std::vector<std::string>& urls = Get().levelInvHandOverrides_;
  LoadOffline(urls);
  InvHandConfigUtils::DownloadConfigs(urls);
}

void State::SaveOfflineFilesFromResourcesToPersistentData() {
  for (const Files::Path& shipped : Files::List(Resources::Path(kShippedOverrides))) {
    const std::string name = shipped.stem().string() + ".json";
    // A file that exists is kept, so a downloaded text is not overwritten by the shipped one. The
    // bare name serves as the address, since FileNameOf returns it unchanged.
    if (!Files::Exists(DataDirectory::Persistent() / kOverridesFolder / name))
      SaveInvHandConfig(name, Replace(Files::ReadText(shipped).value_or(""), "(BakedIn)", "(Cached)"));
  }
}

void LoadOverrideInvHandConfigWithJsonCmd::Execute(const std::string& json, const std::string& loadedFrom) {
  constexpr std::string_view kTag = "[JQ][LoadOverrideInvHandConfigWithJsonCmd][OverrideDataWithJson] ->";
  InvisibleHandConfigData& config = *State::Get().InvisibleHandConfigData;
  // Comes before the overwrite, so that fields which the new text leaves out do not carry over
  // from the source applied before.
  config.Reset();
  try {
    OverwriteFromJson(*JsonParsedAhead::TreeOf(json), config, JsonFlags::Fields);
  } catch (const JsonError& error) {
    // Leaves before the version, the origin and the shapes are updated, so those still tell of the
    // state before this call.
    return Log::Error("{} {}", kTag, error.what());
  }
  GameStates& game = GameStates::Get();
  // Follows the network state at this moment, not the place the text was read from: a cached text
  // applied online counts as GameServer.
  game.InvHandLoadingMechanic =
      IsOfflineQry::Execute() ? ConfigLoadedTypes::PersistentFiles : ConfigLoadedTypes::GameServer;
  game.InvHandVersion = config.version;
  game.InhHandLoadedFrom = loadedFrom;
  Log::Info("{} {}", kTag, config.version);
  // The shapes are handed on separately, and only after the overwrite has filled them.
  ShapeState::LoadValuesFromGs(config.shapes);
}

// In any mode but these two the configuration keeps its present values.
void InvisibleHandVariantCtrl::OnCreate() {
  const GameModes mode = GameStates::Get().GameMode();
  if (mode == GameModes::Classic) State::SetInvHandToClassic();
  if (mode == GameModes::Journey) State::SetInvHandToJourney();
}

void InvisibleHandConfigOfflineCtrl::OnStart() {
  Log::Info("[JQ][InvisibleHandConfigOfflineCtrl][CheckAndHandleOfflineMode] -> isOffline: {}, GameMode: {}",
            ToText(IsOfflineQry::Execute()), GameStates::Get().GameMode());
  if (!IsOfflineQry::Execute()) return;
  // Must precede the next call, which gives up without a classic text unless a saved game supplies
  // one. In a journey that call returns at once, and only the texts are loaded.
  State::HandleOfflineMode();
  State::SetInvHandToClassic();
}

}  // namespace Kestrel
