// Between Bitmap and the module that alone speaks to the image library for JPEG files, which Bitmap opens the first
// time that it decodes or encodes one: that library brings the libraries of half a dozen other formats with it.
#pragma once

struct SDL_RWops;
struct SDL_Surface;

namespace Engine {

// The module's entry points. A surface read from the stream, or none; and the surface written to the stream at that
// quality, 0 when it was.
using LoadJpeg = SDL_Surface*(SDL_RWops* stream);
using SaveJpeg = int(SDL_Surface* surface, SDL_RWops* stream, int quality);
inline constexpr const char *kLoadJpeg = "QuendrixLoadJpeg", *kSaveJpeg = "QuendrixSaveJpeg";

}  // namespace Engine
