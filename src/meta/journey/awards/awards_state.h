// The award sets of every journey played, in "user-awards.json", and the set of the current journey: made the first
// time that journey is current with its levels, refreshed every later time, and collected from as its award levels
// are won. The flags of what the lobby is to reveal after a won level live in memory only.
#pragma once

#include "meta/journey/awards/award_set.h"
#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

// The file of award sets. A file that cannot be read is set aside as `*.corrupt` and the sets start again empty.
class AwardsService : public StaticState<AwardsService> {
 public:
  // Null while no model is loaded.
  static std::vector<AwardSetPtr>* GetAwardsSet();
  // Neither saves.
  static void AddAwardSet(AwardSetPtr awardSet);
  static void RemoveAwardSet(int journeyId);
  static void SaveData();
  static void CreateNewInstanceAndSave();

 private:
  static AwardsService& Loaded();
  void LoadData();
  static AwardsDataModel& Model();

  Palefern::PersistentJsonService dataService_{"", "user-awards.json"};
  std::optional<AwardsDataModel> model_;
  bool loaded_ = false;
};

struct AwardsEvents : StaticState<AwardsEvents> {
  Event<> AwardsServiceReady;       // Once, when the file has been read.
  Event<> CurrentAwardsSetChanged;  // After each selection that found the current journey with its levels.
  Event<> CurrentAwardUnlocked;     // A won page has unlocked its award, before the set is saved.
};

enum class AwardRevealType { None = 0, RevealAward = 1, RevealJourneyImage = 2, JourneyComplete = 4 };
ENUM_FLAGS(AwardRevealType)

class AwardsState : public StaticState<AwardsState> {
 public:
  static AwardRevealType GetAwardRevealType() { return Built().revealType_; }
  static void SetAwardRevealType(AwardRevealType type) { Built().revealType_ = type; }
  static bool AwardIsPending() { return HasFlag(GetAwardRevealType(), AwardRevealType::RevealAward); }
  static bool NeedToCollectAward() { return Built().needToCollectAward_; }
  static void SetNeedToCollectAward(bool need) { Built().needToCollectAward_ = need; }
  static AwardSetPtr CurrentAwardSet() { return Built().current_; }
  static std::vector<AwardSetPtr>* GetAwardSets() { return AwardsService::GetAwardsSet(); }
  static AwardSetPtr GetAwardSetForJourneyId(int journeyId);

  // Selects, makes or refreshes the current journey's set.
  static void SetCurrentAwardSet();
  // Collects every award that the current level reaches, and saves.
  static void UnlockCurrentAward();
  // When an online journey replaces the one chosen offline.
  static void RemoveAwardSetIfPOnlineReplacedOffline();
  // Empty without a current set, or when its last collected page names no picture.
  static Sprite GetLastCollectedSpriteForCurrentAwardSet();

 private:
  static AwardsState& Built();

  AwardRevealType revealType_ = AwardRevealType::None;
  bool needToCollectAward_ = false, built_ = false;
  AwardSetPtr current_;
};

struct GetAwardSetForJourneyIdQry {
  static AwardSetPtr Execute(int journeyId) { return AwardsState::GetAwardSetForJourneyId(journeyId); }
};

// A journey level was won: records the journey's completion, collects an award level's award, and sets the flags of
// what the lobby is to reveal.
struct HandleJourneyLevelWonCmd {
  static void Execute();
};

}  // namespace Kestrel
