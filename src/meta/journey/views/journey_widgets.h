// Small components of the lobby and the game screens that show a fact of the journey: its name, a thumbnail, the
// level's difficulty. Each reads a state and writes a text, a colour, a sprite or a visibility.
#pragma once

#include "prelude.h"

namespace Kestrel {

class JourneyTextNameCtrl : public Component {
 public:
  Handle<Text> txtJourneyName;

 private:
  void OnEnable() override;
  void OnStart() override { Refresh(); }
  void Refresh();
};

// Shows the tag of a level that the configuration calls out, such as a hard one, in the colours of its entry in the
// "JourneyDifficultyTags" table.
class JourneyDifficultyTagCtrl : public Component {
 public:
  bool usedInGame = false;
  std::vector<Handle<Node>> visualParent;
  std::vector<Handle<Graphic>> shadowGraphics, baseGraphics, highlightGraphics;
  std::vector<Handle<Text>> difficultyTagTitles;

  void UpdateDifficultyTags();

 private:
  void OnEnable() override;
  void SetVisible(bool visible) const;
};

// The looks of the tags, as the table "JourneyDifficultyTags" of the visual databases.
struct VisualDatabaseDataModel;
std::shared_ptr<VisualDatabaseDataModel> JourneyDifficultyTagVisuals();

// The current journey's first page, small.
class JourneyThumbnailCtrl : public Component {
 public:
  Handle<Node> journeyImgContainerInMainPanel;
  Handle<Image> imgThumbnail;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { OnJourneyRefreshed(); }
  void OnDisable() override;
  void OnJourneyRefreshed();

  std::string bundleId_;
};

}  // namespace Kestrel
