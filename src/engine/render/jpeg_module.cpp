/*
 * Wraps SDL_image's JPEG reader and writer in exported functions with unmangled names.
 */
#include <SDL_image.h>

#include <type_traits>

#include "engine/render/jpeg_codec.h"

extern "C" [[gnu::visibility("default")]] SDL_Surface* QuendrixLoadJpeg(SDL_RWops* stream) {
  // A lookup by name checks no types, so a mismatch must fail here.
  static_assert(std::is_same_v<decltype(QuendrixLoadJpeg), Engine::LoadJpeg>);
  return IMG_LoadJPG_RW(stream);
}

extern "C" [[gnu::visibility("default")]] int QuendrixSaveJpeg(SDL_Surface* surface, SDL_RWops* stream, int quality) {
  static_assert(std::is_same_v<decltype(QuendrixSaveJpeg), Engine::SaveJpeg>);
  // The 0 leaves the stream open for the caller.
  return IMG_SaveJPG_RW(surface, stream, 0, quality);
}
