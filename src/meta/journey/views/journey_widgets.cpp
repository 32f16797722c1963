#include "meta/journey/views/journey_widgets.h"

#include "gameplay/presentation/visual_databases.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/game_stats.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/journey/views/journey_ctrl.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/data/journey.h"
#include "shared/palefern/utils.h"
#include "shared/services/logger.h"

namespace Kestrel {

int ShownLevelNumber() {
  return (SagaState::IsSagaEnabled() ? SagaState::GetLevelIdx() : JourneyState::CurrentLevelIndex()) + 1;
}

void CurrentLevelNameTxtCtrl::OnStart() { SetTextValue(JourneyState::GetCurrentLevelName()); }

void CurrentLevelNumberTxtCtrl::OnStart() { SetTextValue(std::to_string(ShownLevelNumber())); }

void GameSuccessLevelNumberTxtCtrl::OnStart() {
  SetTextValue(JourneyState::HasMoreLevels() ? std::to_string(ShownLevelNumber()) : Term(journeyCompleteText));
}

void ClearCurrentLevelDataCtrl::ClearCurrentLevelData() { JourneyState::SetCurrentLevelData(nullptr); }

void JourneyAwardImagesCtrl::Init(const AwardImage& image) {
  if (image.image == AwardImage().image && image.levelNumber == AwardImage().levelNumber)
    return ZentrioLogger::LogError(" -> awardImage is default", LogContext::JourneyAwardImagesCtrl);
  SetAwardImage(image.image);
}

void JourneyAwardImagesCtrl::SetAwardImage(const Sprite& sprite) {
  if (!sprite) return ZentrioLogger::LogError(" -> sprite is null", LogContext::JourneyAwardImagesCtrl);
  if (awardImages.empty())
    return Log::Warning("[JQ][JourneyAwardImagesCtrl] -> {} has no award images", GetNode().name);
  for (const Handle<Image>& image : awardImages)
    if (image) image->sprite = sprite;
}

void JourneyTextNameCtrl::OnEnable() {
  Listen(this, JourneyEvents::Get().GameServerEventsDataModelChanged, &JourneyTextNameCtrl::Refresh);
  Listen(this, JourneyEvents::Get().CurrentJourneyDataModelChanged, &JourneyTextNameCtrl::Refresh);
}

void JourneyTextNameCtrl::Refresh() {
  const bool reloading = SagaState::Get().HACK_IsReloadWhenNewJourney;
  ZentrioLogger::Log(
      fmt::format("[JQ][JourneyModule][JourneyTextNameCtrl][GameServerEventsDataModelChanged] -> {}", reloading));
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (reloading || !journey || journey->TitleTranslationKey.empty() || !txtJourneyName) return;
  if (std::string title = Term(journey->TitleTranslationKey); !title.empty()) txtJourneyName->text = std::move(title);
}

void JourneyBannerColorCtrl::OnEnable() {
  Listen(this, AwardsEvents::Get().CurrentAwardsSetChanged, [this] {
    ZentrioLogger::Log("[JourneyModule][JourneyBannerColorCtrl] -> CurrentAwardsSetChanged()");
    Refresh();
  });
}

void JourneyBannerColorCtrl::OnAwardsStateReady() {
  ZentrioLogger::Log("[JourneyModule][JourneyBannerColorCtrl] -> OnAwardsStateReady()");
  Refresh();
}

void JourneyBannerColorCtrl::Refresh() {
  const AwardSetPtr set = AwardsState::CurrentAwardSet();
  if (!set) return;
  if (bannerImage) bannerImage->color = Palefern::Utils::HtmlStringToColor(set->bannerMainColor);
  if (!bannerHighlightImage) return;
  const Color highlight = Palefern::Utils::HtmlStringToColor(set->bannerHighlightColor);
  bannerHighlightImage->color =
      keepExistingHighlightImageAlpha ? highlight.WithAlpha(bannerHighlightImage->color.a) : highlight;
}

void JourneyDifficultyTagCtrl::OnEnable() {
  Listen(this, GameServerState::Get().GameServerConfig.JourneyDifficultyTag.ValueChanged,
         &JourneyDifficultyTagCtrl::UpdateDifficultyTags);
  UpdateDifficultyTags();
}

void JourneyDifficultyTagCtrl::SetVisible(bool visible) const {
  for (const Handle<Node>& parent : visualParent)
    if (parent) parent->SetActive(visible);
}

void JourneyDifficultyTagCtrl::UpdateDifficultyTags() {
  const JourneyDifficultyTagConfigDataModel& config =
      GameServerState::Get().GameServerConfig.JourneyDifficultyTag.GetValue();
  const auto level = JourneyState::GetCurrentLevelGameServerLevelDataModel();
  const bool allowed = !JourneyState::JourneyCompleted() &&
                       (!usedInGame || GameStates::Get().GameMode() != GameModes::Classic) && config.enabled &&
                       !config.difficultyTags.empty() && level && level->levelDifficulty != DifficultyRatings::None;
  SetVisible(false);
  if (!allowed) return;
  // The first tag for the difficulty decides, even when a later one is enabled.
  const auto tag = std::ranges::find(config.difficultyTags, level->levelDifficulty,
                                     &JourneyDifficultyTagConfigContainer::difficulty);
  if (tag == config.difficultyTags.end() || !tag->enabled) return;
  const auto look = GetVisualDataQry::Execute<JourneyDifficultyTagVisualData>(
      VisualDataConstants::JourneyDifficultyTagVisualDatabaseID, EnumName(level->levelDifficulty));
  if (!look) return;
  SetVisible(true);
  const auto paint = [](const std::vector<Handle<Graphic>>& graphics, Color color) {
    for (const Handle<Graphic>& graphic : graphics)
      if (graphic) graphic->color = color;
  };
  paint(shadowGraphics, usedInGame ? look->gameShadowColor : look->shadowColor);
  paint(baseGraphics, usedInGame ? look->gameBaseColor : look->baseColor);
  paint(highlightGraphics, usedInGame ? look->gameHighlightColor : look->highlightColor);
  for (const Handle<Text>& title : difficultyTagTitles)
    if (title) title->SetTerm(look->title);
}

std::shared_ptr<VisualDatabaseDataModel> JourneyDifficultyTagVisuals() {
  const auto tag = [](DifficultyRatings difficulty, std::uint32_t highlight, std::uint32_t base, std::uint32_t shadow) {
    auto look = std::make_shared<JourneyDifficultyTagVisualData>();
    look->VisualID = EnumName(difficulty);
    look->highlightColor = look->gameHighlightColor = Color::Hex(highlight);
    look->baseColor = look->gameBaseColor = Color::Hex(base);
    look->shadowColor = look->gameShadowColor = Color::Hex(shadow);
    look->title = "Difficulty/" + look->VisualID;
    return look;
  };
  return std::make_shared<VisualDatabaseDataModel>(
      VisualDatabaseDataModel{VisualDataConstants::JourneyDifficultyTagVisualDatabaseID,
                              {tag(DifficultyRatings::Hard, 0xFF9A9A, 0xF5484F, 0xB3232F),
                               tag(DifficultyRatings::SuperHard, 0xCBB0FF, 0x9B6BFF, 0x6339C8)}});
}

void JourneyFirstLevelRevealCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnShapesGenerated, &JourneyFirstLevelRevealCtrl::OnShapesGenerated);
}

