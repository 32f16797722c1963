// Between VideoDecoder and the module that alone speaks to the codec libraries, which VideoDecoder opens the first time
// that a video is decoded. Only standard types cross; every failure in the module throws std::runtime_error.
#pragma once

#include "engine/core/std.h"

namespace Engine {

class VideoCodec {
 public:
  virtual ~VideoCodec() = default;

  int width = 0, height = 0;  // Within Bitmap::kLargestSide.
  double frameRate = 0;

  // Decodes the next frame. False at the end.
  virtual bool Next() = 0;
  // The last decoded frame as RGBA rows of `width * 4` bytes, `stride` apart, the top row first.
  virtual const std::uint8_t* Convert(std::size_t& stride) = 0;
  // Back to before the first frame.
  virtual void Rewind() = 0;
};

// The module's entry point: a decoder of those bytes, which it keeps.
using OpenVideoCodec = VideoCodec*(std::shared_ptr<const std::string> bytes, int largestSide);
inline constexpr const char* kOpenVideoCodec = "QuendrixOpenVideoCodec";

}  // namespace Engine
