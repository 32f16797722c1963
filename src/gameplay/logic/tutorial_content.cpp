/*
 * Turns the tutorial's JSON into the model that the game plays. The JSON is first read into plain
 * records that hold shapes by name, then each round is checked and rebuilt with the shapes that
 * the catalogue holds under those names. A failure throws before the model is returned, so a
 * caller gets the whole tutorial or none of it.
 */
#include "gameplay/logic/tutorial_content.h"

#include "engine/core/bytes.h"
#include "gameplay/logic/shape_catalogue.h"
#include "shared/data/board.h"
#include "shared/data/shape.h"

namespace Kestrel {
namespace {

// A round as it is written: shapes by name, and the board as 64 cell values from the top row.
struct RoundRecord {
  std::string roundInternalName, roundLocalizationKey;
  int score = 0;
  std::vector<int> gridData;
  std::vector<std::string> startingShapes;
  std::vector<ShapeColor> shapeColors;
  std::string targetShape;
  int cellIdx = 0;

  void Members(JsonMembers& m) {
    JSON_FIELDS(m, roundInternalName, roundLocalizationKey, score, gridData, startingShapes, shapeColors, targetShape,
                cellIdx);
  }
};

struct TutorialRecord {
  std::string version;
  float delayBetweenRounds = 2.125f;
  std::vector<RoundRecord> gameRounds;

  void Members(JsonMembers& m) { JSON_FIELDS(m, version, delayBetweenRounds, gameRounds); }
};

}  // namespace

std::shared_ptr<const TutorialDataModel> ReadTutorialDataModel(const Json& json) {
  const auto record = FromJson<TutorialRecord>(json);
  const auto catalogue = ShapeDatabaseService::GetDefaultShapeDatabaseFromResources();
  if (!catalogue) throw BadData("the shape catalogue is missing");
  // Starting shapes and targets both go through this lookup, so an unknown name stops the read
  // here instead of leaving a null shape in a round.
  const auto shape = [&](const std::string& name) {
    auto found = catalogue->GetShape(name);
    if (!found) throw BadData(fmt::format("the tutorial names an unknown shape \"{}\"", name));
    return found;
  };

  auto content = std::make_shared<TutorialDataModel>();
  content->version = record.version;
  content->delayBetweenRounds = record.delayBetweenRounds;
  for (const RoundRecord& round : record.gameRounds) {
    // A round with 63 values, 65 or none is refused before a grid is built from it.
    if (round.gridData.size() != kBoardCells)
      throw BadData(fmt::format("the round \"{}\" has no board of {} cells", round.roundInternalName, kBoardCells));
    auto grid = std::make_shared<GridDataModel>();
    grid->gridData = round.gridData;
    for (const std::string& name : round.startingShapes) grid->startingShapes.push_back(shape(name));
    // Comes after the loop, so that it finds the list of starting shapes filled.
    grid->FixStartingShapes();
    content->gameRounds.push_back({.roundInternalName = round.roundInternalName,
                                   .roundLocalizationKey = round.roundLocalizationKey,
                                   .score = round.score,
                                   .startingGridData = std::move(grid),
                                   .shapeColors = round.shapeColors,
                                   .targetDataModel = {shape(round.targetShape), round.cellIdx}});
  }
  return content;
}

}  // namespace Kestrel