void JourneyFirstLevelRevealCtrl::OnShapesGenerated() {
  GameEvents::Get().OnShapesGenerated.Unsubscribe(*this);
  const GameStates& states = GameStates::Get();
  if (states.GameMode() == GameModes::Journey && GameStats::Get().PlayerTotalJourneyPlaySessions <= 1 &&
      states.GameStartType == GameStartTypes::New && SagaState::GetLevelIdx() <= 0)
    OnFirstLevelRevealTriggered.Raise();
}

void JourneyImageCtrl::SetBundleAndPageId(std::string bundleId, std::string imageName) {
  if (bundleId != _bundleId) Deregister();
  _bundleId = std::move(bundleId);
  _pageImageName = std::move(imageName);
}

void JourneyImageCtrl::RefreshImage() {
  if (loadingSpinner) {
    loadingSpinner->SetActive(true);
    if (image) image->GetNode().SetActive(false);
  }
  VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
      *this, _bundleId, [this, name = _pageImageName](std::shared_ptr<JourneyVisualDataRuntimeAssets> assets) {
        // An answer for a page that this no longer shows is dropped.
        if (!assets || name != _pageImageName) return;
        if (image) {
          image->sprite = assets->GetSpriteFromPageName(name);
          image->GetNode().SetActive(true);
        }
        if (loadingSpinner) loadingSpinner->SetActive(false);
      });
}

