// A new player's first game is the tutorial: a few prepared rounds on the classic board, in each of which only one
// shape can be placed, and placing it clears a line. This is what the rest of the game knows of it.
#pragma once

#include "prelude.h"
#include "shared/data/configs.h"
#include "shared/data/enums.h"
#include "shared/data/presentation.h"
#include "shared/palefern/observable.h"

namespace Kestrel {

struct TutorialEvents : StaticState<TutorialEvents> {
  Event<> OnTutorialStarted, OnTutorialRoundStarted, OnTutorialRoundCompleted, OnTutorialCompleted;
  // Raised by the reset after any game but a tutorial one; the score listens, and resets.
  Event<> OnNonTutorialGameReset;
};

class TutorialState : public StaticState<TutorialState> {
 public:
  // The first key is an older one, and is only ever read.
  static constexpr const char* OlderCompletedKey = "com.corvane.lumivo.didCompleteTutorial";
  static constexpr const char* CompletedKey = "com.corvane.pexora.didCompleteTutorial";

  // While it is set, no pop-up sequence starts.
  bool IsTutorialGame = false;
  // None outside a tutorial, and once it has finished.
  std::shared_ptr<const TutorialDataModel> CurrentTutorialDataModel;
  // Every set notifies, also one that changes nothing.
  Palefern::GenericObservable<int> CurrentRoundIdx{0};

  // Without the mark (lost preferences), a saved game or a journey played past its start, which the journey tells,
  // shows that the tutorial was done and writes the mark again.
  static bool DidCompleteTutorial(bool journeyPastStart = false);
  // Saves the preferences at once.
  static void SetDidCompleteTutorial(bool completed);
  // None without content, or past its last round.
  static const GameRoundDataModel* CurrentRound();
  // Drops the content, marks the tutorial completed and notifies the round index, which then names no round.
  static void FinishTutorial();
  // After a tutorial game the score is carried into the next game; after any other it is reset.
  static void ResetAfterGame();
};

struct OnboardingConfigExt {
  static constexpr const char* JourneyModeName = "journey";

  // Journey for "journey" in any case and with blanks around it; Classic for anything else.
  static GameModes GetGameModeAfterTutorial(const OnboardingConfig& config);
};

// The tutorial's rounds as the "tutorial" bundle carries them, with its shapes named from the shipped catalogue. Throws
// BadData for a record that does not read, names an unknown shape or has a round without a board.
std::shared_ptr<const TutorialDataModel> ReadTutorialDataModel(const Json& record);

}  // namespace Kestrel
