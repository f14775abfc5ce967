// The render back end over an SDL_Renderer: SDL_RenderGeometry for triangles, SDL_image for sprites
// (SVGs rasterised by nanosvg at the asked scale), SDL_ttf for text. The window uses it as it is; the
// headless surface renderer derives from it. Over SDL's software renderer, turned sprites, tinted or
// faded ones, and the rows of filled shapes are written into the target surface directly, after SDL's
// queued drawing: SDL's own paths for them walk whole bounding boxes or blend through generic per-pixel
// code (SoftwareBlit); layers of stamps are composed into one picture (LayerComposer). The font is
// DejaVu Sans Bold from the usual Debian paths, or the file named by ENGINE_FONT.
//
// With ENGINE_BENCH=1 in the environment, the first Present() writes one log line,
// "bench: first frame presented at monotonic SECONDS", the CLOCK_MONOTONIC time after SDL_RenderPresent
// returned; bench/launch_time.py takes launch time from it. The back end also keeps that time for every
// presented frame (up to kBenchPresents, in room taken at start) and writes them on one line when it
// closes, "bench: frames presented at monotonic: SECONDS ..."; bench/frame_interval.py reads them.
// Nothing else changes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/sdl/LayerComposer.h"
#include "engine/platform/sdl/RasterCache.h"
#include "engine/render/RenderBackend.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

class SdlRenderBackend : public RenderBackend {
 public:
  /// Takes ownership of `renderer` (nullptr for a subclass that makes its own).
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;

  Vec2 BeginFrame(int width, int height, Color clear) override;
  /// SDL's software renderer keeps its surface; a page's WebGL canvas keeps its picture only when made
  /// to preserve its drawing.
  bool KeepsPicture() const override { return keeps_picture_; }
  Vec2 BeginPart(int width, int height, Color clear, const Rect& part) override;
  Vec2 OutputSize(int width, int height) override;
  void SetClip(const Rect* clip) override;
  void DrawTriangles(int texture, const RenderVertex* vertices, int vertex_count, const int* indices,
                     int index_count) override;
  void DrawRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y,
                const RenderVertex& colour) override;
  void DrawTurnedRect(int texture, const Rect& rect, const Rect& uv, bool flip_x, bool flip_y, float degrees,
                      const RenderVertex& colour) override;
  void FillRects(const Rect* rects, int count, const RenderVertex& colour) override;
  /// Over SDL's software renderer only, for stamps of straight pictures shown one to one.
  bool ComposeLayer(const LayerStamp* stamps, int count, LayerPicture& out) override;
  void Present() override;
  /// Called just before each frame is handed to the display: the front end waits there for the
  /// frame's turn, so that frames reach the screen evenly however long each took to draw.
  void WaitBeforePresent(std::function<void()> wait) { before_present_ = std::move(wait); }
  bool SavePng(const std::string& path) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool ImageSize(const std::string& file, int& width, int& height) override;
  TextureInfo LoadImage(const std::string& file, float scale) override;
  TextureInfo RenderText(std::string_view utf8, int pixel_size, int wrap_width, TextAlign align,
                         Color colour) override;
  GlyphInfo RenderGlyph(uint32_t code_point, int pixel_size, Color colour) override;
  int Kerning(uint32_t previous, uint32_t next, int pixel_size) override;
  void FreeTexture(int id) override;
  int TextureGeneration() const override { return generation_; }
  /// Keeps large rasterised SVGs in `directory` between runs (the window does; headless runs never
  /// depend on what ran before).
  void KeepRasters(std::filesystem::path directory) { raster_cache_ = RasterCache(std::move(directory)); }

 protected:
  /// Destroys every texture and the current renderer, then draws with `renderer` (owned).
  void ReplaceRenderer(SDL_Renderer* renderer);
  SDL_Renderer* Sdl() const { return renderer_; }
  /// The surface a software renderer made over a surface draws into; a window's is found by itself.
  void SetTargetSurface(SDL_Surface* surface) { target_ = surface; }
  /// Starts a frame cleared to `clear`; the clear is done by the first drawing, or left out when that
  /// covers the whole target with an opaque picture. Returns the output size.
  Vec2 Clear(Color clear);

 private:
  void ClearIfPending();
  /// A texture of `surface` (left to the caller), or -1.
  int Keep(SDL_Surface* surface, bool opaque);
  /// The surface a software renderer draws into, with what SDL has queued drawn, when its pixels can be
  /// written directly (32 bits, XRGB); nullptr otherwise.
  SDL_Surface* DirectTarget();
  /// The part of `target` drawing may touch: the clip, within the target.
  SDL_Rect DirectBounds(const SDL_Surface* target) const;
  /// Fills clipped_vertices_ and clipped_indices_ with the triangles cut to the guard band.
  void ClipToBand(const RenderVertex* vertices, const int* indices, int index_count);
  _TTF_Font* Font(int pixel_size);

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;  // SDL's software renderer draws it
  bool keeps_picture_ = false;
  bool in_part_ = false;  // the frame redraws part_ only: its clear fills part_
  Rect part_;
  SDL_Surface* target_ = nullptr;
  bool clear_pending_ = false;  // the frame's clear, not done yet
  RenderVertex clear_;          // its colour
  int output_w_ = 0, output_h_ = 0;
  std::vector<SDL_FRect> filled_;       // FillRects' rectangles left to SDL's fill
  std::vector<SDL_Texture*> textures_;  // by id; nullptr where freed
  std::vector<bool> opaque_;            // by id: every pixel of the image is opaque
  std::vector<int> free_ids_;
  int generation_ = 0;
  bool ttf_ready_ = false;
  std::string font_file_;
  bool font_reported_ = false;
  std::map<int, _TTF_Font*> fonts_;  // by pixel size
  std::string text_;                 // NUL-terminated copy for SDL_ttf
  bool report_first_present_ = false;
  std::function<void()> before_present_;
  static constexpr size_t kBenchPresents = 1 << 16;
  std::vector<double> presented_;  // with ENGINE_BENCH=1: when each frame was presented
  RasterCache raster_cache_{{}};
  std::vector<RenderVertex> clipped_vertices_, polygon_, scratch_;
  std::vector<int> clipped_indices_;
  std::vector<LayerComposer::Stamp> composed_;  // ComposeLayer: each stamp as it lands
  LayerComposer composer_;
};

}  // namespace engine
