// The awards screen lists every journey that the player has an award set for: a banner with the journey's title, dates
// and colours, and under it the journey's medallions in rows, the collected ones shown and the rest hidden. Each build
// throws the previous banners away and starts again from the saved sets. The medallion and colour components also
// serve the lobby's page dots, the lobby's award reveal and the results banner.
#pragma once

#include "meta/journey/awards/award_set.h"
#include "prelude.h"

namespace Kestrel {

// Colours one graphic of a banner. It finds its graphic when it wakes, or when it is first asked, whichever comes
// first.
class AwardColorCtrl : public Component {
 public:
  Handle<Engine::Image> Image;  // On its own node.

  virtual void SetColors(Color mainColor, Color highlightColor) = 0;

 protected:
  void OnCreate() override { FindGraphics(); }
  virtual void FindGraphics();
};

class AwardBgColorCtrl : public AwardColorCtrl {
 public:
  void SetColors(Color mainColor, Color highlightColor) override;
};

class AwardOverlayColorCtrl : public AwardColorCtrl {
 public:
  static constexpr float DefaultOverlayAlpha = 0.5f;
  bool overrideAlphaWithDefault = true;

  void SetColors(Color mainColor, Color highlightColor) override;
};

// Colours the outline of the text on its node.
class AwardOutlineColorCtrl : public AwardColorCtrl {
 public:
  void SetColors(Color mainColor, Color highlightColor) override;

 protected:
  void FindGraphics() override;

 private:
  Handle<Text> _outline;
};

// One medallion.
class AwardImageCtrl : public Component {
 public:
  Handle<Node> mainImage;  // What is shown or hidden.
  // Where set, what a medallion not yet won shows in its place: the page that wins it.
  Handle<Text> lockedPage;

  // On every image of `mainImage` and below, and on this node's own.
  void SetAwardImages(const Sprite& sprite);
  void SetImageActive(bool active);
  // Hides the medallion, which the last level of that page of its journey (from 1) wins.
  void ShowLocked(int page);
  void DeconfigureImages();

 private:
  void CollectImages();

  std::vector<Handle<Image>> _images;
};

// One journey's banner.
class AwardVisualCtrl : public Component {
 public:
  Handle<Text> journeyTitle, journeyDate;

  void Init(const AwardSet& awardSet, bool showDate);

 protected:
  void OnCreate() override { FindColorCtrls(); }
  void OnEnable() override;

 private:
  void FindColorCtrls();
  void ShowDates(DateTime start, DateTime end);
  void PlayerStartedActivationJourney();

  std::vector<Handle<AwardColorCtrl>> _colorCtrls;
  bool _showDate = false;
};

// The list of banners.
class AwardsCtrl : public Component {
 public:
  int maxImagesPerRow = 5;
  bool generateOnStart = true;
  Handle<Node> awardsListContainer;
  Template awardVisualControlTemplate;  // With an AwardVisualCtrl.
  Template awardRowTemplate;
  Template awardImageCtrlTemplate;  // With an AwardImageCtrl.
  bool showDateInAwardBanners = false;
  bool _isGenerating = false;  // While a build runs.

  // At most one build runs; one asked for meanwhile is dropped.
  void Generate() { BuildList(); }
  void Clear() { ClearList(); }

 private:
  void OnEnable() override;
  void OnStart() override;

  Routine BuildList();
  Routine ClearList();
  void BuildAwardForSet(const AwardSet& awardSet);
  // Null when the template makes no banner.
  AwardVisualCtrl* NewBanner(const AwardSet& awardSet);
  bool BuildFromAwardNames(const AwardSet& awardSet);
  void BuildFromCurrentJourneyPages(const AwardSet& awardSet);
  // Starts a row where one is due, and gives the medallion's control.
  AwardImageCtrl* AddImage(Node& banner, Node*& row, int index);
};

// Marks a lobby page's award graphics.
struct LobbyJourneyAwardVisualCtrl : Component {};

}  // namespace Kestrel
