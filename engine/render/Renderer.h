// The renderer: at frame step 7 it collects what every active component draws (scene roots, then the
// persistent roots, depth-first), shifts world items of moving bodies to their interpolated pose, sorts,
// turns items into screen-space pixel rows (filled shapes and outlines), rectangles (sprites upright or
// turned, texts) and, for the odd shape far out, triangles, and hands them to its back end. The rows come
// from its SpanRasteriser; the textures from its caches, SpriteTextureCache (sprites by resource path,
// SVGs rasterised at the scale they are shown at) and TextTextureCache (texts per TextCache, and glyphs
// per size for texts that keep changing). Its DrawIndex spares it the still objects far from the view.
//
// A window renderer draws every frame. A headless renderer draws only when asked (a screenshot, a test,
// a benchmark), so simulation runs without pictures cost nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/core/World.h"
#include "engine/render/DrawIndex.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpanRasteriser.h"
#include "engine/render/SpriteTextureCache.h"
#include "engine/render/TextTextureCache.h"

namespace engine {

class Camera;
class SceneObject;
struct TypeInfo;

/// How world units map to pixels for one frame: the first active camera, or a default view at 0, 0.
struct View {
  Vec2 centre;
  float pixels_per_unit = 72;
  Vec2 screen{1280, 720};
  Color background;
  Vec2 ToScreen(Vec2 world) const {
    return {screen.x / 2 + (world.x - centre.x) * pixels_per_unit,
            screen.y / 2 - (world.y - centre.y) * pixels_per_unit};
  }
};

class Renderer : public RuntimeSystem, public SpriteSource {
 public:
  /// `draw_every_frame`: true for a window; a headless renderer draws only in DrawFrame and Screenshot.
  Renderer(World& runtime, std::unique_ptr<RenderBackend> backend, bool draw_every_frame);
  ~Renderer() override;

  /// Frame step 7: draws and presents the frame (window renderers only).
  void Render() override;
  void SceneUnloading() override;

  /// Collects, sorts and draws the current state of the scene into the back end, without presenting.
  void DrawFrame();
  /// Draws the current state and writes it as a PNG; false (and a log line) when it cannot be written.
  bool Screenshot(const std::string& path);
  /// The last frame drawn, as RGBA bytes.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return backend_->ReadPixels(rgba, width, height);
  }

  /// Fills the draw list with this frame's items (unsorted, interpolation applied), leaving out what
  /// lies outside the view (on the screen of the last frame drawn); DrawFrame collects the same way.
  const DrawList& Collect();
  /// The view used by the last Collect.
  const View& CurrentView() const { return view_; }

  /// How many times a text was rasterised, and sprite textures made, since the renderer started.
  int TextRasterisations() const { return texts_.Rasterisations(); }
  int SpriteTexturesMade() const { return sprites_.TexturesMade(); }
  /// How many layer pictures were composed since the renderer started.
  int LayersComposed() const { return layers_composed_; }

  Vec2 SpritePixelSize(const SpriteRef& sprite) override;
  bool LayerReady(const LayerCache& cache, const LayerKey& key) const override;

 private:
  /// A quad's texture (-1: a plain fill) and corners on the screen, and its texture's edges.
  struct PlacedQuad {
    int texture = -1;
    Vec2 p0, p1, p2, p3;  // the quad's corners from its pivot's bottom-left (top-left on the screen) round
    float u0 = 0, u1 = 1, v_low = 0, v_high = 1;
    RenderVertex colour;
    bool Upright() const { return p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x; }
    /// An upright quad as DrawRect takes it.
    LayerStamp AsRect() const;
  };
  // A composed layer: whose it is (none once its scene unloaded), what it shows and what it was
  // composed from. A slot without a texture is free.
  struct LayerSlot {
    const LayerCache* owner = nullptr;
    LayerKey key;
    LayerPicture picture;
    std::vector<LayerStamp> stamps;
    bool drawn = false;  // in the scene being played
  };
  /// The first active camera of the scene, then of the persistent roots, in hierarchy order.
  void FindCamera();
  const Camera* FirstCamera(const SceneObject& object) const;
  /// The view of `camera_` on a screen of `screen` pixels, and what of the world it sees.
  void PlaceView(Vec2 screen);
  void CollectInView();
  /// Whether the component says it draws only outside what the view sees, once shifted by `offset`.
  bool OffScreen(const Component& c, Vec2 offset) const;
  /// Draws `object` and its descendants, shifted by `offset` and by a moving body's interpolation.
  void Walk(const SceneObject& object, Vec2 offset);
  /// Draws the object's own components; true when they drew its descendants themselves.
  bool DrawComponents(const SceneObject& object, Vec2 offset);
  void Offset(size_t first, Vec2 offset);
  /// Fills `order` with the indices of `items` in drawing order.
  static void Sort(const std::vector<DrawItem>& items, std::vector<uint32_t>& order);
  void Draw();
  void Emit(const DrawItem& item);
  void Flush();
  void FlushTriangles();
  void UseTexture(int texture);
  void FillPolygon(const Vec2* points, int count, Color color);
  void Stroke(const Vec2* points, int count, bool closed, float width, Color color);
  /// False when the quad draws nothing (its sprite missing).
  bool PlaceQuad(const DrawItem& item, PlacedQuad& out);
  void EmitQuad(const DrawItem& item);
  /// Draws a layer's picture, composing it first when it does not show the item's key; a layer the back
  /// end cannot compose has its items drawn one by one.
  void EmitLayer(const DrawItem& item);
  /// Fills stamps_ from the items of a layer in drawing order; false when one cannot be a stamp.
  bool StampsOf(const std::vector<DrawItem>& items, const std::vector<uint32_t>& order);
  LayerSlot* SlotOf(const LayerCache& cache);
  /// A free slot, or a new one, given to `cache`.
  LayerSlot& NewSlot(const LayerCache& cache);
  void FreeLayers();
  void EmitText(const DrawItem& item);
  Vec2 ToPixels(const DrawItem& item, Vec2 p) const {
    return item.space == DrawSpace::kWorld ? view_.ToScreen(p) : p;
  }
  float UnitsToPixels(const DrawItem& item) const {
    return item.space == DrawSpace::kWorld ? view_.pixels_per_unit : 1.0f;
  }

  World& runtime_;
  std::unique_ptr<RenderBackend> backend_;
  bool draw_every_frame_;
  const TypeInfo* camera_type_ = nullptr;
  const TypeInfo* body_type_ = nullptr;

  DrawIndex index_;
  DrawList list_;
  std::vector<uint32_t> order_;
  const Camera* camera_ = nullptr;
  View view_;
  Rect seen_;  // the world the view sees, a little grown

  // Batching: consecutive triangles of one texture and clip go to the back end together.
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  int batch_texture_ = -1;
  bool batch_clipped_ = false;
  Rect batch_clip_;
  SpanRasteriser spans_;  // filled shapes and outlines, as pixel rows
  std::vector<int> ring_;
  std::vector<Vec2> scratch_;
  std::vector<Vec2> rim_;

  SpriteTextureCache sprites_;
  TextTextureCache texts_;
  std::vector<LayerSlot> layers_;
  int layers_composed_ = 0;
  std::vector<LayerStamp> stamps_;
  std::vector<std::vector<uint32_t>> layer_orders_;  // per depth of layers drawn item by item
  int layer_depth_ = 0;
  int texture_generation_ = 0;
};

}  // namespace engine
