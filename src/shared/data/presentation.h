// The data behind what the player is shown: combo feedback, introductions, the tutorial, lobby videos, and the places
// of views that are put back later.
// It offers each record's JSON form (its Members); this game builds the combo, introduction and lobby video
// configurations in code, and no program of this game reads or writes them.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct ComboItemConfigDataModel {
  std::string textToDisplay;
  Vec2i scoreRange{};
  std::string sfxName;

  void Members(JsonMembers& m);
};

struct ComboConfigDataModel {
  float playComboVoPercentange = 0.5f;  // Despite its name, the chance that the voice stays silent.
  std::vector<ComboItemConfigDataModel> comboItems;

  void Members(JsonMembers& m);
};

struct LobbyJourneyVideoConfig {
  bool enabled = false, revealVideosEnabled = false, idleVideosEnabled = false;
  bool replayPreviousJourneyVideos = false, replayCurrentJourneyVideos = false;

  static LobbyJourneyVideoConfig Default() { return {.revealVideosEnabled = true}; }
  void Members(JsonMembers& m);
};

// The introduction of one mechanic.
struct FtueConfig {
  std::string mechanic, assetbundlename, titleLocKey, descriptionLockey;

  void Members(JsonMembers& m);
};

// The shape to place, and the board cell to place it on.
struct GameRoundShapeTargetDataModel {
  std::shared_ptr<ShapeData> shapeData;
  int cellIdx = 0;
};

struct GameRoundDataModel {
  std::string roundInternalName, roundLocalizationKey;
  int score = 0;  // At the start of the round.
  std::shared_ptr<GridDataModel> startingGridData;
  std::vector<ShapeColor> shapeColors;
  GameRoundShapeTargetDataModel targetDataModel;
};

struct TutorialDataModel {
  std::string version;
  float delayBetweenRounds = 2.125f;
  std::vector<GameRoundDataModel> gameRounds;
};

struct UiRectCacheDataModel {
  explicit UiRectCacheDataModel(const Node& element);

  Handle<Node> parent;
  Vec2 anchorPos, scale, anchorMin, anchorMax, localPos;

  // An element whose former parent is gone stays under its present one.
  void Restore(Node& element) const;
};

}  // namespace Kestrel
