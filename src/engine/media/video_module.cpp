// The video module: WebM with VP8 or VP9 through the codec libraries, which no other file includes.
#include "engine/media/video_codec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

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

// The libraries report errors as negative codes, so zero and above pass. That lets one check serve
// plain results, a stream index and a converted height alike.
void Check(int code, std::string_view what) {
  if (code < 0) throw std::runtime_error(fmt::format("{}: {}", what, Reason(code)));
}

// Feeds the demuxer from memory through Read and Seek, and its packets to the decoder until a
// frame comes out. Open must succeed before any other call, and Next must have returned true
// before Convert, which reads the frame left in `frame_`.
class Decoder : public VideoCodec {
 public:
  Decoder(std::shared_ptr<const std::string> bytes, int largestSide)
      : bytes_(std::move(bytes)), largestSide_(largestSide) {}
  ~Decoder() override;

  // Apart from the constructor, so that the destructor frees what a failure leaves.
  void Open();

  bool Next() override;
  const std::uint8_t* Convert(std::size_t& stride) override;
  void Rewind() override;

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::shared_ptr<const std::string> bytes_;
  int largestSide_;
  // The offset in `bytes_` that Read continues from. Read and Seek both keep it between 0 and the
  // size.
  std::int64_t position_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<std::uint8_t> converted_;
  int stream_ = -1;
  // Set once the decoder has been told that no input is left; cleared by Rewind.
  bool draining_ = false;
};

void Decoder::Open() {
  av_log_set_level(AV_LOG_QUIET);
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kReadBufferSize));
  // The context passes `this` back to both callbacks, so the decoder must stay at its address from
  // here on.
  io_ = avio_alloc_context(buffer, kReadBufferSize, 0, this, &Read, nullptr, &Seek);
  if (!io_) {
    av_free(buffer);
    throw std::runtime_error("Out of memory");
  }
  format_ = avformat_alloc_context();
  if (!format_) throw std::runtime_error("Out of memory");
  format_->pb = io_;
  // Marks `pb` as the caller's own, so closing the format leaves `io_` for the destructor.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Nothing but the bytes given: no other demuxer, protocol or codec may be reached from inside a file.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", "matroska,webm", 0);
  av_dict_set(&options, "protocol_whitelist", "", 0);
  av_dict_set(&options, "codec_whitelist", "vp8,vp9", 0);
  const int opened = avformat_open_input(&format_, nullptr, av_find_input_format("webm"), &options);
  // The call leaves the options it did not use in the dictionary, which has to be freed on success
  // and failure alike.
  av_dict_free(&options);
  if (opened < 0) format_ = nullptr;  // Freed by the failed call.
  Check(opened, "Not a video");
  // Packets read here to learn about the streams are kept by the demuxer and still come out of
  // av_read_frame, so no rewind is needed.
  Check(avformat_find_stream_info(format_, nullptr), "No stream information");

  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  Check(stream_, "No video stream");
  if (decoder->id != AV_CODEC_ID_VP8 && decoder->id != AV_CODEC_ID_VP9)
    throw std::runtime_error(fmt::format("Unsupported codec {}", decoder->name));
  const AVStream& stream = *format_->streams[stream_];
  width = stream.codecpar->width;
  height = stream.codecpar->height;
  if (width <= 0 || height <= 0 || width > largestSide_ || height > largestSide_)
    throw std::runtime_error(fmt::format("Unsupported size {}x{}", width, height));
  // With neither rate known this can be 0/0, a NaN, which fails `rate > 0` and gives 30. A claimed
  // rate of 1000 gives 30 too.
  const double rate = av_q2d(stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate);
  frameRate = rate > 0 && rate <= kHighestFrameRate ? rate : kDefaultFrameRate;

  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_) throw std::runtime_error("Out of memory");
  Check(avcodec_parameters_to_context(codec_, stream.codecpar), "Bad codec parameters");
  // The game runs on one thread, and a frame of this size decodes in a few milliseconds.
  codec_->thread_count = 1;
  Check(avcodec_open2(codec_, decoder, nullptr), "Cannot open the decoder");
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!packet_ || !frame_) throw std::runtime_error("Out of memory");
}

