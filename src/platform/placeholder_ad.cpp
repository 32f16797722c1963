/*
 * Plays one pretend ad at a time, which ends when the frame updates have used up its seconds or
 * when Close is called earlier.
 */
#include "platform/placeholder_ad.h"

#include "engine/scene/app.h"

namespace Engine::Platform {

void PlaceholderAd::Init() { AppEvents::Get().OnUpdate.Subscribe(*this, &PlaceholderAd::CountDown); }

bool PlaceholderAd::Play(Show show) {
  if (playing) return false;
  playing.emplace(Playing{std::move(show)});
  OnViewChanged.Raise();
  return true;
}

void PlaceholderAd::CountDown() {
  if (!playing) return;
  playing->secondsLeft -= std::min(Time::Get().unscaledDelta, Time::kLongestFrame);
  if (playing->secondsLeft <= 0) Close();
}

void PlaceholderAd::Close() {
  if (!playing) return;
  // Emptied before anyone is told, so onClosed can start another ad straight away.
  const Playing ended = *std::exchange(playing, std::nullopt);
  OnViewChanged.Raise();
  if (ended.onClosed) ended.onClosed(ended.secondsLeft <= 0);
}

}  // namespace Engine::Platform
