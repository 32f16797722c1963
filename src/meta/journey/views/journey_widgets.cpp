/*
 * Redraws small journey displays whenever the state behind them changes. The components subscribe
 * when enabled, and their handlers take no value from the event but read the current state again,
 * so a repeated or late event does no harm. The name and the thumbnail keep what they show when
 * data is missing, while the difficulty tag is hidden first and shown again only once its look is
 * found. That look comes from a visual database keyed by the name of the difficulty, and the table
 * built here uses the same keys.
 */
#include "meta/journey/views/journey_widgets.h"

#include "gameplay/core/game_states.h"
#include "gameplay/presentation/visual_databases.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {

// Subscribes only; the first text is set by OnStart, which calls Refresh itself.
void JourneyTextNameCtrl::OnEnable() {
  Listen(this, JourneyEvents::Get().GameServerEventsDataModelChanged, &JourneyTextNameCtrl::Refresh);
  Listen(this, JourneyEvents::Get().CurrentJourneyDataModelChanged, &JourneyTextNameCtrl::Refresh);
}

void JourneyTextNameCtrl::Refresh() {
  const bool reloading = SagaState::Get().HACK_IsReloadWhenNewJourney;
  ZentrioLogger::Log(
      fmt::format("[JQ][JourneyModule][JourneyTextNameCtrl][GameServerEventsDataModelChanged] -> {}", reloading));
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  // While the lobby reloads for a new journey the old title stays, rather than changing just
  // before the reload.
  if (reloading || !journey || journey->TitleTranslationKey.empty() || !txtJourneyName) return;
  // A key that yields no text also leaves the old title in place.
  if (std::string title = Term(journey->TitleTranslationKey); !title.empty()) txtJourneyName->text = std::move(title);
}

void JourneyDifficultyTagCtrl::OnEnable() {
  Listen(this, GameServerState::Get().GameServerConfig.JourneyDifficultyTag.ValueChanged,
         &JourneyDifficultyTagCtrl::UpdateDifficultyTags);
  // The subscription reports later changes of the configuration, so the present one is applied
  // here.
  UpdateDifficultyTags();
}

// Unset entries in the list are skipped.
void JourneyDifficultyTagCtrl::SetVisible(bool visible) const {
  for (const Handle<Node>& parent : visualParent)
    if (parent) parent->SetActive(visible);
}

void JourneyDifficultyTagCtrl::UpdateDifficultyTags() {
  const JourneyDifficultyTagConfigDataModel& config =
      GameServerState::Get().GameServerConfig.JourneyDifficultyTag.GetValue();
  const auto level = JourneyState::GetCurrentLevelGameServerLevelDataModel();
  // The level is tested before its difficulty is read, as there may be none. The game mode matters
  // only to a tag used in the game, which stays hidden in Classic; a lobby tag ignores the mode.
  const bool allowed = !JourneyState::JourneyCompleted() &&
                       (!usedInGame || GameStates::Get().GameMode() != GameModes::Classic) && config.enabled &&
                       !config.difficultyTags.empty() && level && level->levelDifficulty != DifficultyRatings::None;
  // Hidden before anything is decided, so that each early return below leaves no tag of an earlier
  // level on the screen.
  SetVisible(false);
  if (!allowed) return;
  // The first tag for the difficulty decides, even when a later one is enabled.
  const auto tag = std::ranges::find(config.difficultyTags, level->levelDifficulty,
                                     &JourneyDifficultyTagConfigContainer::difficulty);
  // A first match that is switched off ends the search: with Hard disabled and then Hard enabled
  // in the list, no tag is shown.
  if (tag == config.difficultyTags.end() || !tag->enabled) return;
  // The enum's name is the key, so an entry's VisualID must be spelled exactly like it. A
  // difficulty without an entry shows no tag, even if the configuration enables it.
  const auto look = GetVisualDataQry::Execute<JourneyDifficultyTagVisualData>(
      VisualDataConstants::JourneyDifficultyTagVisualDatabaseID, EnumName(level->levelDifficulty));
  if (!look) return;
  SetVisible(true);
  const auto paint = [](const std::vector<Handle<Graphic>>& graphics, Color color) {
    for (const Handle<Graphic>& graphic : graphics)
      if (graphic) graphic->color = color;
  };
  // Each look carries two sets of colours, one for the lobby and one for the game.
  paint(shadowGraphics, usedInGame ? look->gameShadowColor : look->shadowColor);
  paint(baseGraphics, usedInGame ? look->gameBaseColor : look->baseColor);
  paint(highlightGraphics, usedInGame ? look->gameHighlightColor : look->highlightColor);
  for (const Handle<Text>& title : difficultyTagTitles)
    if (title) title->SetTerm(look->title);
}

