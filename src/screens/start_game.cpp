/*
 * Takes the game from its options to the loading of its first scene, in a fixed order. StartGame
 * checks the assets, opens the data directory, settles randomness and time, and opens the log.
 * ChooseServer then decides who answers HTTP requests: a server object within the process, or a
 * real address through UseServer. Only after that are the start-up hooks run, the scene builders
 * registered and the splash loaded.
 */
#include "screens/start_game.h"

#include <clocale>

#include "app/services/performance_monitor.h"
#include "backend/server.h"
#include "engine/core/random.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/net/uri.h"
#include "kit/ads/adapters/bidding_ad_provider.h"
#include "kit/core/game_server_models.h"
#include "liveops/client/user.h"
#include "platform/launch.h"
#include "platform/system.h"
#include "screens/scene_builders.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/splash_popups.h"

namespace Kestrel {
namespace {

// Stops at the first missing entry and puts its full path in the message. It runs before the log
// is open, so the exception is the only report.
void CheckAssets() {
  for (const char* required : {"atlases/atlas.json", "data", "fonts", "sound", "text"})
    if (const auto path = Resources::Path(required); !Files::Exists(path))
      throw std::runtime_error(
          fmt::format("{} is missing. Keep the assets folder beside the program, or build it again.", path.string()));
}

}  // namespace

Json ReadRemoteConfigPatch(const std::filesystem::path& file) {
  if (file.empty()) return JsonObject();
  try {
    Json patch = Json::Parse(Files::ReadText(file).value_or(""));
    // Valid JSON such as [1] must be refused too: a merge patch that is not an object replaces its
    // whole target instead of changing single keys.
    if (!patch.IsObject()) throw JsonShapeError("it is no object");
    return patch;
  } catch (const JsonError& error) {
    throw std::runtime_error(
        fmt::format("--remote-config needs a JSON object: mend {} ({}).", file.string(), error.what()));
  }
}

namespace {

// Starts from no network access, which UseServer turns on again. With an address in the options it
// returns early, so the remote configuration file is then not even read.
void ChooseServer(const GameOptions& options) {
  Http& http = Http::Get();
  http.offline = options.offline;
  http.useNetwork = false;
  // A virtual clock would run into every time-out before a real server could answer.
  if (options.clock) http.waitPerFrame = 1.0 / 60;

  if (!options.server.empty()) return UseServer(options.server);
  // Shared, because each route's handler below holds its own reference: the server lives on after
  // this function returns, and all the hosts reach the same state.
  const auto server = std::make_shared<Backend::Server>();
  server->settings.MergePatch(ReadRemoteConfigPatch(options.remoteConfig));
  // As a real server would, it remembers when it last heard from this install and what it showed.
  server->liveOps.RememberIn(DataDirectory::Persistent() / "stand-in" / "liveops.json");
  http.Route(Backend::kEmbeddedHost, std::bind_front(&Backend::Server::Answer, server));
  // The bidding server's hosts are the handler's too.
  const auto bidding = Corvane::Ads::Bidding::BiddingServerConfig::Load();
  if (const auto staging = Uri::Parse(bidding.StagingUrl))
    http.Route(staging->host, std::bind_front(&Backend::Server::Answer, server));
  if (const auto config = Corvane::GameServerConfig::Load())
    http.Route(bidding.ProductionHost(config->appId), std::bind_front(&Backend::Server::Answer, server));
}

struct AppInitHandler {
  static void OnBeforeSplashScreen() {
    Platform::Display::Get().targetFrameRate = 10000;
    // Keeps the decimal point a dot in C functions such as strtod and printf. Under a locale with
    // a decimal comma, strtod would read "1.5" as 1.
    std::setlocale(LC_NUMERIC, "C");
  }
};

void RegisterScenes() {
  Scenes& scenes = Scenes::Get();
  scenes.Register(SceneNames::Splash, BuildSplashScene);
  scenes.Register(SceneNames::Loading, BuildLoadingScene);
  scenes.Register(SceneNames::AssetsLoading, BuildAssetsLoadingScene);
  scenes.Register(SceneNames::Lobby, BuildLobbyScene);
  scenes.Register(SceneNames::Game, BuildGameScene);
  scenes.OnLoaded.Subscribe(WholeRun(), [](const std::string& name, LoadMode) { Log::Info("Scene: {}", name); });
}

}  // namespace

void UseServer(const std::string& url) {
  Http::Get().useNetwork = true;
  // Shipped and cached addresses name the embedded server. They fail at once, without asking a name server.
  Http::Get().Route(Backend::kEmbeddedHost, [](const HttpRequest&) { return HttpResponse(); });
  // All environments get the same address, so it does not matter which one is active. The closing
  // slash is trimmed, so an address gives the same setting with or without it.
  if (const auto config = Corvane::GameServerConfig::Load())
    for (auto* settings :
         {&config->productionEnvironment, &config->stagingEnvironment, &config->developmentEnvironment})
      settings->ServerUrl = TrimEnd(url, "/");
  if (const auto config = Corvane::LiveOps::LiveOpsConfig::Load())
    for (auto* settings : {&config->productionSettings, &config->stagingSettings, &config->developmentSettings})
      settings->ServerUrl = TrimEnd(url, "/");
  // The embedded server answers the bids too, so that server does in its place.
  Platform::Launch::Get().arguments.insert_or_assign("bksurl", TrimEnd(url, "/"));
}

void StartGame(const GameOptions& options) {
  CheckAssets();
  // Comes before the log and the server, as both place their files under this directory.
  DataDirectory::Open(options.dataDirectory.empty() ? DataDirectory::Default() : options.dataDirectory);
  if (options.seed) Random::Seed(*options.seed);
  // A local time is converted to UTC first; any other kind is taken as it stands. The clock is set
  // before the first log line, which therefore shows the virtual time.
  if (options.clock)
    Clock::Get().SetVirtual(options.clock->kind == DateKind::Local ? options.clock->ToUtc() : *options.clock);
  else
    Files::WaitForResultsEachFrame(false);  // Only a run that repeats needs its frames to wait for the disk.
  Log::OpenFile(DataDirectory::Root() / "quendrix.log");
  Log::Info("Quendrix starts at {}", DateTime::Now().ToIso());
  PerformanceMonitor::SubsystemRegistration();
  ChooseServer(options);
  PerformanceMonitor::AfterAssembliesLoaded();

  PerformanceMonitor::BeforeSplashScreen();
  AppInitHandler::OnBeforeSplashScreen();
  SceneChangeHandlerCtrl::Install();
  InitPopupManagerCtrl::OnBeforeSplashScreen();

  RegisterScenes();
  PerformanceMonitor::BeforeSceneLoad();
  // The persistent root is built before the first scene is loaded, and the builders must be
  // registered by then, since Load picks a scene by name.
  Instantiate(Scenes::Get().Persistent(), BuildPersistentRoot);
  Scenes::Get().Load(SceneNames::Splash);
}

}  // namespace Kestrel
