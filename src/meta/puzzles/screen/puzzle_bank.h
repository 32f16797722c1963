// The bank under the picture: one socket per piece of the open puzzle, in the order of its pieces. A locked piece's
// socket keeps its locked look; an unlocked piece sits in its socket, scaled to fit, and leaves its silhouette there
// while it is out. The sockets are square, as many rows as the configuration gives for the piece count, and the bank
// is also the drop zone that sends a piece back.
#pragma once

#include "engine/ui/layout.h"
#include "meta/puzzles/screen/puzzle_screen_flow.h"
#include "prelude.h"

namespace Kestrel {

class PuzzlePieceDraggableCtrl;

// The first range that holds the count.
const PuzzleGridRangeConfig* FindBankRange(const PuzzlePiecesBankConfig& config, int itemCount);
// Rounded up.
int CalculateColumns(int items, int rows);
// The side of square sockets in a zone of that size.
float BankCellSide(Vec2 zone, Vec2 spacing, int columns, int rows);
// Of a piece laid into a socket: its longer side fills the socket.
float BankPieceScale(Vec2 socket, Vec2 piece);

class PuzzlePieceBankGridItemCtrl : public Component {
 public:
  Handle<Node> lockedSocket, unlockedSocket;
  std::vector<Handle<Image>> socketImages;

  void SetSocketSprites(const Sprite& sprite);
  void SetSocketActive(const Handle<Node>& socket, bool active);
  void HideLockedSocket() { SetSocketActive(lockedSocket, false); }
  void ShowUnlockedSocket() { SetSocketActive(unlockedSocket, true); }
  void HideUnlockedSocket() { SetSocketActive(unlockedSocket, false); }
};

class PuzzlePieceGridItemColorizerCtrl : public Component {
 public:
  std::vector<Handle<Image>> rarityShadowColorImages, rarityBaseColorImages, rarityHighlightColorImages;

  // A rarity without a look leaves the colours as they are.
  void Colorize(const std::string& rarity);
};

// Its rectangle is the bank's area.
class PuzzlePieceBankDropZoneCtrl : public Component {};

class PuzzlePieceBankGridCtrl : public PuzzleConfigChangedBaseCtrl {
 public:
  Template _gridItemTemplate;
  Handle<GridLayout> _gridLayout;
  Handle<Node> _gridLayoutRectTransform;
  Handle<PuzzlePieceBankDropZoneCtrl> _dropZoneCtrl;
  Handle<Group> _fadeGroup;
  // Kept free between a piece and its socket's edge on every side, so that it sits inside the socket's rim.
  float _socketPadding = 0;

  std::vector<Handle<Node>> gridCells;  // Socket i holds piece i.

  // Lays the pieces into the sockets, once they are built.
  Routine PositionItems(std::vector<Handle<PuzzlePieceDraggableCtrl>> pieces);
  void RefreshLockedAndSilhouettes(std::span<const Handle<PuzzlePieceDraggableCtrl>> pieces);
  void CreatePuzzlePieceSilhouettes(PuzzlePieceDraggableCtrl& piece, Node& socket);
  void CalculateGridCellsAndSizesDynamically(int itemCount);
  void SetFadeGroupAlpha(float alpha);
  void ClearPuzzle();
  void ClearPrevious();
  void CreateGridItems(int itemCount, std::string rarity);

 protected:
  void OnEnable() override;
  void ProcessData(PuzzlePtr puzzle) override;

 private:
  Routine BuildGrid(int itemCount, std::string rarity);

  // Unset: no build pending or its result used; false: sockets being built; true: built and sized.
  std::optional<bool> _doneBuildingGrid;
  Routine build_;
};

}  // namespace Kestrel