// Each call here accepts null, so this works however far Open came. The format is closed before
// `io_`, which it reads through.
Decoder::~Decoder() {
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  // The library may have replaced the buffer that Open allocated, so the current one is freed
  // through the context, which does not free it itself.
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

int Decoder::Read(void* opaque, std::uint8_t* buffer, int size) {
  auto& self = *static_cast<Decoder*>(opaque);
  const auto left = static_cast<std::int64_t>(self.bytes_->size()) - self.position_;
  if (left <= 0) return AVERROR_EOF;
  const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
  std::memcpy(buffer, self.bytes_->data() + self.position_, static_cast<std::size_t>(count));
  self.position_ += count;
  return count;
}

std::int64_t Decoder::Seek(void* opaque, std::int64_t offset, int whence) {
  auto& self = *static_cast<Decoder*>(opaque);
  const auto size = static_cast<std::int64_t>(self.bytes_->size());
  // A question about the size, which must not move the position.
  if (whence & AVSEEK_SIZE) return size;
  // The mask strips extra flags such as AVSEEK_FORCE and leaves the plain origin.
  const std::int64_t base = (whence & 3) == SEEK_CUR ? self.position_ : (whence & 3) == SEEK_END ? size : 0;
  // Compared before adding, so that a huge offset cannot overflow. In 1000 bytes, -100 from the
  // end gives 900, while 1 from the end is refused and the position stays.
  if (offset > size - base || offset < -base) return -1;
  return self.position_ = base + offset;
}

bool Decoder::Next() {
  while (true) {
    const int received = avcodec_receive_frame(codec_, frame_);
    if (received == 0) {
      // A frame may differ in size from what Open checked, so the limit is applied again before
      // Convert scales it.
      if (frame_->width <= 0 || frame_->height <= 0 || frame_->width > largestSide_ || frame_->height > largestSide_)
        throw std::runtime_error("Damaged frame");
      return true;
    }
    if (received == AVERROR_EOF) return false;
    // EAGAIN asks for another packet. While draining there is none to give, so it then fails like
    // any other code.
    if (received != AVERROR(EAGAIN) || draining_) Check(received, "Damaged frame");

    const int read = av_read_frame(format_, packet_);
    // The decoder may still hold frames when the file ends. The null packet makes it give them out
    // before it reports its own end.
    if (read == AVERROR_EOF) {
      draining_ = true;
      Check(avcodec_send_packet(codec_, nullptr), "Damaged video");
      continue;
    }
    Check(read, "Damaged video");
    // Packets of other streams, such as sound, are skipped.
    const int sent = packet_->stream_index == stream_ ? avcodec_send_packet(codec_, packet_) : 0;
    // Released before the check, so that a throw leaves no packet data behind.
    av_packet_unref(packet_);
    if (sent != AVERROR(EAGAIN)) Check(sent, "Damaged frame");
  }
}

const std::uint8_t* Decoder::Convert(std::size_t& stride) {
  const AVFrame& frame = *frame_;
  // Keeps the scaler while the frame's size and format stay the same, and replaces it when they
  // change. The output is `width` by `height` even if the frame is not.
  scaler_ = sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                 height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) throw std::runtime_error("Unsupported pixel format");
  // The scaler may write whole vectors past a row's end, so it fills a padded buffer.
  stride = (static_cast<std::size_t>(width) * 4 + 63) / 64 * 64;
  // A width of 100 needs 400 bytes a row, rounded up to a stride of 448; the last 64 bytes pad the
  // final row. The buffer is reused, so the returned pointer holds until the next Convert.
  converted_.resize(stride * static_cast<std::size_t>(height) + 64);
  std::uint8_t* rows[4] = {converted_.data()};
  const int strides[4] = {static_cast<int>(stride)};
  Check(sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, rows, strides), "Cannot convert the frame");
  return converted_.data();
}

void Decoder::Rewind() {
  Check(av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD), "Cannot rewind");
  // Drops frames held from the old position and ends the drained state, in which the decoder would
  // go on reporting the end.
  avcodec_flush_buffers(codec_);
  draining_ = false;
}

}  // namespace
}  // namespace Engine

// Looked up by name, hence the C linkage and visibility. The caller owns the result; if Open
// throws, the unique pointer frees the half-opened decoder.
extern "C" [[gnu::visibility("default")]] Engine::VideoCodec* QuendrixOpenVideoCodec(
    std::shared_ptr<const std::string> bytes, int largestSide) {
  static_assert(std::is_same_v<decltype(QuendrixOpenVideoCodec), Engine::OpenVideoCodec>);
  auto decoder = std::make_unique<Engine::Decoder>(std::move(bytes), largestSide);
  decoder->Open();
  return decoder.release();
}
