// Whatever the player must not interrupt switches on a named blocker of touches, of the back key or of both. A key is
// one entry however often it is switched on, and a watchdog removes any that outlives its limit, so a forgotten release
// cannot lock the game. The context "input-blocker" is "on" while touches are blocked.
#pragma once

#include "prelude.h"

namespace Engine {
class Button;
}

namespace Kestrel {

class InputBlockerState : public StaticState<InputBlockerState> {
 public:
  static constexpr float SECONDS_BETWEEN_CHECKS = 0.5f;

  struct InputBlocker {
    std::string InputBlockerKey;
    float MaxExpectedLength = 0;
    bool BlocksTouchState = true;
    bool BlocksHardwareState = true;
  };
  struct InputBlockerInstance {
    InputBlocker blocker;  // As first registered.
    float currentTimer = 0;
  };

  static bool TouchInputBlocked() { return !Get().touchInputBlockingList_.empty(); }
  static bool HardwareInputBlocked() { return !Get().hardwareInputBlockingList_.empty(); }
  static std::vector<std::string> GetAllActiveInputBlockerKeys(bool touchBlockers, bool hardwareBlockers);
  // Features go through SetGlobalInputBlockerActiveStateCmd.
  static void RegisterInputBlocker(const InputBlocker& blocker, bool enabled);

  void Init() { CheckInputBlockerState(); }

  std::vector<InputBlockerInstance> RegisteredBlockers;

 private:
  void Register(const InputBlocker& blocker);
  void Unregister(const std::string& key);
  void RefreshInputBlockerState() const;
  void RefreshCrashMetadata() const;
  Routine CheckInputBlockerState();
  void CheckInputBlockers();

  std::set<std::string> touchInputBlockingList_, hardwareInputBlockingList_;
};

struct InputBlockers {
  using Row = const InputBlockerState::InputBlocker;
  static inline Row InputBlocker_Lobby_Animation{"Lobby_Animation", 20};
  static inline Row InputBlocker_Ftue{"Ftue", 300, false, true};
  static inline Row InputBlocker_SnappingScroll_Scrolling{"SnappingScroll_Scrolling", 5};
  static inline Row InputBlocker_LobbyJourneyRecyclableScrollRect_Scrolling{
      "LobbyJourneyRecyclableScrollRect_Scrolling", 5};
  static inline Row InputBlocker_PuzzleGame_GrandPrizeCollectionReveal{"PuzzleGame_GrandPrizeCollectionReveal", 7};
  static inline Row InputBlocker_PuzzleGame_Ftue{"PuzzleGame_Ftue", 10};
  static inline Row InputBlocker_PuzzleGame_CompletionReveal{"PuzzleGame_CompletionReveal", 7};
  static inline Row InputBlocker_Gameplay_FtueVideo{"Gameplay_FtueVideo", 5};
  static inline Row InputBlocker_Gameplay_Powerup{"Gameplay_Powerup", 10};
  static inline Row InputBlocker_Gameplay_Powerup_Rewarded_Video{"Gameplay_Powerup_Rewarded_Video", 2.5f};
  static inline Row InputBlocker_Scene_Load{"Scene_Load", 1};
  static inline Row LeaguesInputBlocker{"Leagues", 3};
};

// Ignores a blocker without a key or a limit.
struct SetGlobalInputBlockerActiveStateCmd {
  static void Execute(const InputBlockerState::InputBlocker& inputBlocker, bool enabled);
};

// A blocker of touches and the back key whose name is chosen at run time. It is on from construction until Dispose.
class InputBlock {
 public:
  InputBlock(std::string key, float length);
  void Dispose() const { SetGlobalInputBlockerActiveStateCmd::Execute(inputBlocker_, false); }

 private:
  InputBlockerState::InputBlocker inputBlocker_;
};

// On a blocking overlay: reports each press that the overlay swallows.
class InputBlockerPressedAnalyticsCtrl : public Component {
 public:
  enum class InputBlockerType { Normal, Global };

  Handle<Button> inputBlockerButton;
  InputBlockerType inputBlockerType = InputBlockerType::Normal;
  std::string inputBlockerIdentifier;

 private:
  void OnCreate() override;
  void OnInputBlockerPressed();
};

}  // namespace Kestrel