// Only the two difficulties listed at the end have a look. To tag another one, it needs an entry
// here as well as in the configuration.
std::shared_ptr<VisualDatabaseDataModel> JourneyDifficultyTagVisuals() {
  const auto tag = [](DifficultyRatings difficulty, std::uint32_t highlight, std::uint32_t base, std::uint32_t shadow) {
    auto look = std::make_shared<JourneyDifficultyTagVisualData>();
    // The same EnumName call that UpdateDifficultyTags searches with, so the keys agree.
    look->VisualID = EnumName(difficulty);
    // Lobby and game get the same colour here, though the look could hold different ones.
    look->highlightColor = look->gameHighlightColor = Color::Hex(highlight);
    look->baseColor = look->gameBaseColor = Color::Hex(base);
    look->shadowColor = look->gameShadowColor = Color::Hex(shadow);
    // A translation term rather than finished text: the prefix followed by the difficulty's name.
    look->title = "Difficulty/" + look->VisualID;
    return look;
  };
  return std::make_shared<VisualDatabaseDataModel>(
      VisualDatabaseDataModel{VisualDataConstants::JourneyDifficultyTagVisualDatabaseID,
                              {tag(DifficultyRatings::Hard, 0xFF9A9A, 0xF5484F, 0xB3232F),
                               tag(DifficultyRatings::SuperHard, 0xCBB0FF, 0x9B6BFF, 0x6339C8)}});
}

void JourneyThumbnailCtrl::OnCreate() {
  if (journeyImgContainerInMainPanel) journeyImgContainerInMainPanel->SetActive(false);
}

void JourneyThumbnailCtrl::OnEnable() {
  Listen(this, JourneyEvents::Get().CurrentJourneyDataModelChanged, &JourneyThumbnailCtrl::OnJourneyRefreshed);
  Listen(this, JourneyEvents::Get().OnGameServerJourneyDataModelChanged, &JourneyThumbnailCtrl::OnJourneyRefreshed);
}

void JourneyThumbnailCtrl::OnDisable() {
  // The id is empty until a refresh has found a bundle, and then there is no use to end.
  if (!bundleId_.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, bundleId_);
}

void JourneyThumbnailCtrl::OnJourneyRefreshed() {
  ZentrioLogger::Log("[OnJourneyRefreshed]", LogContext::JourneyThumbnailCtrl);
  try {
    // Kept in a member because OnDisable and the log line in the callback need it after this call.
    bundleId_ = GetCurrentJourneyAssetBundleIDQry::Execute();
    VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
        *this, bundleId_, [this](std::shared_ptr<JourneyVisualDataRuntimeAssets> assets) {
          // Without assets the present picture stays. Pages and journey id are read inside the
          // callback, so they are those of the moment when the assets arrive.
          if (!assets) return;
          const auto pages = JourneyPaginationState::CurrentJourneyPagination();
          const int journeyId = SagaState::GetCurrentJourneyId();
          // Having no pages is merely logged, while a list that is there but empty is reported as
          // an error. This check must come before the list is opened.
          if (!pages)
            return ZentrioLogger::Log(fmt::format(
                "[JQ][JourneyThumbnailCtrl][HandleAssetBundleV3] -> Journey JSON data requires lobbyPaginationGridData "
                "for new Saga. bundleID: {}, currentJourneyId: {}",
                bundleId_, journeyId));
          if (pages->empty())
            return ZentrioLogger::LogError("Journey JSON data requires lobbyPaginationGridData for new Saga",
                                           LogContext::JourneyThumbnailCtrl);
          // The first page stands for the whole journey, and its image name selects the sprite.
          const std::string& name = pages->front().journeyImageName;
          const Sprite sprite = assets->GetSpriteFromPageName(name);
          if (!sprite)
            return ZentrioLogger::LogError("Can't find sprite with name (" + name + ") at index 0",
                                           LogContext::JourneyThumbnailCtrl);
          if (imgThumbnail) imgThumbnail->sprite = sprite;
        });
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[OnJourneyRefreshed] -> {}", error.what()), LogContext::JourneyThumbnailCtrl);
  }
}

}  // namespace Kestrel
