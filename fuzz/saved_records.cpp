// The records that the game keeps in its data directory, each read as a start reads it: the first byte picks the
// record, the rest is what its file holds. Whatever that is, the owner comes up with the record or with its default,
// and a file that is no JSON is set aside.
#include "app/services/analytics_state.h"
#include "app/services/app_stats.h"
#include "app/services/attributes_and_triggers.h"
#include "app/services/notification_badges.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/machine_learning.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/mode_entry.h"
#include "kit/core/inventory.h"
#include "kit/core/json_helper.h"
#include "kit/core/storage.h"
#include "liveops/client/logger.h"
#include "liveops/client/user.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/inventory/inventory_items.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/data/journey.h"
#include "shared/services/saved_values.h"
#include "shared/services/settings_state.h"
#include "shared/shell/action_queue.h"
#include "shared/shell/debug_config.h"

using namespace Kestrel;

namespace {

// The owner of a record as a fresh start builds it, in place of the one that the last input left.
template <class T>
T& Restarted() {
  T*& instance = Engine::Detail::staticInstance<T>;
  if (!instance) return Engine::Static<T>();
  delete instance;
  instance = new T();
  if constexpr (requires { instance->Init(); }) instance->Init();
  return *instance;
}

struct Record {
  std::string_view file;  // In the persistent data directory.
  void (*read)();
  bool setsAside = true;  // A file that is no JSON.
};

constexpr std::string_view kPuzzle = "fuzz-puzzle";

// The counts of the session: each read, and raised by one as a game's start and a lobby's view raise them.
void CountSession() {
  Container container;
  container.RegisterInstance(std::make_shared<Corvane::StorageContainer>("SessionStorage"));
  SessionStorageManager session(container);
  session.IncrementGameStartsCounter();
  session.IncrementLobbyViewCounter();
}

const Record kRecords[] = {
    {"powerups/powerups-progression.json",
     [] {
       Restarted<PowerupsProgressionService>();
       Restarted<PowerupsProgressionState>();
       Fuzzing::Require(PowerupsProgressionState::HasLoaded());
       for (const auto& [id, record] : PowerupsProgressionState::ProgressionDataModel().powerupsSaveData)
         Fuzzing::Require(record != nullptr);
     }},
    {"items/items-inventory",
     [] {
       Corvane::Inventory inventory("items-inventory", std::make_shared<DataServiceInventoryStorage>());
       for (const auto& [id, item] : inventory) inventory.GetItemCount(id);
     }},
    {"items/items-containers-items",
     [] {
       DataServiceWrapperFactory().Create<ItemContainersStorageData>(std::string(ItemContainersStorage::FolderName),
                                                                     std::string(ItemContainersStorage::FileName));
     }},
    {"",  // The inventory that is kept among the preferences.
     [] { Corvane::Inventory::Builder().Build(); }, false},
    {"user-awards.json",
     [] {
       Restarted<AwardsService>();
       AwardsService::GetAwardsSet();
     }},
    {"puzzle-placement-progress/fuzz-puzzle.json",
     [] {
       PuzzlePiecesPersistentDataState::ClearCurrent();
       PuzzlePiecesPersistentDataState::Load(std::string(kPuzzle));
       PuzzlePiecesPersistentDataState::ProcessCurrentSavedPositions({});
     }},
    {"user-settings.json", [] { Restarted<SettingsState>(); }},
    {"user-score.json",
     [] {
       Restarted<ScoreState>();
       ScoreState::GetCompletionPercentage();
     }},
    {"inv-hand-dda/dda-journey-stats.json",
     [] {
       Restarted<InvHandDdaState>();
       InvHandDdaState::GetCurrentLevelStats();
       InvHandDdaState::GetPlayerMovingAvg(false);
     }},
    {"SimpleStorage/app_stats.json", [] { AppStatsDataStorage().Load(); }},
    {"attributes-and-triggers/liveops-attributes.json", [] { LiveOpsAttributesConfigService().GetConfig(); }},
    {"LiveOps/trigger_queue.json",
     [] {
       const Corvane::LiveOps::LiveOpsUser user(std::make_shared<Corvane::LiveOps::EngineLiveOpsLogger>(false));
       Fuzzing::Require(user.TriggerQueue.size() == user.TriggerRequestQueue.size());
     }},
    {"queue.json", [] { Restarted<QueueState>(); }},
    {"onboarding-notification/onboarding-notification-progression.json",
     [] {
       Restarted<NotificationProgressionService>();
       Restarted<NotificationState>();
     }},
    {"SimpleStorage/DebugConfig.json",
     [] {
       const auto saved = OptimisedSavedValueFactory().Create<DebugConfigSave>("DebugConfig");
       if (!saved->Value()) return;
       DebugConfigSavedValue options;
       options.Load(*saved->Value());
       // An option takes its type from its first read.
       static const DebugValue kTypes[] = {false, 0, 0.0f, std::string()};
       std::size_t type = 0;
       for (const auto& value : saved->Value()->Values) options.GetValue(value.Identifier, kTypes[type++ % 4]);
     }},
    {"player-saga/player-saga-progress.json",
     [] {
       Restarted<SagaService>();
       Restarted<SagaState>();
     }},
    {"SessionStorage/GameStarts.json", CountSession, false},  // A count that is no number starts again.
    {"SessionStorage/LobbyViews.json", CountSession, false},
    {"special-shapes/special-shapes.json", [] { Restarted<SpecialShapesState>(); }},
    {"fuzz-encrypted.json",
     [] {
       Corvane::JSON::DeserializeFromEncryptedFile<Json>(Engine::DataDirectory::Persistent() / "fuzz-encrypted.json");
     },
     false},
    {"user-journey-data.json",
     [] {
       JourneyState::LoadData();
       // Whatever the file says, the place is one that a saga can reach, and a page shown is one of its pages or none.
       Fuzzing::Require(JourneyState::CurrentLevelIndex() >= 0 && JourneyState::CurrentLevelIndex() <= kMostSagaLevels);
       Fuzzing::Require(JourneyState::LobbyLastSeenPageIdx() >= -1 &&
                        JourneyState::LobbyLastSeenPageIdx() <= kMostSagaLevels);
     }},
    {"iq-puzzle/iq-puzzle-progression.json",
     [] {
       Restarted<IQPuzzleProgressionState>();
       Fuzzing::Require(IQPuzzleProgressionState::HasLoaded());
       for (const auto& puzzle : IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->puzzleProgressions)
         IQPuzzleProgressionState::GetPuzzleProgressionData(puzzle.PuzzleID);
       IQPuzzleProgressionState::PendingGachaResults();
       IQPuzzleProgressionState::TotalClassicGachaReceived();
     }},
    {"ml-data/ml_data_state.json", [] { MachineLearningDataStorage().Load(); }},
    // A file that does not read is logged, and the start goes to the lobby as the default does.
    {"straight-to-gameplay/straight-to-gameplay-progression.json", [] { Restarted<StraightToGameplayState>(); }, false},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::App& app = Fuzzing::StartApp();
  if (size == 0) return 0;
  const Record& record = kRecords[data[0] % std::size(kRecords)];
  const std::string_view text = Fuzzing::TextOf(data + 1, size - 1);
  // The records kept among the preferences: the inventory without a file of its own and the live operations' user.
  Engine::Preferences::SetString(Corvane::Inventory::Builder::MainInventoryId, text);
  Engine::Preferences::SetString(Corvane::LiveOps::LiveOpsUser::AttributesKey, text);
  const Files::Path root = Engine::DataDirectory::Persistent();
  const Files::Path file = root / record.file;
  if (!record.file.empty()) {
    Files::CreateFolder(file.parent_path());
    Files::Write(file, text);
  }
  std::optional<std::string> read;  // As the game reads it: without a byte-order mark, and as UTF-8.
  try {
    if (!record.file.empty()) read = Files::ReadText(file);
  } catch (const FileError&) {
  }

  record.read();
  app.RunFrame(0);  // Lands the writes that the read made, before the next input's file is written.

  if (record.setsAside && read && !IsBlank(*read) && !Json::TryParse(*read))
    Fuzzing::Require(Files::Exists(file.string() + ".corrupt"));
  if (!record.file.empty()) {
    std::filesystem::remove_all(file);
    std::filesystem::remove_all(file.string() + ".corrupt");
  }
  return 0;
}
