// The renderer's sprite textures, by resource path. A sprite is located (.svg, then .png) and measured
// once; its textures are made as it is first drawn at a scale. An SVG shown at one size is rasterised at
// exactly that size, as a one-to-one blit is several times cheaper in software than a scaled one; one
// shown at ever new sizes (an animated scale) shares the nearest power-of-two scale instead. Assumes one
// back end for the cache's life: when the back end loses its textures the owner calls Forget.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Resources;

class SpriteTextureCache {
 public:
  struct Slot {
    float scale = 0;
    bool exact = false;  // made for one shown size, not a power of two
    TextureInfo texture;
    int64_t last_scene = 0;  // drawn last while this many scenes had been unloaded
  };
  struct Entry {
    std::string path;  // the resource path as written (the key)
    std::string file;  // located file; empty when missing
    bool svg = false;
    Vec2 size;                   // pixels at scale 1
    std::vector<Slot> textures;  // one per rasterisation scale in use
    int exact_made = 0;          // exact-size textures made since the textures were last dropped
  };

  SpriteTextureCache(RenderBackend& backend, const Resources& resources);

  /// The sprite's entry, located and measured on first use (its slot kept in `sprite.handle`); nullptr
  /// when the sprite cannot be drawn (missing or unreadable, logged once).
  Entry* Resolve(const SpriteRef& sprite);
  /// The texture that draws `entry` at `needed_scale` times its own size, made if needed; -1 (and the
  /// entry then not drawn again) when it cannot be made.
  int TextureFor(Entry& entry, float needed_scale);
  /// The sprite's own size in pixels; (0, 0) when it cannot be drawn.
  Vec2 PixelSize(const SpriteRef& sprite);

  /// Frees the textures the ending scene never drew, so a tour of every world does not keep every
  /// world's backgrounds; what a reload of the same scene draws stays.
  void SceneUnloading();
  /// Frees every texture; the sprites stay located.
  void Drop();
  /// The back end lost every texture: forgets them without freeing.
  void Forget();
  /// How many textures were made since the cache started.
  int TexturesMade() const { return textures_made_; }

 private:
  RenderBackend& backend_;
  const Resources& resources_;
  std::vector<Entry> sprites_;
  std::map<std::string, int, std::less<>> slots_;
  int64_t scenes_unloaded_ = 0;
  int textures_made_ = 0;
};

}  // namespace engine
