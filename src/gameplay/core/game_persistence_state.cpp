/*
 * Keeps two saved games and the journey's bank colours in memory and mirrors them to their files.
 * Load fills memory from disk. The save methods replace the record in memory before queuing its
 * text, and the clear methods drop the record before deleting its file. Text that cannot be parsed
 * and games that cannot be played take the same JsonError path: the file is set aside and the
 * result is null.
 */
#include "gameplay/core/game_persistence_state.h"

#include "engine/io/files.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using Record = GamePersistenceState::Record;

// A 2 by 3 shape needs exactly six values, at least one of them above zero. A 0 by 0 shape with an
// empty list passes the size test but still fails, because any_of over nothing is false.
bool IsPlayable(const ShapeDTO& shape) {
  const auto cells = static_cast<std::size_t>(shape.rows * shape.cols);
  if (!shape.shapeData || shape.shapeData->size() != cells) return false;
  return std::ranges::any_of(*shape.shapeData, [](int cell) { return cell > 0; });
}

// Reading has checked the sizes of what is there; this asks for what a game cannot do without.
void CheckPlayable(const GamePersistenceDataModel& record) {
  if (!record.gameState) throw JsonShapeError("\"gameState\" is missing");
  if (record.gridData.size() != kBoardCells) throw JsonShapeError("\"gridData\" is not a board");
  for (const auto& [kind, cells] : record.mechanicGrids)
    if (cells.size() != kBoardCells) throw JsonShapeError(fmt::format("the {} layer is not a board", kind));
  // A save without a bank is accepted, as are null slots inside one, since a slot is emptied when
  // its shape is placed.
  if (!record.shapesBank) return;
  const auto& shapes = record.shapesBank->shapes;
  if (shapes.size() > GameStates::ConstantMaxShapesInBank) throw JsonShapeError("the bank has too many slots");
  for (const auto& shape : shapes)
    if (shape && !IsPlayable(*shape)) throw JsonShapeError("a shape of the bank has no blocks");
}

// Empty text means there is no save, so it gives null without an error and leaves the file where
// it is.
Record LoadGame(Palefern::IDataService& file, std::string_view step) {
  try {
    const std::string text = file.LoadData();
    const Record record = text.empty() ? nullptr : ParseJson<Record>(text);
    if (record) CheckPlayable(*record);
    return record;
  } catch (const JsonError& error) {
    Log::Error("[JQ][GamePersistenceState][{}] -> {}. Might be a corrupt file", step, error.what());
    file.SetAside();
    return nullptr;
  }
}

// A bank colour is a block's colour, or -1 for none. One that names no colour would be drawn with no picture, so a
// list that holds one is dropped: the saved bank keeps the colours its shapes were saved with.
void DropUnknownBankColours(ColourConfigDto& colours) {
  // The valid range is -1 to Total - 1; Total itself is already outside it.
  const auto unknown = [](int colour) { return colour < -1 || colour >= static_cast<int>(ShapeColor::Total); };
  if (std::ranges::none_of(colours.bankColourOverrides, unknown)) return;
  // Logged before the clear, which would leave no colours to print.
  Log::Error("[LoadJourneyBankColour] -> the bank colours {} name no colour", Join(colours.bankColourOverrides, ","));
  colours.bankColourOverrides.clear();
}

// Blank text counts as no colours here, whereas LoadGame passes anything but empty text to the
// parser.
std::shared_ptr<BankColourConfigDto> LoadBankColour(Palefern::IDataService& file) {
  try {
    const std::string text = file.LoadData();
    auto loaded = IsBlank(text) ? nullptr : ParseJson<std::shared_ptr<BankColourConfigDto>>(text);
    if (loaded && loaded->colourConfig) DropUnknownBankColours(*loaded->colourConfig);
    return loaded;
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[LoadJourneyBankColour] -> {}", error.what()),
                            LogContext::GamePersistenceState);
    file.SetAside();
    return nullptr;
  }
}

// A file that cannot be deleted must not keep a game from ending.
void Delete(Palefern::IDataService& file) {
  try {
    file.Clear();
  } catch (const FileError& error) {
    ZentrioLogger::LogError(error.what(), LogContext::GamePersistenceState);
  }
}

}  // namespace

// The journey must be loaded before its guid is read and before the bank colours are laid over it.
void GamePersistenceState::Load() {
  GamePersistenceState& state = Get();
  state.classic_ = LoadGame(state.classicFile_, "LoadClassic");
  state.journey_ = LoadGame(state.journeyFile_, "LoadJourney");
  state.CurrentlySavedJourneyLevelGuid = state.journey_ ? state.journey_->journeyLevelGuid.value_or("") : "";
  state.bankColour_ = LoadBankColour(state.bankColourFile_);
  // The separately stored colours win over those inside the journey save.
  if (state.bankColour_ && state.journey_) state.journey_->colourConfig = state.bankColour_->colourConfig;
}

// The record must not be null. Memory shares it with the caller, so a later change to it shows up
// in the getter but not in the text queued here.
void GamePersistenceState::SaveClassic(Record record) {
  Get().classic_ = record;
  Get().classicFile_.SaveDataAsync(ToJsonText(*record));
}

void GamePersistenceState::SaveJourney(Record record) {
  Get().journey_ = record;
  Get().journeyFile_.SaveDataAsync(ToJsonText(*record));
}

void GamePersistenceState::SaveJourneyBankColour(const GamePersistenceDataModel& record) {
  GamePersistenceState& state = Get();
  // The event and index come from the current JourneyLevel, not from the record, so call this
  // while the record's level is current. A level without an event is stored with id 0.
  state.bankColour_ = std::make_shared<BankColourConfigDto>(JourneyLevel::Get().EventId().value_or(0),
                                                            JourneyLevel::Get().index, record.colourConfig);
  state.bankColourFile_.SaveDataAsync(ToJsonText(*state.bankColour_));
}

void GamePersistenceState::ClearClassic() {
  Get().classic_ = nullptr;
  Delete(Get().classicFile_);
}

// The bank colours are left alone; ClearBankColourConfig drops those.
void GamePersistenceState::ClearJourney() {
  ZentrioLogger::Log("[QAV-2746][GamePersistenceModule][GamePersistenceState][ClearJourney]");
  Get().journey_ = nullptr;
  // After a clear the guid names the current level, whereas Load takes it from the save or leaves
  // it empty.
  Get().CurrentlySavedJourneyLevelGuid = JourneyLevel::Get().UniqueId();
  Delete(Get().journeyFile_);
}

void GamePersistenceState::ClearSaveForGameMode(GameModes mode) {
  if (mode == GameModes::Classic)
    ClearClassic();
  else if (mode == GameModes::Journey)
    ClearJourney();
  else
    LogModeNotKept(mode);
}

void GamePersistenceState::LogModeNotKept(GameModes mode) {
  Log::Info("[JQ][GamePersistenceModule][GamePersistenceCtrl] -> Save() -> no save is kept for mode {}", mode);
}

void GamePersistenceState::ClearBankColourConfig() {
  Log::Info("[JQ][QAV-2746][GamePersistenceModule][GamePersistenceState][ClearBankColourConfig]");
  Get().bankColour_ = nullptr;
  Delete(Get().bankColourFile_);
}

}  // namespace Kestrel
