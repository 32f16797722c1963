// Puts a game's first board and bank in place: those of a saved game, a tutorial round, a journey level, a pre-seeded
// classic game or a plain new one.
#pragma once

#include "prelude.h"

namespace Kestrel {

class ShapeBankCtrl;
struct GamePersistenceDataModel;
struct GameRoundDataModel;
struct LevelDataModel;

class LevelCtrl : public Component {
 public:
  Handle<ShapeBankCtrl> shapeBankCtrl;
  // Builds as soon as it is enabled, which leaves no room for a saved game.
  bool generateShapesOnStart = true;

  // Null for a new game. A scene restores, or starts a plain game, only once.
  void Generate(std::shared_ptr<GamePersistenceDataModel> record);
  // Builds the tutorial's current round.
  void GenerateTutorial();

 private:
  void OnEnable() override;
  void Build();
  void BuildSavedGame(const GamePersistenceDataModel& record);
  void BuildJourneyLevel(LevelDataModel& level);
  void BuildTutorialRound(const GameRoundDataModel& round);
  void BuildPreSeededGame();

  std::shared_ptr<GamePersistenceDataModel> record_;
  bool gridRefreshed_ = false, didGenerate_ = false;
};

}  // namespace Kestrel
