#include "engine/platform/headless/SurfaceBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlRenderBackend.h"

namespace engine {
namespace {

class SurfaceBackend final : public SdlRenderBackend {
 public:
  SurfaceBackend() : SdlRenderBackend(nullptr) {}
  ~SurfaceBackend() override {
    ReplaceRenderer(nullptr);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // A surface is made at whatever size is asked.
  Vec2 OutputSize(int width, int height) override { return RenderBackend::OutputSize(width, height); }

  Vec2 BeginFrame(int width, int height, Color clear) override {
    if (!surface_ || surface_->w != width || surface_->h != height) {
      // A new size is a new surface and renderer; the renderer above sees the texture generation change.
      ReplaceRenderer(nullptr);
      if (surface_) SDL_FreeSurface(surface_);
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
      SDL_Renderer* renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
      if (!renderer) {
        Log::Error(std::string("headless renderer: ") + SDL_GetError());
        return {static_cast<float>(width), static_cast<float>(height)};
      }
      ReplaceRenderer(renderer);
      SetTargetSurface(surface_);
    }
    return Clear(clear);
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateSurfaceBackend() {
  return std::make_unique<SurfaceBackend>();
}

}  // namespace engine
