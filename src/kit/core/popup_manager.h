// Decides which start-up pop-ups are shown, and shows them one after another. Their order and their moments come from
// the remote record "popups". A moment is a pair of counts: the app starts on which that pop-up was eligible, this one
// included, and the games started in this run.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane::Popups {

struct TriggerCondition {
  int AppStart = 0, GameStart = 0;
};

// Holds when both counts are listed. There are no ranges.
struct Condition {
  void Members(JsonMembers& m);
  std::vector<int> AppStart, GameStart;
};

// Holds when any of its conditions does.
struct PopupTrigger {
  void Members(JsonMembers& m);
  std::vector<Condition> Conditions;
};

struct PopupTriggerConfig {
  void Members(JsonMembers& m);
  std::vector<std::string> Order;
  std::map<std::string, PopupTrigger> PopupTriggers;
};

struct PopupsTriggerConfigHelper {
  // Read afresh each time; empty when the record is absent or unreadable.
  static PopupTriggerConfig GetConfig();
  static bool CanShowPopup(const std::string& popupName, TriggerCondition condition);
};

class Popup : public Object {
 public:
  explicit Popup(std::string name) : Name(std::move(name)) {}

  // Whether this app start counts: by default, when the record both orders and triggers this pop-up.
  virtual bool IncrementAppStartCount();
  virtual void LogAppStartIncremented(int /*appStartCount*/) {}
  // Whether a start that does not count sets the count back to 0.
  virtual bool ResetAppStartCount() { return false; }
  virtual bool ShouldShow(TriggerCondition condition) {
    return PopupsTriggerConfigHelper::CanShowPopup(Name, condition);
  }
  virtual Task<> Show(std::string /*source*/) { return CompletedTask(); }

  const std::string Name;
};

class PopupManager : public StaticState<PopupManager> {
 public:
  static constexpr std::string_view AppStartCountPrefsKey = "CRV_PopupManager_AppStartCount";

  void Init();
  // Replaces one of the same name.
  void RegisterPopup(std::shared_ptr<Popup> popup);
  void RegisterStandardPopups();

  // Only the first call of a run counts.
  void IncrementAppStartCount();
  void IncrementGameStartCount() { ++gameStartCount_; }
  // `source` is only a label for the pop-ups. One that fails ends the run, with its error.
  Task<> ShowPopups(std::string source);

  // These change only counts that exist; the first leaves that of "IDFA" alone.
  void DebugSetAppStart(int newValue) { SetCounts(newValue, false); }
  void DebugSetIdfaAppStart(int newValue) { SetCounts(newValue, true); }
  void DebugChangeGameStartCounter(int newValue) { gameStartCount_ = newValue; }

 private:
  void SetCounts(int newValue, bool ofIdfa);

  OrderedMap<std::string, std::shared_ptr<Popup>> registeredPopups_;
  OrderedMap<std::string, int> appStartCountPerPopup_;
  bool appStartIncremented_ = false;
  int gameStartCount_ = 0;
};

}  // namespace Corvane::Popups
