/*
 * Works out which asset bundles the puzzles need now and records when the initial set is ready. A
 * change of the config or of the unlock value runs the check again, and the ids are gathered anew
 * each time instead of being stored.
 */
#include "meta/puzzles/config/puzzle_bundle_download.h"

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"

namespace Kestrel {
namespace {

// Skips empty ids and keeps the first of equal ones, so chests and puzzles that share a bundle
// list it once.
void AddOnce(std::vector<std::string>& ids, const std::string& id) {
  if (!id.empty() && std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
}

}  // namespace

void VisualDataAssetBundleDownloadIQPuzzleCtrl::SubscribeActions() {
  Listen(this, IQPuzzleConfigState::Get().ConfigChanged, [this] { TryInvokeActionResponse(); });
  Listen(this, IQPuzzleEvents::Get().PuzzleUnlockValueChanged, [this] { TryInvokeActionResponse(); });
}

// What SubscribeActions listens to ends with the component's enabled period.
void VisualDataAssetBundleDownloadIQPuzzleCtrl::UnsubscribeActions() {}

void VisualDataAssetBundleDownloadIQPuzzleCtrl::TryInvokeActionResponse() {
  VisualDataAssetBundleDownloadCtrl::TryInvokeActionResponse();
  // With no ids there is no download to wait for, so completion is handled here directly.
  if (IsActionInvokedValid() && GatherAssetBundleIds().empty()) OnAssetsFinishedDownloading();
}

bool VisualDataAssetBundleDownloadIQPuzzleCtrl::IsActionInvokedValid() { return IQPuzzleConfigState::IsEnabled(); }

std::vector<std::string> VisualDataAssetBundleDownloadIQPuzzleCtrl::GatherAssetBundleIds() {
  std::vector<std::string> ids;
  GatherGachaBundleIds(ids);
  GatherPuzzleBundleIds(ids);
  return ids;
}

void VisualDataAssetBundleDownloadIQPuzzleCtrl::GatherGachaBundleIds(std::vector<std::string>& ids) {
  if (const auto chests = GetIQPuzzleGachaConfigQry::Execute())
    for (const auto& chest : chests->gachaDataModels) AddOnce(ids, chest.assetBundleId);
}

void VisualDataAssetBundleDownloadIQPuzzleCtrl::GatherPuzzleBundleIds(std::vector<std::string>& ids) {
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  if (!section) return;
  // The next tier's pictures come one chest ahead.
  const long long reach = IQPuzzleProgressionState::PuzzleUnlockValue() + 1LL;
  for (const auto* list : {&section->puzzles, &section->grandPrizePuzzles})
    for (const auto& puzzle : *list)
      if (puzzle.UnlockValue <= reach) AddOnce(ids, puzzle.assetBundleId);
}

// The flag is set once, and later tiers do not reopen it. An empty list passes all_of, so it
// counts as downloaded.
void VisualDataAssetBundleDownloadIQPuzzleCtrl::OnAssetsFinishedDownloading() {
  if (IQPuzzleProgressionState::InitialAssetsDownloaded()) return;
  const auto ids = GatherAssetBundleIds();
  if (std::ranges::all_of(ids, VisualDataAssetBundleState::IsBundleConfigured))
    SetPuzzleInitialAssetsDownloadedCmd::Execute();
}

}  // namespace Kestrel
