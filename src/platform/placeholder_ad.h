// What the ad networks' desktop stand-ins show in place of an ad: a card that names the network by its role, counts
// down by frames (so it does not play on in the background) and then closes itself. One plays at a time, whichever
// network shows it; a view draws `playing`.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

class PlaceholderAd : public StaticState<PlaceholderAd> {
 public:
  static constexpr float kAdSeconds = 3;

  struct Show {
    std::string roleTerm;  // The text that names the network, e.g. "Ads/Role/Mediation".
    bool rewarded = false;
    // Whether the countdown had run out: a video that is closed before its end gives no reward.
    std::function<void(bool finished)> onClosed;
  };
  struct Playing : Show {
    float secondsLeft = kAdSeconds;
  };

  void Init();
  // False, and nothing happens, while another plays.
  bool Play(Show show);
  // What the player can do.
  void Close();

  std::optional<Playing> playing;
  Event<> OnViewChanged;

 private:
  void CountDown();
};

}  // namespace Engine::Platform
