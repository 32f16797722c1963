/*
 * Remembers a view's parent and placement when the cache is constructed and puts them back in
 * Restore; the rest lists the JSON fields of the display records.
 */
#include "shared/data/presentation.h"

namespace Kestrel {

UiRectCacheDataModel::UiRectCacheDataModel(const Node& element)
    : parent(element.Parent()),
      anchorPos(element.position),
      scale(element.scale),
      anchorMin(element.anchorMin),
      anchorMax(element.anchorMax),
      localPos(element.LocalPosition()) {}

void UiRectCacheDataModel::Restore(Node& element) const {
  // The parent comes first, because the local position is measured within it. The local position
  // comes last, so that it is set with the anchors already back in place.
  if (parent) element.SetParent(*parent);
  element.position = anchorPos;
  element.scale = scale;
  element.anchorMin = anchorMin;
  element.anchorMax = anchorMax;
  element.SetLocalPosition(localPos);
}

void ComboItemConfigDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, textToDisplay, scoreRange, sfxName); }

void ComboConfigDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, playComboVoPercentange, comboItems); }

void LobbyJourneyVideoConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, revealVideosEnabled, idleVideosEnabled, replayPreviousJourneyVideos,
              replayCurrentJourneyVideos);
}

void FtueConfig::Members(JsonMembers& m) { JSON_FIELDS(m, mechanic, assetbundlename, titleLocKey, descriptionLockey); }

}  // namespace Kestrel
