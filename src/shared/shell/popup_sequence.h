// At certain moments the game owes the player a row of pop-ups, which are shown one at a time. The sequence draws
// nothing: it sets the context "popups" to a pop-up's name, and that pop-up must set it back to "empty" once it has
// closed, or the sequence waits for ever.
#pragma once

#include "shared/shell/app_state.h"

namespace Kestrel {

struct PopupInASequence {
  std::string UniquePopupName;
  // Asked at each of its turns.
  std::function<bool()> ShouldShow;
  // How many turns it gets; asked when the walk reaches it.
  std::function<int()> Turns = [] { return 1; };
};

struct IPopupSequenceProvider {
  virtual ~IPopupSequenceProvider() = default;
  virtual std::vector<PopupInASequence> GetPopupsForAppState(std::string_view state) = 0;
};

// The features register their pop-ups from above, so that the sequence names none of them.
struct PopupSequenceProvider : IPopupSequenceProvider {
  static constexpr const char *MainMenuStateKey = "main-menu", *GameStateKey = "game", *GameEndStateKey = "game_end",
                              *LeaguesEndNagKey = "leagues_end_nag";

  // By moment (one of the keys), the pop-ups in the order of their turns.
  using Registrations = std::map<std::string, std::vector<PopupInASequence>, std::less<>>;

  explicit PopupSequenceProvider(Registrations popups) : popups_(std::move(popups)) {}

  // None for a moment that has no registration.
  std::vector<PopupInASequence> GetPopupsForAppState(std::string_view state) override;

 private:
  Registrations popups_;
};

struct IPopupSequenceCtrl {
  virtual ~IPopupSequenceCtrl() = default;
  // Does nothing in the tutorial game. A caller that can fire during a walk checks PopupSequenceShowing first.
  virtual void TryTriggerPopupSequence(const std::string& newState) = 0;
  virtual bool PopupSequenceWillRunOnState(const std::string& state) = 0;

  bool PopupSequenceShowing = false;
};

class PopupSequenceCtrl : public Component, public IPopupSequenceCtrl {
 public:
  static constexpr const char* EmptyStateName = "empty";

  static IPopupSequenceCtrl& GetPopupSequenceCtrl();

  void TryTriggerPopupSequence(const std::string& newState) override;
  bool PopupSequenceWillRunOnState(const std::string& state) override;

  std::vector<Handle<Node>> objectsToEnableDuringPopupSequence;
  // While it answers true no walk starts: the screens hold the sequence back in the tutorial game.
  std::function<bool()> holdWhile;

 protected:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnStart() override;

 private:
  Routine Walk(std::vector<PopupInASequence> popups);
  void SwitchObjects(bool on) const;

  std::shared_ptr<IAppStateMachine> popupsStateMachine_;
  std::shared_ptr<IPopupSequenceProvider> popupSequenceProvider_;
  bool waitingForPopupToClose_ = false;
};

}  // namespace Kestrel
