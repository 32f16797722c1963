// The lobby button's two one-shot animations, each a pop-up of the lobby's sequence: the unlock, shown once, and the
// blocks banked since the last time flying in as "+N". A registry hears its pop-up's turn and animates every button
// that has registered, one after another; then it hands the turn back with "empty", even when no button is there or
// an animation fails, so that the sequence never hangs.
#pragma once

#include "liveops/game/live_ops_events.h"
#include "prelude.h"
#include "shared/services/saved_values.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct IAppStateMachine;

namespace LeaderboardsModule {

struct LeaderboardNagData {
  static constexpr std::string_view Key = "leagues_nag_data";

  bool WasNagUnlockingShown = false;

  void Members(JsonMembers& m);
};

struct ILeaderboardsNagFtueAnimatable {
  virtual ~ILeaderboardsNagFtueAnimatable() = default;
  virtual Task<> Animate() = 0;
};
struct ILeaderboardsNagAccumulationAnimatable {
  virtual ~ILeaderboardsNagAccumulationAnimatable() = default;
  virtual Task<> Animate(int numberOfTiles) = 0;
};

// The leagues' registration keeps both registries for the run; the league button registers in them.
template <class Item>
class NagAnimationRegistry : public Object,
                             public BaseRegistry<std::shared_ptr<Item>>,
                             public IStartable,
                             public IDisposable {
 public:
  NagAnimationRegistry(std::shared_ptr<IAppStateMachine> popups, std::string_view popupState);
  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override;

 protected:
  // One registered button's animation.
  virtual Task<> Animate(Item& item) = 0;
  // After every animation has ended well.
  virtual void Finish() = 0;

 private:
  Task<> Run();

  std::shared_ptr<IAppStateMachine> popups_;
  std::string popupState_;
};

class LeaderboardsNagFtueAnimationRegistry final : public NagAnimationRegistry<ILeaderboardsNagFtueAnimatable> {
 public:
  static constexpr std::string_view PopupState = "leaderboards_nag_ftue";

  explicit LeaderboardsNagFtueAnimationRegistry(Container& container);

 private:
  Task<> Animate(ILeaderboardsNagFtueAnimatable& item) override { return item.Animate(); }
  void Finish() override;

  std::shared_ptr<ISavedValue<LeaderboardNagData>> nagData_;
};

class LeaderboardsNagAccumulationAnimationRegistry final
    : public NagAnimationRegistry<ILeaderboardsNagAccumulationAnimatable> {
 public:
  static constexpr std::string_view PopupState = "leaderboards_nag_accumulation";

  explicit LeaderboardsNagAccumulationAnimationRegistry(Container& container);

 private:
  // The count as it stands when each button's turn comes.
  Task<> Animate(ILeaderboardsNagAccumulationAnimatable& item) override;
  void Finish() override;

  std::shared_ptr<ISavedValue<LeaguesAccumulationData>> accumulation_;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel
