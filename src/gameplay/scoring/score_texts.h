// Labels that count towards a score. They hold none of their own: each reads ScoreState when its event comes.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/palefern/text_label_ctrls.h"

namespace Kestrel {

// Groups the thousands, and labels its own node's text unless it is given another.
class BaseScoreTextCtrl : public Palefern::TweenableTextLabelCtrl {
 public:
  void SetTextValue(std::string_view value) override;
  // Without counting.
  void Show(int score);

 protected:
  void OnCreate() override;
  // After the game scene has restored its score.
  int ExecutionOrder() const override { return 100; }
};

class ScoreTextCtrl : public BaseScoreTextCtrl {
 protected:
  void OnEnable() override;
  // A continued game's score was earned before: it shows at once, and only points won from now on count up.
  void OnStart() override;
  void CountToScore();
};

// Waits for the points pop-up to land on it.
class ScoreTextComboCtrl : public ScoreTextCtrl {
  void OnEnable() override;
};

// Counts the final score up from 0, ticking as it goes.
class EndGameScoreTickerTextCtrl : public BaseScoreTextCtrl {
 public:
  float minTimeBetweenTicks = 0.07f;
  Event<> onTick, onCompleted;

  void StartTicker();

 private:
  void OnStart() override;
  void OnTweenUpdated() override;
  void OnTweenCompleted() override;

  int lastTickedValue_ = 0;
  double lastTickTime_ = -std::numeric_limits<double>::infinity();
};

}  // namespace Kestrel
