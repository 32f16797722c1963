// A video as it arrives in a download or a bundle: it opens and decodes frame by frame, or is refused with VideoError.
#include "engine/media/video_player.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  try {
    VideoDecoder decoder(std::make_shared<const std::string>(Fuzzing::TextOf(data, size)));
    Bitmap pixels(decoder.Size());
    // Enough frames to reach past a loop, and no more, so that one input stays quick.
    for (int frame = 0; frame < 40; ++frame) {
      if (!decoder.Next()) {
        decoder.Rewind();
        if (!decoder.Next()) break;
      }
      decoder.Convert(pixels);
    }
  } catch (const VideoError&) {
  }
  return 0;
}