void JourneyImageCtrl::Deregister() {
  if (!_bundleId.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, _bundleId);
}

void JourneyImageCtrl::Clear() {
  if (image) image->sprite = {};
  Deregister();
  _bundleId.clear();
  _pageImageName.clear();
}

void JourneyThumbnailCtrl::OnCreate() {
  if (journeyImgContainerInMainPanel) journeyImgContainerInMainPanel->SetActive(false);
}

void JourneyThumbnailCtrl::OnEnable() {
  Listen(this, JourneyEvents::Get().CurrentJourneyDataModelChanged, &JourneyThumbnailCtrl::OnJourneyRefreshed);
  Listen(this, JourneyEvents::Get().OnGameServerJourneyDataModelChanged, &JourneyThumbnailCtrl::OnJourneyRefreshed);
}

void JourneyThumbnailCtrl::OnDisable() {
  if (!bundleId_.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, bundleId_);
}

void JourneyThumbnailCtrl::OnJourneyRefreshed() {
  ZentrioLogger::Log("[OnJourneyRefreshed]", LogContext::JourneyThumbnailCtrl);
  try {
    bundleId_ = GetCurrentJourneyAssetBundleIDQry::Execute();
    VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
        *this, bundleId_, [this](std::shared_ptr<JourneyVisualDataRuntimeAssets> assets) {
          if (!assets) return;
          const auto pages = JourneyPaginationState::CurrentJourneyPagination();
          const int journeyId = SagaState::GetCurrentJourneyId();
          if (!pages)
            return ZentrioLogger::Log(fmt::format(
                "[JQ][JourneyThumbnailCtrl][HandleAssetBundleV3] -> Journey JSON data requires lobbyPaginationGridData "
                "for new Saga. bundleID: {}, currentJourneyId: {}",
                bundleId_, journeyId));
          if (pages->empty())
            return ZentrioLogger::LogError("Journey JSON data requires lobbyPaginationGridData for new Saga",
                                           LogContext::JourneyThumbnailCtrl);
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

void JourneyStartEndTimeCtrl::OnEnable() {
  Listen(this, JourneyEvents::Get().GameServerEventsDataModelChanged, &JourneyStartEndTimeCtrl::Refresh);
}

void JourneyStartEndTimeCtrl::Refresh() {
  const auto show = [](const auto& target, bool active) {
    if (target) target->GetNode().SetActive(active);
  };
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey) {
    if (journeyMapObj) journeyMapObj->SetActive(false);
    if (journeyComingSoonMapObj) journeyComingSoonMapObj->SetActive(true);
    show(btnJourneyPlayLevel, false);
    show(btnJourneyHomeImage, false);
    return;
  }
  if (JourneyState::JourneyCompleted()) return;
  show(btnJourneyPlayLevel, true);
  show(btnJourneyHomeImage, true);
  const auto start = ActivationJourneyState::GetStartTime(), end = ActivationJourneyState::GetEndTime();
  if (journey->JourneyType != JourneyTypes::Activation || !start || !end || *end < DateTime::Now()) return;
  if (journeyMapObj) journeyMapObj->SetActive(true);
  if (journeyComingSoonMapObj) journeyComingSoonMapObj->SetActive(false);
}

bool LoadingSpinnerCtrl::PlaceholderIsActive() const {
  return !targetImage || !targetImage->sprite || targetImage->sprite == referencePlaceholderImage;
}

// A new journey brings new pictures, which show the placeholder until they are loaded.
void LoadingSpinnerCtrl::OnEnable() {
  const auto show = [this] { spinnerRoutine_ = Spin(); };
  JourneyEvents& events = JourneyEvents::Get();
  events.CurrentJourneyDataModelChanged.Subscribe(*this, show);
  events.OnGameServerJourneyDataModelChanged.Subscribe(*this, show);
  show();
}

void LoadingSpinnerCtrl::OnDisable() {
  JourneyEvents::Get().CurrentJourneyDataModelChanged.Unsubscribe(*this);
  JourneyEvents::Get().OnGameServerJourneyDataModelChanged.Unsubscribe(*this);
  StopSpinnerRotation();
  spinnerImage->SetActive(false);
}

Routine LoadingSpinnerCtrl::Spin() {
  spinnerImage->SetActive(true);
  for (; PlaceholderIsActive(); co_await NextFrame()) spinnerImage->rotation -= rotationSpeed * Time::Get().delta;
  spinnerImage->SetActive(false);
}

}  // namespace Kestrel
