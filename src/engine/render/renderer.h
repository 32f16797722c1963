// Draws a DrawList with OpenGL ES 3.0; no other file calls OpenGL. A context must be current for the whole life of a
// Renderer, and a window's context needs a stencil buffer (8 bits) but no depth buffer. A Renderer may outlive an App.
#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"

namespace Engine {

class DrawList;
class Texture;

// The largest rectangle of the virtual screen's shape in the middle of a window, in the window's pixels. The rest of
// the window shows the world beyond the screen's edges.
struct Viewport {
  Vec2i window{}, origin{}, size{};  // The origin is the bottom-left corner, with y up.

  static Viewport Fit(Vec2i window);
  // The part of the world that the whole window shows: the screen and the margins beside or above and below it.
  Rect Shown() const;
  // Between the world and a point of the window as a mouse reports it, from the top-left corner with y down.
  Vec2 ToWorld(Vec2 point) const;
};

class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  ~Renderer();

  // Behind the list.
  Color background = kBlack;

  // Into the whole window, of that many pixels, which shows the list's view: make that the viewport's Shown(). The
  // caller swaps.
  void Draw(const DrawList& list, Vec2i windowSize);
  // A screenshot of any size, whatever the window's; the list's view is stretched to fill it.
  Bitmap Capture(const DrawList& list, Vec2i size) { return ReadBack(list, size, background.WithAlpha(1)); }
  // The same as a PNG (Bitmap::EncodePng), handed to `write` a piece at a time: the pixels are read back a band of rows
  // at a time as they are encoded, so that no copy of the whole is held beside the target.
  void CapturePng(const DrawList& list, Vec2i size, const std::function<void(std::string_view)>& write);
  // The same over transparency.
  Bitmap CaptureCutOut(const DrawList& list, Vec2i size);
  // Makes the list, over transparency, what the texture shows until its next edit. Its pixels in memory do not change.
  void DrawInto(const DrawList& list, Texture& target);
  // A picture of the list over transparency, of that many pixels, to add to a list of the same view over the whole of
  // it: drawn again only when the list shows something else than at the last call (other geometry, a texture edited
  // since, a material's values, another size). A Draw without a call since the last lets it go.
  Sprite Keep(const DrawList& list, Vec2i size);
  // Waits until all that was asked for is drawn, for measuring.
  void Finish();

  // Of the latest list: its draw calls, what the driver then holds of the textures that it has not let go of, the
  // pixels uploaded for it (of the textures' full size) and the programs made for it.
  int DrawCalls() const { return drawCalls_; }
  std::size_t TextureBytes() const { return textureBytes_; }
  int UploadedPixels() const;
  int ProgramsMade() const;

  // A texture that loads its pixels again when asked, as a bundle's pictures do, lets go of its upload once this many
  // lists in a row have not shown it (about two seconds of frames): a screen's pictures leave the driver's memory soon
  // after it closes, and one opened again at once finds them still there. Such a texture also goes to the driver from
  // the coarsest of its mipmaps that the target needs: drawn where the virtual screen has half its pixels or fewer, as
  // in a small window, it has no use for its finest level, which is three quarters of it, and a picture drawn above its
  // size there is as soft as that level. Drawn later where a finer level is needed, it goes up again from that one.
  static constexpr int kDrawsKeptUnseen = 120;
  // Counts as that many lists that showed none of the textures: for frames that were run and not drawn, so that what
  // a screen closed meanwhile showed is let go as it would have been had they been drawn.
  void CountUndrawn(int lists);

 private:
  class Device;
  struct Kept;

  Bitmap ReadBack(const DrawList& list, Vec2i size, Color behind);
  // Into a target of its own, of that size, which `read` reads before it goes.
  void DrawAside(const DrawList& list, Vec2i size, Color behind, const std::function<void()>& read);
  // Into the bound framebuffer, of that size; gives the draw calls.
  int Submit(const DrawList& list, Vec2i size, Color behind);

  std::unique_ptr<Device> device_;
  std::unique_ptr<Kept> kept_;
  int drawCalls_ = 0, keptCalls_ = 0;
  std::size_t textureBytes_ = 0;
};

}  // namespace Engine
