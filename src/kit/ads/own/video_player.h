// The own video ads' player: a full-screen canvas over the game for one ad, with the video fitted to the screen, a tap
// area that opens the creative's address while the ad plays on, and a close button that appears after the creative's
// delay of game time from the first frame, or at the video's end. The game builds the canvas from `CanvasTemplate()`.
#pragma once

#include "engine/media/video_player.h"
#include "prelude.h"

namespace Corvane::Ads {
class AdManager;
}

namespace Corvane::Ads::CorvaneAds {

class VideoCanvas : public Component {
 public:
  static Template& CanvasTemplate() { return Static<Holder>().CorvaneAdsCanvas; }

  static constexpr float CheckInterval = 0.1f;
  // Game seconds before the close button that `closeArtAhead` shows.
  static constexpr float ArtAheadTime = 0.5f;
  // Real seconds without a first frame after which the video counts as failed: it would otherwise never get a close
  // button.
  static constexpr double FirstFrameTimeLimit = 5;
  static constexpr std::string_view NoFirstFrameError = "The video did not start";

  Event<> Played, Closed, Clicked;
  Event<const std::string&> Errored;

  Handle<Image> videoDisplay;
  Handle<Node> closeButton;
  // Shown a moment before the close button, it has the page of the button's icon uploaded a few bands a frame, which
  // would otherwise go up whole in the frame that the button shows.
  Handle<Node> closeArtAhead;
  Handle<Engine::VideoPlayer> videoPlayer;

  void Play(const std::string& localVideoUrl, float closeDelay);
  void Close();
  void RequestClose() { Closed.Raise(); }
  void RequestClick() { Clicked.Raise(); }
  bool HasShownCloseButton() const { return hasShownCloseButton; }

 private:
  struct Holder {
    Template CorvaneAdsCanvas;
  };

  void ConfigureVideo(const std::string& localVideoUrl);
  void ConfigureCloseButton(float closeDelay);
  // Checked in each frame, since a waiting routine would allocate while the video plays.
  void Update() override { CheckVideoTime(); }
  void CheckVideoTime();
  Routine RaiseErrorLater(std::string error);
  void OnLoopReached();
  void ShowCloseButton();

  // The close button's check: it waits for the first frame after the one shown at once, then counts the delay in game
  // time from there, looking every CheckInterval.
  enum class Check { Off, FirstFrame, Delay } check_ = Check::Off;
  float closeDelay_ = 0;
  double giveUpAt_ = 0, start_ = 0, nextCheck_ = 0;
  bool hasShownCloseButton = false;
};

class VideoPlayer {
 public:
  explicit VideoPlayer(AdManager& adManager);
  VideoPlayer(const VideoPlayer&) = delete;
  ~VideoPlayer();

  // Opens the local file `videoUrl` and decodes its first frame on a worker, for the next Play of that file, which then
  // shows the same frame without that work in its frame while the file holds the same bytes. A Play before that is
  // done, or after the file has changed, opens the file itself.
  void Prepare(const std::string& videoUrl);
  bool IsOpenedAhead(const std::string& videoUrl) const {
    return ahead_ && ahead_->videoUrl == videoUrl && ahead_->video;
  }
  // `videoUrl` is the local file of the video.
  void Play(const std::string& videoUrl, std::string redirectUrl, float closeDelay,
            std::function<void()> onClickedCallback, std::function<void(bool)> onClosedCallback,
            std::function<void(const std::string&)> onErrorCallback);

  // The canvas of the ad that plays; it tests false once that ad has ended.
  const Handle<VideoCanvas>& Canvas() const { return videoCanvas; }

 private:
  void OnPlayed();
  void OnClosed();
  void OnClicked();
  void OnErrored(const std::string& message);
  // The canvas goes before the provider hears of the end, since a second ad may start from inside that call.
  void EndCanvas();

  struct Ahead {
    std::string videoUrl;
    std::optional<Engine::OpenedVideo> video;  // Once opened.
  };
  static Task<> OpenAhead(std::shared_ptr<Ahead> ahead);

  Handle<AdManager> adManager;
  Handle<VideoCanvas> videoCanvas;
  std::shared_ptr<Ahead> ahead_;
  std::function<void()> onClickedCallback;
  std::function<void(bool)> onClosedCallback;
  std::function<void(const std::string&)> onErrorCallback;
  std::string redirectUrl;
};

}  // namespace Corvane::Ads::CorvaneAds
