// Video to a texture. It accepts only WebM with VP8 or VP9: a damaged, empty or foreign file is an error text, never a
// crash, and so is a missing video module (see video_codec.h). A video follows the unscaled frame clock, so it plays
// on while game time stands still, and stops while the app is in the background.
//
//   auto& video = node.Add<VideoPlayer>();
//   video.url = path;
//   video.errorReceived.Subscribe(owner, [](const std::string& error) { ... });
//   video.Play();  // Prepares first: the first frame is in `texture` once `isPrepared`.
#pragma once

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace Engine {

struct VideoClip;
class VideoCodec;

struct VideoError : std::runtime_error {
  using runtime_error::runtime_error;
};

// The frames of one video in memory, decoded in order. Every failure throws VideoError. The first one made opens the
// video module.
class VideoDecoder {
 public:
  explicit VideoDecoder(std::shared_ptr<const std::string> bytes);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;

  Vec2i Size() const { return size_; }
  double FrameRate() const { return frameRate_; }
  // Decodes the next frame into the decoder's own buffer. False at the end.
  bool Next();
  // The last decoded frame as RGBA of Size(), bottom row first, into pixels that already have that size.
  void Convert(Bitmap& pixels);
  // Back to before the first frame.
  void Rewind();

 private:
  // Runs that on the codec, with its failures as VideoError.
  template <class Action>
  auto Call(Action action);

  std::unique_ptr<VideoCodec> codec_;
  Vec2i size_{};
  double frameRate_ = 30;
};

// A video opened and its first frame decoded, which is what takes long in a player's Prepare: made ahead, on a worker,
// it spares the frame that shows the video.
struct OpenedVideo {
  // Throws VideoError where Prepare would fail.
  explicit OpenedVideo(std::shared_ptr<const std::string> bytes);

  std::shared_ptr<const std::string> bytes;
  std::unique_ptr<VideoDecoder> decoder;
  Bitmap firstFrame;  // RGBA of the decoder's size.
};

class VideoPlayer : public Component {
 public:
  // What plays: the local file at `url`, or else `clip`. Changing either takes effect at the next Prepare.
  std::string url;
  std::shared_ptr<const VideoClip> clip;
  bool isLooping = false;
  float playbackSpeed = 1;  // 0 holds the frame that shows.

  // Where the frames go: made at the video's size unless one of that size is given.
  std::shared_ptr<Texture> texture;
  // Opened ahead from what `url` or `clip` names: the next Prepare takes it in place of opening them while they hold
  // the same bytes, and lets go of it either way.
  std::optional<OpenedVideo> opened;

  Event<> prepareCompleted, started;
  // At the last frame's end, whether or not the video loops.
  Event<> loopPointReached;
  Event<const std::string&> errorReceived;

  // Opens the video and draws its first frame. An error leaves the player unprepared and stopped.
  void Prepare();
  void Play();
  void Pause() { isPlaying_ = false; }
  // Back to the start, letting go of the video.
  void Stop();
  // Shows that frame, and plays on from it. Prepares first.
  void SetFrame(std::int64_t frame);

  bool IsPrepared() const { return decoder_ != nullptr; }
  bool IsPlaying() const { return isPlaying_; }
  // Of the frame in the texture; -1 before the first.
  std::int64_t Frame() const { return frame_; }
  // Empty unless the last Prepare or frame failed.
  const std::string& Error() const { return error_; }

 private:
  void Update() override;
  void OnDestroy() override { Stop(); }
  std::shared_ptr<const std::string> Bytes() const;
  // Decodes up to the frame that is due and draws it.
  void Advance(std::int64_t due);
  void Fail(const std::string& error);

  std::unique_ptr<VideoDecoder> decoder_;
  std::int64_t frame_ = -1;
  double clock_ = 0;  // Seconds into the current loop.
  bool isPlaying_ = false;
  std::string error_;
};

}  // namespace Engine
