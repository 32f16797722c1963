// The best that the player is chasing in a classic game. The HUD always shows the next one to beat, and each period
// that falls is announced once.
#pragma once

#include "gameplay/scoring/score_texts.h"
#include "gameplay/scoring/top_score_banner.h"
#include "prelude.h"

namespace Kestrel {

struct TopScoreDto {
  int score = 0;
  std::string header;
  Sprite icon;
};

class TopScoreHudCtrl : public BaseScoreTextCtrl {
 public:
  Handle<Node> panel;
  Handle<Image> icon;
  Handle<Text> header;
  Event<> onPeriodChanged;

  void Set(ScoreTypes period, const TopScoreDto& topScore);
  // For a scene to wire to its controls or view events; no scene of this game does.
  void Deactivate() { panel->SetActive(false); }

 private:
  void OnCreate() override;
  void OnEnable() override;

  std::optional<ScoreTypes> period_;
};

// Scales in, stays and fades out.
class TopScorePopupBase : public Component {
 public:
  Handle<Node> popup;
  float showDelay = 0, popupDuration = 2;
  Event<> onShown;

  void TriggerPopupIn();
  // For a scene to wire to its controls or view events; no scene of this game does.
  void TriggerPopupOut();

 protected:
  void OnCreate() override { popup->SetActive(false); }

 private:
  Routine ShowIn();
  Routine ShowOut();
  void Interrupt();

  Routine showing_;
};

// Names the best to beat as a game starts.
class TopScoreGoalPopupCtrl : public TopScorePopupBase {
 public:
  Handle<Text> headerText, scoreText;
  Handle<Image> icon;

  void Set(const TopScoreDto& topScore);
};

// A banner and a celebration for each period.
struct TopScoreCelebration {
  Handle<TopScoreBannerCtrl> topScoreBanner;
  std::vector<TopScoreBannerData> bannerData;
  Handle<Node> bestDailyVfx, bestWeeklyVfx, bestMonthlyVfx, bestYearlyVfx, bestEverVfx;

  void SetBanner(ScoreTypes type, int score);
  // Null for None.
  Handle<Node>* VfxFor(ScoreTypes type);

 protected:
  // The owner is named in what is logged.
  void HideAllVfx(const Node& owner);
  void EnableVfx(ScoreTypes type, const Node& owner);
};

class TopScoreNotifyPopupCtrl : public TopScorePopupBase, public TopScoreCelebration {
 public:
  void TriggerVfxForLastScoreType();

 private:
  void OnCreate() override;
};

class TopScoreCtrl : public Component {
 public:
  Handle<TopScoreGoalPopupCtrl> goalPopup;
  Handle<TopScoreNotifyPopupCtrl> notifyPopup;
  Handle<TopScoreHudCtrl> hud;
  std::map<ScoreTypes, Sprite> icons;

 private:
  int ExecutionOrder() const override { return 100; }
  void OnEnable() override;
  void OnStart() override;
  void OnScoreBeaten(ScoreTypes type);
  TopScoreDto TopScoreOf(ScoreTypes period);

  ScoreTypes lastSeenScoreType_ = ScoreTypes::None;
  bool popupSeen_ = false;
};

}  // namespace Kestrel
