// Plays the reveal of a page's newly won cells in three stages that overlap: each cell turns into a block while a copy
// of it pops in, a row whose last level cell has its block is swept open onto the picture, and once the page's last
// level cell is uncovered, or at once for a finished page with nothing left to show, the whole picture is revealed
// under a board-clear pattern. While any stage runs the lobby hears that a reveal is active.
#pragma once

#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/list/lobby_states.h"

namespace Kestrel {

class BoardClearConfigRunnerCtrl;
class BoardClearGridCtrl;
class EndlessScrollGridItemCellCtrl;
class PoolCtrl;

// Plays the board-clear pattern over a page; its canvas catches every click meanwhile.
class LobbyPageRevealCtrl : public Component {
 public:
  Handle<Node> canvas;

  // Neither callback is called without the two board-clear components on this node. A run that a new one replaces has
  // both its callbacks called as the new one starts.
  void PlayPageRevealAnimation(std::function<void()> onEnterComplete, std::function<void()> onComplete);

 private:
  void OnCreate() override;

  Handle<BoardClearGridCtrl> _gridCtrl;
  Handle<BoardClearConfigRunnerCtrl> _configRunner;
  Handle<Node> _clickBlocker;
  std::function<void()> _onEnterComplete, _onComplete;  // Those of the run under way; each is called once.
};

class LobbyJourneyPageGridRevealCtrl : public Component {
 public:
  Handle<LobbyPageRevealCtrl> lobbyPageRevealCtrl;
  Handle<Node> gridContainer;
  Handle<PoolCtrl> poolCtrl;  // Row sweeps; its maximum covers the sweeps that can be in flight at once.
  Handle<Node> blockRevealContainer;
  Handle<PoolCtrl> blockRevealPoolCtrl;  // Each item carries a GridCellImageAnimatorCtrl.
  float secondsBetweenBlockReveals = 0.05f, secondsBeforeRowReveal = 0.05f;
  float rowRevealDuration = 0.75f;  // The pooled sweep's own lifetime covers this and its particles' fading.
  float secondsBeforePageCompleteReveal = 0.5f;
  int cellSize = 90;  // How far before the row's first cell a sweep starts, and after its last it ends.

  int revealingCells = 0, revealingRows = 0, revealingPages = 0;  // The stages in flight, of every run.

  void ProcessJourneyCellReveal(std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells, LobbyPageHandle page);
  // In the container's own space; (0, 0) without either.
  static Vec2 GetCellPosition(const EndlessScrollGridItemCellCtrl* cell, const Node* container);

 private:
  void OnEnable() override;
  void OnDisable() override { blockReveal_.Stop(); }

  Routine BlockReveal(std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells, LobbyPageHandle page);
  void RevealBlock(EndlessScrollGridItemCellCtrl& cell);
  // A sweep that does not finish the page has no page reveal to run.
  Routine RowSweep(Handle<EndlessScrollGridItemCellCtrl> lastCellInRow, LobbyPageHandle page, LobbyPagePtr record,
                   std::function<void()> pageReveal);
  Routine PageReveal(LobbyPageHandle page, LobbyPagePtr record);
  void CompletePage(const LobbyPageHandle& page, const LobbyPagePtr& record);
  void EndTest();

  Routine blockReveal_;
};

}  // namespace Kestrel
