/*
 * Keeps the power-up inventory in memory and mirrors it to a JSON file. Init must run before the
 * accessors, which use the model without checking that it exists; it loads the file or starts an
 * empty inventory. Changes edit the shared records in place and set a dirty flag, and Save turns
 * the whole model into text for the service, either at the late frame event, on SaveIfDirty or on
 * a flush. The flag comes back when a write fails.
 */
#include "gameplay/powerups/core/powerups_progression.h"

#include "engine/scene/app.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {
namespace {

// Files of an older writer may name their record's type. One that names another type is not ours to read.
void CheckOwnType(JsonMembers& m, std::string_view own) {
  std::optional<std::string> type;
  m("$type", type, JsonFlags::ReadOnly);
  if (!m.Reading() || !type) return;
  // Cuts the assembly part at the comma, then the namespace up to the last dot:
  // "Game.Data.PowerupSaveDataModel, Game" leaves "PowerupSaveDataModel". Without a comma, find
  // gives npos and the whole text is kept.
  std::string name = Trim(std::string_view(*type).substr(0, type->find(',')));
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  if (name != own) m.Fail(fmt::format("\"$type\" names {}", *type));
}

}  // namespace

void PowerupSaveDataModel::Members(JsonMembers& m) {
  CheckOwnType(m, "PowerupSaveDataModel");
  JSON_FIELDS(m, powerupID, unlocked, unlockWasShown, amountOwned, totalAmountUsed);
}

void PowerupsProgressionDataModel::Members(JsonMembers& m) {
  CheckOwnType(m, "PowerupsProgressionDataModel");
  m("powerupsSaveData", powerupsSaveData);
  m("containerGrants", containerGrants, JsonFlags::OmitNull);
  // GetPowerupSaveData hands out these pointers and its callers dereference them, so one null
  // record fails the whole file, and Load then sets it aside.
  if (m.Reading())
    for (const auto& [id, record] : powerupsSaveData)
      if (!record) m.Fail(fmt::format("no record for {}", id));
}

void PowerupsProgressionService::Init() {
  if (!Get().progressionDataService)
    Get().progressionDataService = std::make_unique<Palefern::PersistentJsonService>(
        PowerupsConstants::DataDirectoryPath, std::string(PowerupsConstants::ProgressionFileName));
}

std::string PowerupsProgressionService::LoadProgression() {
  if (Get().progressionDataService) return Get().progressionDataService->LoadData();
  Log::Error("_progressionDataService is null");
  return "";
}

Task<bool> PowerupsProgressionService::SaveProgression(std::string text) {
  if (Get().progressionDataService) co_return co_await Get().progressionDataService->TrySaveDataAsync(std::move(text));
  Log::Error("_dataService is null");
  co_return false;
}

void PowerupsProgressionService::SetAside() {
  if (Get().progressionDataService) Get().progressionDataService->SetAside();
}

void PowerupsProgressionState::Init() {
  PowerupsProgressionService::Init();
  Load();
  // Still unset when the file was missing, empty or did not parse.
  if (!model_) CreateNewSessionData();
  // A write that failed is tried again when the app goes to the background or quits.
  AppEvents::Get().OnFlush.Subscribe(*this, [this] {
    if (saveDirty_) Save();
  });
}

void PowerupsProgressionState::Load() {
  if (model_) return;
  const std::string text = PowerupsProgressionService::LoadProgression();
  if (text.empty()) return;
  try {
    model_ = ParseJson<PowerupsProgressionDataModel>(text);
  } catch (const JsonError& error) {
    // The damaged file is kept as it is; the player starts with an empty inventory.
    LogBadJson(PowerupsConstants::ProgressionFileName, error);
    PowerupsProgressionService::SetAside();
  }
}

void PowerupsProgressionState::CreateNewSessionData() {
  model_.emplace();
  MarkSaveDirty();
}

std::shared_ptr<PowerupSaveDataModel> PowerupsProgressionState::GetPowerupSaveData(const std::string& powerupID) {
  EnsurePowerupSaveDataExists(powerupID);
  return Get().model_->powerupsSaveData.at(powerupID);
}

void PowerupsProgressionState::EnsurePowerupSaveDataExists(const std::string& powerupID) {
  auto& records = Get().model_->powerupsSaveData;
  if (records.contains(powerupID)) return;
  records[powerupID] = std::make_shared<PowerupSaveDataModel>(PowerupSaveDataModel{.powerupID = powerupID});
  MarkSaveDirty();
}

void PowerupsProgressionState::OnPowerupCompleted(const std::string& powerupID) {
  PowerupSaveDataModel& record = *GetPowerupSaveData(powerupID);
  --record.amountOwned;
  // Must move together with the stock: settling a pending use compares this total with the one
  // noted at the trigger. Noted 4 and now 5 means the debit landed; still 4 means it did not.
  ++record.totalAmountUsed;
  MarkSaveDirty();
}

void PowerupsProgressionState::MarkSaveDirty() {
  PowerupsProgressionState& state = Get();
  state.saveDirty_ = true;
  // Several changes in one frame share one subscription, and so one write.
  if (std::exchange(state.writeScheduled_, true)) return;
  Palefern::FrameEventManager::Instance();
  Palefern::FrameEventManager::OnLateFrame().Subscribe(state, [&state] {
    Palefern::FrameEventManager::OnLateFrame().Unsubscribe(state);
    state.writeScheduled_ = false;
    // What a change wrote at once is not written again.
    if (state.saveDirty_) state.Save();
  });
}

void PowerupsProgressionState::SaveIfDirty() {
  if (Get().saveDirty_) Get().Save();
}

void PowerupsProgressionState::SetContainerGrant(int containerId, int held) {
  auto& grants = Get().model_->containerGrants;
  // Removing the last grant resets the optional too, so that OmitNull leaves the key out of the
  // file.
  if (held > 0)
    (grants ? *grants : grants.emplace())[containerId] = held;
  else if (grants && grants->erase(containerId) && grants->empty())
    grants.reset();
  MarkSaveDirty();
}

void PowerupsProgressionState::Save() {
  if (!model_) return;
  std::string text = ToJsonText(*model_);
  if (text.empty()) return;
  // Cleared before the write starts, as the text is already taken: a change made while the write
  // is under way sets the flag again and is not lost.
  saveDirty_ = false;
  KeepDirtyIfFailed(PowerupsProgressionService::SaveProgression(std::move(text)));
}

Task<> PowerupsProgressionState::KeepDirtyIfFailed(Task<bool> written) {
  // Only the flag returns, with no new write scheduled, so a lasting failure does not retry every
  // frame.
  if (!co_await written) Get().saveDirty_ = true;
}

}  // namespace Kestrel
