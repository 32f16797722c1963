/*
 * Plays a video into a texture by decoding as many frames as a clock says are due. VideoDecoder
 * wraps the codec module and turns its exceptions into VideoError, and OpenedVideo pairs a decoder
 * with its first frame already converted. Prepare takes such a pair, made ahead or on the spot;
 * Update then moves the clock and Advance catches up with it. Errors on the way end in Fail, which
 * stops the player before it tells the listeners.
 */
#include "engine/media/video_player.h"

#include "engine/assets/asset_bundle.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/modules.h"
#include "engine/media/video_codec.h"
#include "engine/scene/app.h"

namespace Engine {

template <class Action>
auto VideoDecoder::Call(Action action) {
  try {
    return action(*codec_);
  } catch (const std::exception& error) {
    throw VideoError(error.what());
  }
}

VideoDecoder::VideoDecoder(std::shared_ptr<const std::string> bytes) {
  if (!bytes || bytes->empty()) throw VideoError("The video is empty");
  try {
    const auto open = ModuleFunction<OpenVideoCodec>("video", kOpenVideoCodec);
    codec_.reset(open(std::move(bytes), Bitmap::kLargestSide));
  } catch (const std::exception& error) {
    throw VideoError(error.what());
  }
  size_ = {codec_->width, codec_->height};
  frameRate_ = codec_->frameRate;
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Next() {
  return Call([](VideoCodec& codec) { return codec.Next(); });
}

void VideoDecoder::Convert(Bitmap& pixels) {
  // The copy below relies on equal sizes and four bytes a pixel.
  if (pixels.Size() != size_ || pixels.Format() != PixelFormat::Rgba) throw VideoError("The texture has another size");
  std::size_t stride = 0;
  const std::uint8_t* converted = Call([&](VideoCodec& codec) { return codec.Convert(stride); });
  // From the top row down, as the bitmap's rows go up.
  const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
  // With a height of 3, decoded row 0 goes to bitmap row 2. Only the pixels are copied, not the
  // padding that `stride` includes.
  for (int y = 0; y < size_.y; ++y)
    std::memcpy(pixels.Row(size_.y - 1 - y).data(), converted + stride * static_cast<std::size_t>(y), row);
}

void VideoDecoder::Rewind() {
  Call([](VideoCodec& codec) { codec.Rewind(); });
}

// The decoder is built from the member `bytes`, as the parameter has been moved from; `bytes` must
// therefore be declared first.
OpenedVideo::OpenedVideo(std::shared_ptr<const std::string> video)
    : bytes(std::move(video)), decoder(std::make_unique<VideoDecoder>(bytes)) {
  if (!decoder->Next()) throw VideoError("The video has no frames");
  firstFrame = Bitmap(decoder->Size());
  decoder->Convert(firstFrame);
}

std::shared_ptr<const std::string> VideoPlayer::Bytes() const {
  if (!url.empty()) {
    auto file = Files::Read(url);
    if (!file) throw VideoError("No such file: " + url);
    return std::make_shared<const std::string>(std::move(*file));
  }
  // Shares ownership of the whole clip while pointing at its bytes, so nothing is copied.
  if (clip) return std::shared_ptr<const std::string>(clip, &clip->bytes);
  throw VideoError("Nothing to play");
}

void VideoPlayer::Prepare() {
  Stop();
  std::optional<OpenedVideo> ahead = std::exchange(opened, std::nullopt);
  try {
    auto bytes = Bytes();
    // The pointers match for an unchanged clip. A file is read into a new string each time, so its
    // contents are compared.
    const bool same = ahead && (ahead->bytes == bytes || *ahead->bytes == *bytes);
    OpenedVideo video = same ? std::move(*ahead) : OpenedVideo(std::move(bytes));
    // Refilling the texture keeps it valid for whoever already shows it.
    if (texture && texture->Size() == video.decoder->Size() && texture->IsReadable())
      texture->Edit() = std::move(video.firstFrame);
    else
      texture = std::make_shared<Texture>(std::move(video.firstFrame));
    decoder_ = std::move(video.decoder);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  // OpenedVideo has already decoded frame 0.
  frame_ = 0;
  prepareCompleted.Raise();
}

void VideoPlayer::Play() {
  if (isPlaying_) return;
  if (!decoder_) Prepare();
  // Prepare reports failure by leaving no decoder.
  if (!decoder_) return;
  isPlaying_ = true;
  started.Raise();
}

void VideoPlayer::SetFrame(std::int64_t frame) {
  if (!decoder_) Prepare();
  if (!decoder_ || frame == frame_) return;
  // Decoding only runs forward. Going from frame 40 to 10 rewinds and decodes 11 frames, 0 to 10.
  if (frame < frame_) {
    try {
      decoder_->Rewind();
    } catch (const VideoError& error) {
      return Fail(error.what());
    }
    frame_ = -1;
  }
  // Halfway into the frame, so that rounding cannot take the clock back to the one before.
  clock_ = (static_cast<double>(frame) + 0.5) / decoder_->FrameRate();
  Advance(frame);
}

void VideoPlayer::Stop() {
  decoder_.reset();
  isPlaying_ = false;
  frame_ = -1;
  clock_ = 0;
}

void VideoPlayer::Fail(const std::string& error) {
  Stop();
  error_ = error;
  Log::Warning("A video cannot play: {}", error);
  errorReceived.Raise(error_);
}

void VideoPlayer::Update() {
  if (!isPlaying_ || AppEvents::Get().isPaused) return;
  clock_ += std::min(Time::Get().unscaledDelta, Time::kLongestFrame) * playbackSpeed;
  // Rounds down: 0.12 seconds at 30 frames a second is 3.6, so frame 3 is due.
  const auto due = static_cast<std::int64_t>(clock_ * decoder_->FrameRate());
  if (due > frame_) Advance(due);
}

void VideoPlayer::Advance(std::int64_t due) {
  bool looped = false, emptyLoop = false;
  try {
    while (frame_ < due) {
      if (decoder_->Next()) {
        ++frame_;
        emptyLoop = false;
        continue;
      }
      if (!isLooping) {
        isPlaying_ = false;
        loopPointReached.Raise();
        return;
      }
      // Without a frame since the last rewind, the video would loop for ever within this call.
      if (emptyLoop) throw VideoError("The video has no frames");
      looped = emptyLoop = true;
      decoder_->Rewind();
      // Takes one full length off both clock and target. With 90 frames at 30 a second, a clock of
      // 3.05 and a due frame of 91 become 0.05 and 1.
      clock_ -= static_cast<double>(frame_ + 1) / decoder_->FrameRate();
      due -= frame_ + 1;
      frame_ = -1;
    }
    // Frames passed over on the way are decoded but not converted.
    decoder_->Convert(texture->Edit());
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  // Raised once, after the new picture is in place, however many times the video wrapped.
  if (looped) loopPointReached.Raise();
}

}  // namespace Engine
