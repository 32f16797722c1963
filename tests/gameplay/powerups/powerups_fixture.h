// A fresh app whose scope holds the power-ups' configuration, with the remote records that a test gives.
#pragma once

#include "engine/di/lifetime_scope.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_installers.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {

struct PowerupsTest : AppTest {
  PowerupsTest() { StartScope(); }

  // Without the shipped records, so that only what a test gives is enabled.
  void StartScope() {
    Corvane::SDK::RemoteConfig().DefaultValuesProvider = Corvane::StringDefaultValuesProvider("{}");
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Scope");
      node.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.RegisterInstance(Corvane::SDK::RemoteConfig());
        Kestrel::ProjectScopePowerUpsInstaller::Install(builder);
      };
      return node;
    });
    RunFrames();
  }

  // One remote record of a power-up: a JSON object's members, or empty for a disabled one.
  static std::string Record(std::string_view members) {
    return members.empty() ? R"({"enabled":false})" : fmt::format(R"({{"enabled":true,{}}})", members);
  }
  static void UsePowerups(std::string_view shuffle, std::string_view magnet, std::string_view tornado) {
    UseRemoteConfig(
        fmt::format(R"({{"shufflePowerupConfig":{},"magnetPowerupConfig":{},"bankTornadoPowerupConfig":{}}})",
                    Record(shuffle), Record(magnet), Record(tornado)));
  }
  static void UseAllPowerups() {
    constexpr std::string_view grants = R"("journeyUnlockLevel":2,"amountGivenOnUnlock":2,"amountGivenOnAdWatch":3)";
    UsePowerups(grants, grants, grants);
  }

  static std::filesystem::path InventoryFile() {
    return DataDirectory::Persistent() / "powerups" / "powerups-progression.json";
  }
  static std::string StoredInventory() { return Files::ReadText(InventoryFile()).value_or(""); }
  static void StoreInventory(std::string_view text) {
    Files::CreateFolder(InventoryFile().parent_path());
    Files::Write(InventoryFile(), text);
  }
};

}  // namespace Testing
