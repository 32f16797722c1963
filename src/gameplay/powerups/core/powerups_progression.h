// The inventory of power-ups: for each one whether it is unlocked, whether its unlock popup was shown, how many the
// player owns and how many were ever used. It is read from its file on first use and written on the file worker, at
// most once a frame after the frame's updates unless a change must land before what follows it; a write that fails is
// tried again at the next change, pause or quit.
#pragma once

#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct PowerupSaveDataModel {
  std::string powerupID;
  bool unlocked = false, unlockWasShown = false;
  int amountOwned = 0, totalAmountUsed = 0;

  void Members(JsonMembers& m);
};

struct PowerupsProgressionDataModel {
  // In the order of creation.
  OrderedMap<std::string, std::shared_ptr<PowerupSaveDataModel>> powerupsSaveData;
  // Item containers granted while their removal from the containers' file may not be on disk yet: by container id,
  // how many containers of that id the file held at the grant. Written with the grant, so that both land together.
  std::optional<std::map<int, int>> containerGrants;

  void Members(JsonMembers& m);
};

struct PowerupsProgressionService : StaticState<PowerupsProgressionService> {
  static void Init();
  // Empty when there is no file; one that cannot be read is set aside.
  static std::string LoadProgression();
  // On the file worker; false when nothing was written.
  static Task<bool> SaveProgression(std::string text);
  static void SetAside();

  std::unique_ptr<Palefern::PersistentJsonService> progressionDataService;
};

class PowerupsProgressionState : public StaticState<PowerupsProgressionState> {
 public:
  void Init();

  static bool HasLoaded() { return Get().model_.has_value(); }
  static const PowerupsProgressionDataModel& ProgressionDataModel() { return *Get().model_; }

  // Creates a locked record with no stock when the id has none.
  static std::shared_ptr<PowerupSaveDataModel> GetPowerupSaveData(const std::string& powerupID);
  static void EnsurePowerupSaveDataExists(const std::string& powerupID);
  // One fewer owned and one more used.
  static void OnPowerupCompleted(const std::string& powerupID);
  // Writes at the end of this frame.
  static void MarkSaveDirty();
  // Writes now what is waiting, for a change that must reach the disk before what follows it: every file operation
  // called after this one finds it written.
  static void SaveIfDirty();
  static bool IsSaveDirty() { return Get().saveDirty_; }
  // `held` 0 forgets the grant of the container of that id.
  static void SetContainerGrant(int containerId, int held);

 private:
  void Load();
  void Save();
  static Task<> KeepDirtyIfFailed(Task<bool> written);
  void CreateNewSessionData();

  std::optional<PowerupsProgressionDataModel> model_;
  bool saveDirty_ = false, writeScheduled_ = false;
};

}  // namespace Kestrel
