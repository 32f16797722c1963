// What the player sees of an apple crate: the apples lying in it, the counter, the lid that bursts off, the shake when
// a line clears through it, the apples that fly out in an arc to their cells, and the pieces it breaks into. The rules
// of the crate drive all of it; a released apple becomes a board apple only once its flight has landed.
#pragma once

#include "gameplay/mechanics/apples/apple_crates.h"
#include "prelude.h"

namespace Kestrel {

class BoxDamageEffectCtrl;
struct BoxConfigDataModel;

// The flight of a released apple. It shares its names with the flight of a flower's seed.
struct AppleCrateFlightConfig {
  float timeBetweenSeedSpawns = 0.1f;  // Between the apples of one release.
  float speedInPixelsPerSecond = 1000;
  float seedHeightInPixels = 500;  // Added to every flight's distance when its time is reckoned.
  float seedScaleAtTopOfArc = 2;
  Ease seedMoveEase = Ease::InOutSine, seedScaleUpEase = Ease::OutQuad, seedScaleDownEase = Ease::InQuad,
       seedRotationEase = Ease::OutQuad;
  int seedNumRotations = 1;
};

// An apple in the crate, or flying out of it. One that is taken away on the way never lands: that happens only when
// its board is loaded anew or its scene goes.
class AppleCrateAppleCtrl : public Component {
 public:
  Handle<Image> image;
  Handle<Node> scaleRoot;  // Its own node unless set.
  std::shared_ptr<AppleCrateFlightConfig> animConfig;
  Handle<Node> _parentContainer;  // Where it flies: above the board.

  // A little hop as the crate shakes.
  void PlaySecondaryMotion();
  void MoveToTarget(GridTileUiCtrl& tile, int index, std::function<void()> done);

 protected:
  void OnDisable() override;

 private:
  Routine Fly(Handle<GridTileUiCtrl> tile, int index);
  void Land();

  std::function<void()> done_;
  bool _dynamicGridUpdating = false;
};

// The most apples that a crate shows; those of a fuller crate beyond them come out of the heap anew.
inline constexpr int kAppleCrateSlots = 10;

// The number that each shown apple leaves at: for n apples shown, slot i leaves when the crate's count is the i-th
// number, so that they leave from all over the heap.
const std::vector<int>& AppleCrateReleaseNumbers(int shown);

// The heap of apples in a crate, as both engines' crates lay it out and stir it.
struct AppleCrateHeap {
  float topPadding = 12, bottomPadding = 12, edgePadding = 12, maxSeparation = 32, appleWidth = 96;
  // The apples' hops as the crate shakes: the wait before the first, and between one and the next.
  float delayBeforeStartingAppleSequences = 0.25f, delayBetweenEachAppleSequence = 0.01f;

  // Where slot i of n shown lies from the centre of a crate of that size: the lower row takes the odd one, and each
  // row is centred, its apples no further apart than maxSeparation and within the edges.
  Vec2 SlotPosition(int slot, int shown, Vec2 area) const;
};

// The lid, which bursts off at the first clear through the crate, as a broken box's pieces do.
class AppleCrateLidCtrl : public Component {
 public:
  Handle<Node> crateLid;  // Its own node unless set.
  Handle<BoxDamageEffectCtrl> lidPhysics;
  std::shared_ptr<const BoxConfigDataModel> lidPhysicsConfig;
  bool autoPlay = false;

  void Play();

 protected:
  void OnEnable() override;
};

class AppleCrateViewCtrl : public AppleCrateAnimationCtrl {
 public:
  std::vector<Handle<AppleCrateAppleCtrl>> appleCtrls;
  Handle<Text> appleCounterText;
  Handle<Node> body;  // What shakes: its own node unless set.
  Handle<AppleCrateLidCtrl> lid;
  Template flyingAppleTemplate;  // Carries an AppleCrateAppleCtrl.
  Template breakEffectTemplate;  // Carries a BoxDamageEffectCtrl.
  std::shared_ptr<const BoxConfigDataModel> boxConfig;
  AppleCrateHeap heap;
  float shakeStrength = 14, shakeSeconds = 0.45f;

  bool IsShaking() const override { return _isAnimating; }
  void Shake(int applesLeft) override;
  bool FlyApple(GridTileUiCtrl& tile, int flightIndex, int releaseNumber, std::function<void()> landed) override;
  void Show(const std::shared_ptr<AppleDataModel>& type, int count, bool hasLid) override;
  void ShowCount(int applesLeft) override;
  void KnockLid() override;
  void Break() override;

 private:
  Routine SecondaryMotion(int apples);
  Node& FlightContainer() const;

  std::shared_ptr<AppleDataModel> appleType_;
  std::map<int, Handle<AppleCrateAppleCtrl>> _crateReleaseOrder;
  bool _isAnimating = false;
  Tween shake_;
};

}  // namespace Kestrel
