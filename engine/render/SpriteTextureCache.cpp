#include "engine/render/SpriteTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// SVG rasterisation scales are powers of two in this range, and no side grows past kMaxTextureSide.
constexpr float kMinSpriteScale = 1.0f / 8;
constexpr float kMaxSpriteScale = 16;
// A sprite keeps up to this many exact sizes before it shares power-of-two scales.
constexpr int kExactSizesPerSprite = 4;
constexpr float kExactTolerance = 0.002f;  // relative: the same size, give or take float rounding

}  // namespace

SpriteTextureCache::SpriteTextureCache(RenderBackend& backend, const Resources& resources)
    : backend_(backend), resources_(resources) {}

void SpriteTextureCache::SceneUnloading() {
  // A world's background is 3.7 MB at 1280×720.
  for (auto& entry : sprites_) {
    auto unused = [this](const Slot& t) { return t.last_scene != scenes_unloaded_; };
    for (const auto& t : entry.textures)
      if (unused(t)) {
        backend_.FreeTexture(t.texture.id);
        if (t.exact) --entry.exact_made;
      }
    entry.textures.erase(std::remove_if(entry.textures.begin(), entry.textures.end(), unused),
                         entry.textures.end());
  }
  ++scenes_unloaded_;
}

SpriteTextureCache::Entry* SpriteTextureCache::Resolve(const SpriteRef& sprite) {
  const int handle = sprite.handle;
  if (handle < 0 || handle >= static_cast<int>(sprites_.size()) || sprites_[handle].path != sprite.path) {
    auto it = slots_.find(sprite.path);
    if (it == slots_.end()) {
      Entry entry;
      entry.path = sprite.path;
      entry.file = resources_.Locate(sprite.path, {".svg", ".png"});
      int w = 0, h = 0;
      if (entry.file.empty()) {
        Log::Warning("sprite '" + sprite.path + "' not found (no .svg or .png): not drawn");
      } else if (!backend_.ImageSize(entry.file, w, h) || w <= 0 || h <= 0) {
        Log::Warning("sprite '" + sprite.path + "' could not be read from '" + entry.file + "': not drawn");
        entry.file.clear();
      } else {
        entry.svg = entry.file.size() > 4 && entry.file.compare(entry.file.size() - 4, 4, ".svg") == 0;
        entry.size = {static_cast<float>(w), static_cast<float>(h)};
      }
      it = slots_.emplace(sprite.path, static_cast<int>(sprites_.size())).first;
      sprites_.push_back(std::move(entry));
    }
    sprite.handle = it->second;
  }
  Entry& entry = sprites_[sprite.handle];
  return entry.file.empty() ? nullptr : &entry;
}

int SpriteTextureCache::TextureFor(Entry& entry, float needed_scale) {
  if (std::isnan(needed_scale)) needed_scale = 1;
  float scale = 1;
  bool exact = false;
  if (entry.svg && needed_scale >= kMinSpriteScale && needed_scale <= kMaxSpriteScale &&
      needed_scale * std::max(entry.size.x, entry.size.y) <= kMaxTextureSide) {
    for (auto& t : entry.textures)
      if (t.exact && std::fabs(t.scale - needed_scale) <= kExactTolerance * needed_scale) {
        t.last_scene = scenes_unloaded_;
        return t.texture.id;
      }
    if (entry.exact_made < kExactSizesPerSprite) {
      ++entry.exact_made;
      scale = needed_scale;
      exact = true;
    }
  }
  if (entry.svg && !exact) {
    // The nearest power of two, so small changes of size reuse a texture. Not the next one above: a
    // picture scaled down by up to two costs its blit up to four times the texels it shows (a glow
    // grown over half the screen read a 2048-pixel texture each frame, and rasterising that took
    // 130 ms); scaled up by at most the square root of two, the nearest texel still looks smooth.
    const float limit = kMaxTextureSide / std::max(entry.size.x, entry.size.y);
    scale = std::exp2(std::round(std::log2(std::max(needed_scale, 1e-6f))));
    scale = std::clamp(std::min(scale, limit), kMinSpriteScale, kMaxSpriteScale);
  }
  if (!exact)
    for (auto& t : entry.textures)
      if (!t.exact && t.scale == scale) {
        t.last_scene = scenes_unloaded_;
        return t.texture.id;
      }
  Slot made{scale, exact, backend_.LoadImage(entry.file, scale), scenes_unloaded_};
  if (made.texture.id < 0) {
    Log::Warning("sprite '" + entry.path + "' could not be rasterised: not drawn");
    entry.file.clear();
    return -1;
  }
  ++textures_made_;
  entry.textures.push_back(made);
  return made.texture.id;
}

Vec2 SpriteTextureCache::PixelSize(const SpriteRef& sprite) {
  Entry* entry = Resolve(sprite);
  return entry ? entry->size : Vec2{};
}

void SpriteTextureCache::Drop() {
  for (auto& entry : sprites_) {
    for (const auto& t : entry.textures) backend_.FreeTexture(t.texture.id);
    entry.textures.clear();
    entry.exact_made = 0;
  }
}

void SpriteTextureCache::Forget() {
  for (auto& entry : sprites_) entry.textures.clear();
}

}  // namespace engine
