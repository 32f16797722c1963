#include "engine/media/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "engine/assets/asset_bundle.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

constexpr int kReadBufferSize = 32 << 10;
// A video may claim any rate; one outside this range is taken to be the usual one.
constexpr double kHighestFrameRate = 240, kDefaultFrameRate = 30;

std::string Reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE]{};
  av_strerror(code, text, sizeof text);
  return text;
}

void Check(int code, std::string_view what) {
  if (code < 0) throw VideoError(fmt::format("{}: {}", what, Reason(code)));
}

}  // namespace

struct VideoDecoder::State {
  std::shared_ptr<const std::string> bytes;
  std::int64_t position = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  std::vector<std::uint8_t> converted;
  int stream = -1;
  bool draining = false;

  ~State() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& self = *static_cast<State*>(opaque);
    const auto left = static_cast<std::int64_t>(self.bytes->size()) - self.position;
    if (left <= 0) return AVERROR_EOF;
    const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, self.bytes->data() + self.position, static_cast<std::size_t>(count));
    self.position += count;
    return count;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<State*>(opaque);
    const auto size = static_cast<std::int64_t>(self.bytes->size());
    if (whence & AVSEEK_SIZE) return size;
    const std::int64_t base = (whence & 3) == SEEK_CUR ? self.position : (whence & 3) == SEEK_END ? size : 0;
    if (offset > size - base || offset < -base) return -1;
    return self.position = base + offset;
  }
};

VideoDecoder::VideoDecoder(std::shared_ptr<const std::string> bytes) : state_(std::make_unique<State>()) {
  av_log_set_level(AV_LOG_QUIET);
  State& s = *state_;
  if (!bytes || bytes->empty()) throw VideoError("The video is empty");
  s.bytes = std::move(bytes);

  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kReadBufferSize));
  s.io = avio_alloc_context(buffer, kReadBufferSize, 0, &s, &State::Read, nullptr, &State::Seek);
  if (!s.io) {
    av_free(buffer);
    throw VideoError("Out of memory");
  }
  s.format = avformat_alloc_context();
  if (!s.format) throw VideoError("Out of memory");
  s.format->pb = s.io;
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Nothing but the bytes given: no other demuxer, protocol or codec may be reached from inside a file.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", "matroska,webm", 0);
  av_dict_set(&options, "protocol_whitelist", "", 0);
  av_dict_set(&options, "codec_whitelist", "vp8,vp9", 0);
  const int opened = avformat_open_input(&s.format, nullptr, av_find_input_format("webm"), &options);
  av_dict_free(&options);
  if (opened < 0) s.format = nullptr;  // Freed by the failed call.
  Check(opened, "Not a video");
  Check(avformat_find_stream_info(s.format, nullptr), "No stream information");

  const AVCodec* decoder = nullptr;
  s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  Check(s.stream, "No video stream");
  if (decoder->id != AV_CODEC_ID_VP8 && decoder->id != AV_CODEC_ID_VP9)
    throw VideoError(fmt::format("Unsupported codec {}", decoder->name));
  const AVStream& stream = *s.format->streams[s.stream];
  size_ = {stream.codecpar->width, stream.codecpar->height};
  if (size_.x <= 0 || size_.y <= 0 || size_.x > Bitmap::kLargestSide || size_.y > Bitmap::kLargestSide)
    throw VideoError(fmt::format("Unsupported size {}x{}", size_.x, size_.y));
  const double rate = av_q2d(stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate);
  frameRate_ = rate > 0 && rate <= kHighestFrameRate ? rate : kDefaultFrameRate;

  s.codec = avcodec_alloc_context3(decoder);
  if (!s.codec) throw VideoError("Out of memory");
  Check(avcodec_parameters_to_context(s.codec, stream.codecpar), "Bad codec parameters");
  // The game runs on one thread, and a frame of this size decodes in a few milliseconds.
  s.codec->thread_count = 1;
  Check(avcodec_open2(s.codec, decoder, nullptr), "Cannot open the decoder");
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (!s.packet || !s.frame) throw VideoError("Out of memory");
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Next() {
  State& s = *state_;
  while (true) {
    const int received = avcodec_receive_frame(s.codec, s.frame);
    if (received == 0) {
      if (s.frame->width <= 0 || s.frame->height <= 0 || s.frame->width > Bitmap::kLargestSide ||
          s.frame->height > Bitmap::kLargestSide)
        throw VideoError("Damaged frame");
      return true;
    }
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN) || s.draining) Check(received, "Damaged frame");

    const int read = av_read_frame(s.format, s.packet);
    if (read == AVERROR_EOF) {
      s.draining = true;
      Check(avcodec_send_packet(s.codec, nullptr), "Damaged video");
      continue;
    }
    Check(read, "Damaged video");
    const int sent = s.packet->stream_index == s.stream ? avcodec_send_packet(s.codec, s.packet) : 0;
    av_packet_unref(s.packet);
    if (sent != AVERROR(EAGAIN)) Check(sent, "Damaged frame");
  }
}

