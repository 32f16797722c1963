// A fresh app whose scope holds the power-ups and the chests' services, with every power-up enabled unless a test
// says otherwise before it starts the scope.
#pragma once

#include "engine/di/lifetime_scope.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_installers.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "kit/core/game_server_models.h"
#include "meta/journey/inventory/item_containers.h"
#include "shared/content/config_load_job.h"
#include "shared/shell/data_services.h"
#include "tests/gameplay/powerups/powerups_fixture.h"

namespace Testing {

struct ChestsTest : AppTest {
  ChestsTest() { UseOnlyTestPowerups(); }

  // Runs in the constructor and again in Restart, so a test's own choice of power-ups must come
  // after either of them and before StartScope.
  static void UseOnlyTestPowerups() {
    Corvane::SDK::RemoteConfig().DefaultValuesProvider = Corvane::StringDefaultValuesProvider("{}");
    PowerupsTest::UseAllPowerups();
  }

  // `more` adds registrations after the inventory's.
  void StartScope(std::function<void(Container&)> more = {}) {
    // Both lambdas capture `more` by value, so the configure callback owns its copy and does not
    // depend on StartScope's parameter staying alive.
    Instantiate(Scenes::Get().Persistent(), [more](Node& parent) -> Node& {
      Node& node = parent.AddChild("Scope");
      node.Add<LifetimeScope>().configure = [more](Container& builder) {
        builder.RegisterInstance(Corvane::SDK::RemoteConfig());
        builder.Register<Kestrel::DataServiceWrapperFactory>();
        Kestrel::InventoryInstaller::Install(builder);
        Kestrel::ProjectScopePowerUpsInstaller::Install(builder);
        // The default argument is an empty function, and calling one throws, hence the check.
        if (more) more(builder);
      };
      return node;
    });
    RunFrames();
  }
  template <class T>
  static std::shared_ptr<T> Get() {
    // Resolves from the root scope, so StartScope has to run first.
    return LifetimeScope::Root().Resolve<T>();
  }
  static std::shared_ptr<Kestrel::IItemContainersStorage> Store() { return Get<Kestrel::IItemContainersStorage>(); }

  static std::filesystem::path ContainersFile() {
    return DataDirectory::Persistent() / "items" / "items-containers-items";
  }
  // A missing file reads as an empty string, so a test cannot tell the two apart here.
  static std::string StoredContainers() { return Files::ReadText(ContainersFile()).value_or(""); }
  static void StoreContainers(std::string_view text) {
    // The folder may not exist yet when a test stores its file before the scope has started.
    Files::CreateFolder(ContainersFile().parent_path());
    Files::Write(ContainersFile(), text);
  }
  static int Owned(std::string_view powerupId) {
    return Kestrel::PowerupsProgressionState::GetPowerupSaveData(std::string(powerupId))->amountOwned;
  }
  // "id amount source" for each grant from now on.
  std::vector<std::string>& Grants() {
    // Subscribes on the first call only, as a second subscription would record each grant twice.
    // Grants made before that call are missed, so tests call this once before they act. The list
    // is returned by reference, which lets a test clear it between cases.
    if (!listening_) {
      Kestrel::PowerupsEvents::Get().RewardPowerupAdded.Subscribe(
          WholeRun(), [this](const std::string& id, int amount, Kestrel::PowerUpSourceType source) {
            grants_.push_back(fmt::format("{} {} {}", id, amount, source));
          });
      listening_ = true;
    }
    return grants_;
  }
  void Restart() {
    AppTest::Restart();
    // Makes the next Grants call subscribe again in the new run. Entries recorded before the
    // restart stay in the list.
    listening_ = false;
    UseOnlyTestPowerups();
  }

 private:
  std::vector<std::string> grants_;
  bool listening_ = false;
};

}  // namespace Testing
