// A dot for each page of the viewed journey, under the banner: done, in play or later, and marked while in view. The
// dots are pooled, and reused when the viewed journey changes.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"

namespace Kestrel {

class AwardImageCtrl;
class NewLobbyAwardLandedCtrl;
struct AwardsVisualDataRuntimeAssets;

class RecyclingLobbyJourneyPaginationItemCtrl : public Component {
 public:
  Handle<Node> loadedContainer, loadingSpinnerContainer;
  Handle<Node> lockedObj, currentObj, completedObj, selectedObj;
  Handle<Node> leftConnectorObj, rightConnectorObj;
  Handle<AwardImageCtrl> awardImageCtrl;
  Handle<NewLobbyAwardLandedCtrl> awardLandedCtrl;  // Told the dot's page, so that it pops when its award lands.

  void Configure(int journeyId, int pageIndex);
  void Deconfigure();
  // Ends the dot's wait for its award picture; a null sprite clears the picture.
  void SetAwardImageSprite(const Sprite& sprite);
  void SetCompleted();
  void SetObjectsBasedOnPageIdx();
  void HandleConnectors();
  void HandleSelected();
  void SetLoadingSpinnerActive(bool active);
  int PageIndex() const { return pageIdx_; }
  int JourneyId() const { return journeyId_; }

 private:
  void OnEnable() override;
  void ShowAward(bool shown);

  int pageIdx_ = 0, journeyId_ = 0;
};

class RecyclingLobbyJourneyPaginationIndicatorCtrl : public Component {
 public:
  Handle<Node> pageContainer;
  Template pageTemplate;  // Builds one dot, with its item component.
  int paginationPrewarmAmount = 8;

  void SetJourneyId(int journeyId);
  void SetContainerVisibility(bool visible);
  void Hide() { SetContainerVisibility(false); }
  void RefreshAfterPageRevealed();
  void OnCurrentJourneyFullyRevealed();
  void ResetCurrentItems();
  void PrewarmPaginationItems();
  const std::vector<Handle<RecyclingLobbyJourneyPaginationItemCtrl>>& JourneyPaginationItemCtrls() const {
    return items_;
  }

 private:
  void OnStart() override { PrewarmPaginationItems(); }
  void OnDisable() override { ReleaseAwardBundle(); }
  void CreatePaginationItem();
  void CreatePageItems();
  void SetAwardImages();
  void OnRuntimeAssetsLoaded(const std::shared_ptr<AwardsVisualDataRuntimeAssets>& assets);
  void ReleaseAwardBundle();

  std::vector<Handle<RecyclingLobbyJourneyPaginationItemCtrl>> items_;
  int journeyId_ = 0;
  std::string bundleId;  // The rewards bundle whose award pictures the dots show; empty when none.
};

}  // namespace Kestrel