void VideoDecoder::Convert(Bitmap& pixels) {
  State& s = *state_;
  const AVFrame& frame = *s.frame;
  if (pixels.Size() != size_ || pixels.Format() != PixelFormat::Rgba) throw VideoError("The texture has another size");
  s.scaler = sws_getCachedContext(s.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                  size_.x, size_.y, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) throw VideoError("Unsupported pixel format");
  // The scaler may write whole vectors past a row's end, so it fills a padded buffer of its own, which is then copied
  // from the top row down, as the bitmap's rows go up.
  const std::size_t row = static_cast<std::size_t>(size_.x) * 4, stride = (row + 63) / 64 * 64;
  s.converted.resize(stride * static_cast<std::size_t>(size_.y) + 64);
  std::uint8_t* rows[4] = {s.converted.data()};
  const int strides[4] = {static_cast<int>(stride)};
  Check(sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, rows, strides), "Cannot convert the frame");
  for (int y = 0; y < size_.y; ++y)
    std::memcpy(pixels.Row(size_.y - 1 - y).data(), s.converted.data() + stride * static_cast<std::size_t>(y), row);
}

void VideoDecoder::Rewind() {
  State& s = *state_;
  Check(av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD), "Cannot rewind");
  avcodec_flush_buffers(s.codec);
  s.draining = false;
}

void VideoPlayer::Prepare() {
  Stop();
  try {
    std::shared_ptr<const std::string> bytes;
    if (!url.empty()) {
      auto file = Files::Read(url);
      if (!file) throw VideoError("No such file: " + url);
      bytes = std::make_shared<const std::string>(std::move(*file));
    } else if (clip) {
      bytes = std::shared_ptr<const std::string>(clip, &clip->bytes);
    } else {
      throw VideoError("Nothing to play");
    }
    auto decoder = std::make_unique<VideoDecoder>(std::move(bytes));
    if (!decoder->Next()) throw VideoError("The video has no frames");
    if (!texture || texture->Size() != decoder->Size() || !texture->IsReadable())
      texture = std::make_shared<Texture>(Bitmap(decoder->Size()));
    decoder->Convert(texture->Edit());
    decoder_ = std::move(decoder);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  frame_ = 0;
  prepareCompleted.Raise();
}

void VideoPlayer::Play() {
  if (isPlaying_) return;
  if (!decoder_) Prepare();
  if (!decoder_) return;
  isPlaying_ = true;
  started.Raise();
}

void VideoPlayer::SetFrame(std::int64_t frame) {
  if (!decoder_) Prepare();
  if (!decoder_ || frame == frame_) return;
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
      clock_ -= static_cast<double>(frame_ + 1) / decoder_->FrameRate();
      due -= frame_ + 1;
      frame_ = -1;
    }
    decoder_->Convert(texture->Edit());
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  if (looped) loopPointReached.Raise();
}

}  // namespace Engine
