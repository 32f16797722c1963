// Small components of the lobby and the game screens that show a fact of the journey (its name, the level number, a
// thumbnail, the banner's colours, the level's difficulty) or hide what the journey does not allow. Each reads a state
// and writes a text, a colour, a sprite or a visibility. The level number shown to the player is the saga's general
// level + 1 while the saga is on, else the journey's own index + 1.
#pragma once

#include "prelude.h"
#include "shared/palefern/text_label_ctrls.h"

namespace Kestrel {

class LevelBtnCtrl;
struct AwardImage;

// The number of the level to play, as the player reads it.
int ShownLevelNumber();

class CurrentLevelNameTxtCtrl : public Palefern::BaseTextLabelCtrl {
  void OnStart() override;
};

class CurrentLevelNumberTxtCtrl : public Palefern::BaseTextLabelCtrl {
  void OnStart() override;
};

class GameSuccessLevelNumberTxtCtrl : public Palefern::BaseTextLabelCtrl {
 public:
  std::string journeyCompleteText = "Headers/JourneyCompleteHeader";  // A term.

 private:
  void OnStart() override;
};

struct ClearCurrentLevelDataCtrl : Component {
  static void ClearCurrentLevelData();
};

class JourneyAwardImagesCtrl : public Component {
 public:
  std::vector<Handle<Image>> awardImages;

  void Init(const AwardImage& image);
  void SetAwardImage(const Sprite& sprite);
};

class JourneyTextNameCtrl : public Component {
 public:
  Handle<Text> txtJourneyName;

 private:
  void OnEnable() override;
  void OnStart() override { Refresh(); }
  void Refresh();
};

// Colours a banner after the current journey's award set.
class JourneyBannerColorCtrl : public Component {
 public:
  Handle<Image> bannerImage, bannerHighlightImage;
  bool keepExistingHighlightImageAlpha = true;

  void OnAwardsStateReady();
  void Refresh();

 private:
  void OnEnable() override;
  void OnStart() override { Refresh(); }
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

// A journey level's first game ever.
class JourneyFirstLevelRevealCtrl : public Component {
 public:
  Event<> OnFirstLevelRevealTriggered;

  void TriggerFirstLevelReveal() { OnFirstLevelRevealTriggered.Raise(); }

 private:
  void OnEnable() override;
  void OnShapesGenerated();
};

// A page's picture from a journey's bundle, with a spinner while the bundle is on its way.
class JourneyImageCtrl : public Component {
 public:
  Handle<Image> image;
  Handle<Node> loadingSpinner;

  void SetBundleAndPageId(std::string bundleId, std::string imageName);
  void RefreshImage();
  void Clear();

 private:
  void OnDisable() override { Deregister(); }
  void Deregister();

  std::string _bundleId, _pageImageName;
};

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

// What an activation journey allows between its start and end.
class JourneyStartEndTimeCtrl : public Component {
 public:
  Handle<LevelBtnCtrl> btnJourneyPlayLevel;
  Handle<Button> btnJourneyTab, btnJourneyHomeImage;
  Handle<Node> journeyMapObj, journeyComingSoonMapObj;

  void Refresh();

 private:
  void OnEnable() override;
  void OnStart() override { Refresh(); }
};

// Turns for as long as an image shows its placeholder.
class LoadingSpinnerCtrl : public Component {
 public:
  Handle<Node> spinnerImage;
  Handle<Image> targetImage;
  Sprite referencePlaceholderImage;
  float rotationSpeed = 120;

  bool PlaceholderIsActive() const;
  void StopSpinnerRotation() { spinnerRoutine_.Stop(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Spin();

  Routine spinnerRoutine_;
};

}  // namespace Kestrel
