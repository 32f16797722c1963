#include "kit/ads/own/video_player.h"

#include "engine/io/files.h"
#include "engine/io/off_the_frame.h"
#include "kit/ads/ad_manager.h"
#include "kit/core/sdk.h"
#include "platform/system.h"

namespace Corvane::Ads::CorvaneAds {

void VideoCanvas::Play(const std::string& localVideoUrl, float closeDelay) {
  ConfigureVideo(localVideoUrl);
  GetNode().SetActive(true);
  ConfigureCloseButton(closeDelay);
  videoPlayer->Play();
  Played.Raise();
}

void VideoCanvas::ConfigureVideo(const std::string& localVideoUrl) {
  Engine::VideoPlayer& video = *videoPlayer;
  video.loopPointReached.Subscribe(*this, [this] { OnLoopReached(); });
  video.errorReceived.Subscribe(*this, [this](const std::string& error) { RaiseErrorLater(error); });
  // The texture is the video's own size; the display fits it to the screen. Until the first frame it shows nothing.
  video.prepareCompleted.Subscribe(*this, [this] {
    videoDisplay->sprite = Sprite::Of(videoPlayer->texture);
    videoDisplay->SetEnabled(true);
  });
  videoDisplay->SetEnabled(false);
  video.url = localVideoUrl;
}

void VideoCanvas::ConfigureCloseButton(float closeDelay) {
  hasShownCloseButton = false;
  closeButton->SetActive(false);
  closeDelay_ = closeDelay;
  giveUpAt_ = Time::Get().real + FirstFrameTimeLimit;
  check_ = Check::FirstFrame;
}

void VideoCanvas::CheckVideoTime() {
  const Time& time = Time::Get();
  if (hasShownCloseButton) check_ = Check::Off;
  if (check_ == Check::FirstFrame) {
    if (videoPlayer->IsPlaying() && videoPlayer->Frame() > 0) {
      check_ = Check::Delay;
      start_ = nextCheck_ = time.now;
    } else if (time.real >= giveUpAt_) {
      check_ = Check::Off;
      return Errored.Raise(std::string(NoFirstFrameError));
    }
  }
  if (check_ != Check::Delay || time.now < nextCheck_) return;
  if (!videoPlayer->IsPlaying()) {
    check_ = Check::Off;
    return;
  }
  const double elapsed = time.now - start_;
  if (closeDelay_ <= elapsed) {
    SDK::Logger().Info("[CRVSDK][Ads][Corvane] Showing close button after {0} seconds", elapsed);
    return ShowCloseButton();
  }
  if (closeDelay_ - ArtAheadTime <= elapsed) closeArtAhead->SetActive(true);
  nextCheck_ = time.now + CheckInterval;
}

// A file that fails to open fails inside Play, and the provider must not hear of the end before it hears of the start.
Routine VideoCanvas::RaiseErrorLater(std::string error) {
  co_await NextFrame();
  Errored.Raise(error);
}

void VideoCanvas::OnLoopReached() {
  if (hasShownCloseButton) return;
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Showing close button at video end");
  ShowCloseButton();
}

void VideoCanvas::ShowCloseButton() {
  closeButton->SetActive(true);
  hasShownCloseButton = true;
  check_ = Check::Off;
}

void VideoCanvas::Close() {
  check_ = Check::Off;
  videoPlayer->Stop();
  videoDisplay->sprite = {};
  GetNode().Destroy();
}

void VideoPlayer::Prepare(const std::string& videoUrl) {
  if (ahead_ && ahead_->videoUrl == videoUrl) return;
  ahead_ = std::make_shared<Ahead>(videoUrl);
  OpenAhead(ahead_);
}

// The file is read by the file worker and opened on a thread of its own. One that fails to open fails again, as it
// did before, when it plays.
Task<> VideoPlayer::OpenAhead(std::shared_ptr<Ahead> ahead) {
  auto bytes = co_await Files::ReadAsync(ahead->videoUrl);
  if (!bytes) co_return;
  auto opened = std::make_shared<std::optional<Engine::OpenedVideo>>();
  const auto problem = co_await OffTheFrame([opened, bytes = std::make_shared<const std::string>(std::move(*bytes))] {
    try {
      opened->emplace(bytes);
    } catch (const Engine::VideoError& error) {
      return std::optional<std::string>(error.what());
    }
    return std::optional<std::string>();
  });
  if (!problem) ahead->video = std::move(*opened);
}

void VideoPlayer::Play(const std::string& videoUrl, std::string redirect, float closeDelay,
                       std::function<void()> onClicked, std::function<void(bool)> onClosed,
                       std::function<void(const std::string&)> onError) {
  redirectUrl = std::move(redirect);
  onClickedCallback = std::move(onClicked);
  onClosedCallback = std::move(onClosed);
  onErrorCallback = std::move(onError);
  const Template& canvasTemplate = VideoCanvas::CanvasTemplate();
  if (!canvasTemplate) throw std::runtime_error("The canvas template CorvaneAdsCanvas could not be loaded");

  VideoCanvas& canvas = Instantiate<VideoCanvas>(
      Scenes::Get().Persistent(), [&](Node& parent) -> Node& { return canvasTemplate(parent).SetActive(false); });
  videoCanvas = Handle(&canvas);
  canvas.Played.Subscribe(canvas, [this] { OnPlayed(); });
  canvas.Closed.Subscribe(canvas, [this] { OnClosed(); });
  canvas.Clicked.Subscribe(canvas, [this] { OnClicked(); });
  canvas.Errored.Subscribe(canvas, [this](const std::string& message) { OnErrored(message); });
  // What was opened ahead serves this one play of its file: a later one, after a new download perhaps, opens it again.
  if (ahead_ && ahead_->videoUrl == videoUrl) canvas.videoPlayer->opened = std::move(std::exchange(ahead_, {})->video);
  canvas.Play(videoUrl, closeDelay);
}

VideoPlayer::VideoPlayer(AdManager& manager) : adManager(&manager) {}

VideoPlayer::~VideoPlayer() {
  if (videoCanvas) videoCanvas->Close();
}

void VideoPlayer::OnPlayed() { adManager->SuppressBanner(); }

void VideoPlayer::EndCanvas() {
  if (adManager) adManager->UnsuppressBanner();
  if (const Handle<VideoCanvas> canvas = std::exchange(videoCanvas, {})) canvas->Close();
}

// Each callback runs from a copy: a second ad started from inside it replaces the one held.
void VideoPlayer::OnClosed() {
  EndCanvas();
  if (const auto closed = onClosedCallback) closed(true);
}

void VideoPlayer::OnClicked() {
  Platform::System::OpenUrl(redirectUrl);
  if (const auto clicked = onClickedCallback) clicked();
}

void VideoPlayer::OnErrored(const std::string& message) {
  EndCanvas();
  if (const auto errored = onErrorCallback) errored(message);
}

}  // namespace Corvane::Ads::CorvaneAds
