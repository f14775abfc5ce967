/*
 * Turns the scene's components into back end draw calls, one frame at a time. A frame finds the
 * camera, places the view, collects draw items in sight, sorts their indices, then emits them in
 * that order. View placement must come before collecting, because culling reads the visible
 * rectangle it sets. Filled shapes and outlines wait in a span or triangle queue while rectangles
 * go straight to the back end, so the queues are flushed before such a direct call to keep the
 * painting order. Composed layer pictures are held in slots that can outlive a scene.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Triangulate.h"

namespace engine {
namespace {

constexpr int kMaxTextPixels = 512;

// Rounded to the nearest step; NaN gives 0. (Not std::lround: a library call, per vertex and span.)
uint8_t Channel(float v) {
  // The range is tested before the cast, since converting a float that does not fit a uint8_t is
  // undefined. An input of 0.5 gives 128.
  return v > 0 ? v < 1 ? static_cast<uint8_t>(v * 255 + 0.5f) : 255 : 0;
}

// Also the way a Color is packed into bytes where the position is passed separately: those callers
// give {} for `p`.
RenderVertex Vertex(Vec2 p, Color c, float u = 0, float v = 0) {
  return {p.x, p.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), u, v};
}

// A vector too short to have a direction gives exactly zero, which Stroke tests for when it picks
// a join direction.
Vec2 Normalised(Vec2 v) {
  const float len = v.Length();
  return len > 1e-6f ? v / len : Vec2{};
}

// Left-hand normal of the edge a→b.
Vec2 EdgeNormal(Vec2 a, Vec2 b) {
  const Vec2 d = Normalised(b - a);
  return {-d.y, d.x};
}

// `v` rounded into lo..hi; NaN gives lo. Sizes are clamped as floats, since a size of billions of
// pixels (or an infinite one, under a camera of size 0) does not fit an int.
int ClampedInt(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (!(v < static_cast<float>(hi))) return hi;
  return static_cast<int>(std::lround(v));
}

// More segments for larger circles: a radius of 10 pixels gives 14, one of 200 or more gives the
// limit of 128, and tiny ones still get 12.
int CircleSegments(float radius_px) {
  return ClampedInt(radius_px * 0.6f + 8, 12, 128);
}

// An exact comparison, floats included. Lists of different lengths are unequal, as std::equal is
// given both ends. Only the colour bytes of the vertex are compared, because AsRect takes it from
// a vertex built with no position.
bool SameStamps(const std::vector<LayerStamp>& a, const std::vector<LayerStamp>& b) {
  auto same = [](const LayerStamp& p, const LayerStamp& q) {
    return p.texture == q.texture && p.rect == q.rect && p.uv == q.uv && p.flip_x == q.flip_x &&
           p.flip_y == q.flip_y && p.colour.r == q.colour.r && p.colour.g == q.colour.g &&
           p.colour.b == q.colour.b && p.colour.a == q.colour.a;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// The view without a camera: a default camera at 0, 0.
const Camera& NoCamera() {
  static const Camera fallback;
  return fallback;
}

}  // namespace

// The span rasteriser and the caches take a reference to *backend_, so backend_ has to stay
// declared before them in the class: that order decides both construction and destruction.
// FlushTriangles is handed to spans_ so that it can send waiting triangles out ahead of its own
// rows. The two type pointers are looked up once and later compared by address.
Renderer::Renderer(World& runtime, std::unique_ptr<RenderBackend> backend, bool draw_every_frame)
    : runtime_(runtime),
      backend_(std::move(backend)),
      draw_every_frame_(draw_every_frame),
      index_(runtime.GetRegistry().Find(std::type_index(typeid(Rigidbody2D)))),
      spans_(*backend_, [this] { FlushTriangles(); }),
      sprites_(*backend_, runtime.Require<Resources>()),
      texts_(*backend_) {
  camera_type_ = runtime_.GetRegistry().Find(std::type_index(typeid(Camera)));
  body_type_ = runtime_.GetRegistry().Find(std::type_index(typeid(Rigidbody2D)));
  texture_generation_ = backend_->TextureGeneration();
}

// Textures are given back here, while backend_ still exists; layer slots hold plain ids, which
// nothing would release on destruction.
Renderer::~Renderer() {
  sprites_.Drop();
  texts_.Drop();
  FreeLayers();
}

void Renderer::Render() {
  if (!draw_every_frame_) return;
  DrawFrame();
  backend_->Present();
}

void Renderer::SceneUnloading() {
  index_.Forget();
  // The old scene's texts go with it; persistent ones are rasterised again on their next draw.
  texts_.SceneUnloading();
  // Sprite textures the ending scene never drew go too.
  sprites_.SceneUnloading();
  // Layer pictures the ending scene drew stay for whoever draws the same stamps next (the same level
  // loaded again rebuilds the same sparks bar); the others go.
  for (LayerSlot& slot : layers_) {
    // A picture drawn in scene A is kept when A ends, with its flag cleared. If scene B does not
    // draw it either, it is freed when B ends.
    if (!slot.drawn && slot.picture.texture.id >= 0) {
      backend_->FreeTexture(slot.picture.texture.id);
      slot.picture = {};
      slot.stamps.clear();
    }
    // The owner is only compared by address, never followed. Clearing it keeps a later cache that
    // happens to get the same address from being taken for the old one.
    slot.owner = nullptr;
    slot.drawn = false;
  }
}

const DrawList& Renderer::Collect() {
  FindCamera();
  const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  PlaceView(view_.screen.x > 0 ? view_.screen : screen);
  CollectInView();
  return list_;
}

// Depth-first, an object's own components before its children. An inactive or dying object hides
// its whole subtree from the search. The type is compared by address, so it has to be exactly the
// registered Camera type.
const Camera* Renderer::FirstCamera(const SceneObject& object) const {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return nullptr;
  for (const auto& c : object.Components())
    if (&c->Type() == camera_type_ && c->IsActiveAndEnabled()) return static_cast<const Camera*>(c.get());
  for (const auto& child : object.Children())
    if (const Camera* found = FirstCamera(*child)) return found;
  return nullptr;
}

// Searched afresh for each collection, starting from null, so that a pointer to a camera destroyed
// since the last one is not used again. A camera in the scene wins over a persistent one.
void Renderer::FindCamera() {
  camera_ = nullptr;
  for (const auto* roots : {&runtime_.SceneRoots(), &runtime_.PersistentRoots()})
    for (const auto& root : *roots)
      if (!camera_) camera_ = FirstCamera(*root);
}

// Sets both the view used to convert points and `seen_`, the world rectangle used for culling. On
// a 1280 by 720 screen at 72 pixels per unit, centred at 0, 0, the half size is 642 / 72 by 362 /
// 72, about 8.92 by 5.03 units.
void Renderer::PlaceView(Vec2 screen) {
  const Camera& cam = camera_ ? *camera_ : NoCamera();
  view_.background = cam.background;
  view_.screen = screen;
  view_.centre = camera_ ? camera_->Owner().Position().xy() : Vec2{};
  view_.pixels_per_unit = cam.PixelsPerUnit(view_.screen);
  // What the camera sees, in world units, with two pixels to spare for rounding and one-pixel lines.
  const Vec2 half = (view_.screen / 2 + Vec2{2, 2}) / view_.pixels_per_unit;
  seen_ = {view_.centre.x - half.x, view_.centre.y - half.y, 2 * half.x, 2 * half.y};
}

// Needs `seen_` from PlaceView. The renderer registers itself as the list's sprite source, through
// which sprite sizes and the readiness of layers can be asked for while components draw.
void Renderer::CollectInView() {
  list_.Clear();
  list_.SetSpriteSource(this);
  // A still object is drawn on its own (its children are entries of their own); no body above it moves.
  for (const DrawEntry& entry : index_.Visible(runtime_, list_, seen_)) {
    if (entry.subtree)
      Walk(*entry.object, {});
    else if (entry.object->ActiveInHierarchy() && !entry.object->IsPendingDestroy())
      DrawComponents(*entry.object, {});
  }
}

// A component that gives no bounds is treated as visible. The box is shifted first because the
// items themselves are shifted only after OnDraw. A box that just touches the edge of the view
// still counts as seen.
bool Renderer::OffScreen(const Component& c, Vec2 offset) const {
  Rect box;
  if (!c.DrawBounds(list_, box)) return false;
  box.x += offset.x, box.y += offset.y;
  // Written so that a NaN box (or view) is drawn, as it was before boxes were asked for.
  return box.x > seen_.x + seen_.w || box.x + box.w < seen_.x || box.y > seen_.y + seen_.h ||
         box.y + box.h < seen_.y;
}

void Renderer::Walk(const SceneObject& object, Vec2 offset) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  // A moving body's items are drawn at its interpolated pose: the whole object is shifted.
  for (const auto& c : object.Components()) {
    if (&c->Type() != body_type_ || !c->IsActiveAndEnabled()) continue;
    const auto* body = static_cast<const Rigidbody2D*>(c.get());
    if (body->body_type == BodyType::kDynamic && body->Body()) {
      const Vec2 now = body->Position();
      const Vec2 step = now - body->InterpolatedPosition(0);
      // A body moved by hand since its last step (a spawn, a teleport) is drawn where it is.
      const float reach = body->Velocity().Length() * Time::kFixedStep * 2 + 0.05f;
      // The body's shift replaces the one inherited from above instead of adding to it. Objects
      // without a moving dynamic body pass the inherited shift on to their children.
      offset = step.SqrLength() <= reach * reach
                   ? body->InterpolatedPosition(Time::InterpolationAlpha()) - now
                   : Vec2{};
    }
  }
  // Components that drew the descendants themselves end the walk here; going on would draw the
  // children twice.
  if (DrawComponents(object, offset)) return;
  for (const auto& child : object.Children()) Walk(*child, offset);
}

bool Renderer::DrawComponents(const SceneObject& object, Vec2 offset) {
  // Marks where this object's items begin, so that the shift below leaves those of earlier objects
  // alone.
  const size_t first = list_.Items().size();
  // Discards a request left over from before, so that the result at the end speaks for this
  // object's components alone.
  list_.TakeSkipDescendants();
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled() || OffScreen(*c, offset)) continue;
    c->OnDraw(list_);
  }
  Offset(first, offset);
  return list_.TakeSkipDescendants();
}

// Shifts the items from `first` to the end of the list. Pose, points and rect are moved together
// whatever the kind, which spares a case per kind. Screen items stay put, since they do not follow
// the world.
void Renderer::Offset(size_t first, Vec2 offset) {
  if (offset == Vec2{}) return;
  auto& items = list_.Items();
  for (size_t i = first; i < items.size(); ++i) {
    DrawItem& item = items[i];
    if (item.space != DrawSpace::kWorld) continue;
    item.pose.position += offset;
    for (Vec2& p : item.points) p += offset;
    item.rect.x += offset.x;
    item.rect.y += offset.y;
  }
}

// Sorts indices, so the items are not moved. World items come before screen ones, then layer and
// order decide. The sequence settles ties, because std::sort does not keep equal elements in their
// original order.
void Renderer::Sort(const std::vector<DrawItem>& items, std::vector<uint32_t>& order) {
  order.resize(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&items](uint32_t a, uint32_t b) {
    const DrawItem& x = items[a];
    const DrawItem& y = items[b];
    if (x.space != y.space) return x.space == DrawSpace::kWorld;
    if (x.sorting_layer != y.sorting_layer) return x.sorting_layer < y.sorting_layer;
    if (x.sorting_order != y.sorting_order) return x.sorting_order < y.sorting_order;
    return x.sequence < y.sequence;
  });
}

void Renderer::DrawFrame() {
  // The camera is needed before the frame begins, as its background is passed to BeginFrame. What
  // BeginFrame returns is the screen size the view is then built on.
  FindCamera();
  PlaceView(
      backend_->BeginFrame(Screen::Width(), Screen::Height(), (camera_ ? *camera_ : NoCamera()).background));
  // Before collecting: a layer asks whether its picture is still held.
  if (backend_->TextureGeneration() != texture_generation_) {
    // Ids from an earlier generation no longer name the textures held here, so the slots are
    // dropped without FreeTexture. Handles still kept in layer caches then fail the range or owner
    // check in SlotOf.
    texture_generation_ = backend_->TextureGeneration();
    sprites_.Forget();
    texts_.Forget();
    layers_.clear();
  }
  CollectInView();
  Sort(list_.Items(), order_);
  Draw();
  texts_.EndFrame();
}

bool Renderer::Screenshot(const std::string& path) {
  DrawFrame();
  if (backend_->SavePng(path)) return true;
  Log::Error("screenshot: could not write '" + path + "'");
  return false;
}

void Renderer::Draw() {
  vertices_.clear();
  indices_.clear();
  // The batch state and the back end's clip are reset together. Emit calls SetClip only on a
  // change, so if the two disagreed the first items would be drawn under a stale clip.
  batch_texture_ = -1;
  batch_clipped_ = false;
  spans_.SetTarget(view_.screen);
  backend_->SetClip(nullptr);
  const auto& items = list_.Items();
  for (uint32_t index : order_) Emit(items[index]);
  Flush();
}

// Empties both queues. Call it before a direct back end call or a clip change; otherwise earlier
// shapes would land on top of later ones or be cut by the wrong clip.
void Renderer::Flush() {
  FlushTriangles();
  spans_.Flush();
}

// Indices count from the start of `vertices_`, so the two are cleared together. The batch texture
// is kept for the triangles that follow.
void Renderer::FlushTriangles() {
  if (!indices_.empty())
    backend_->DrawTriangles(batch_texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                            indices_.data(), static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

// Call before adding triangles. Waiting rows are sent even when the texture stays the same,
// because the new triangles have to be painted over them.
void Renderer::UseTexture(int texture) {
  spans_.Flush();
  if (texture == batch_texture_) return;
  FlushTriangles();
  batch_texture_ = texture;
}

void Renderer::Emit(const DrawItem& item) {
  // The clip rectangles are compared only when the item is clipped; an unclipped item's `clip` has
  // no say.
  if (item.clipped != batch_clipped_ || (item.clipped && !(item.clip == batch_clip_))) {
    Flush();
    batch_clipped_ = item.clipped;
    batch_clip_ = item.clip;
    backend_->SetClip(item.clipped ? &item.clip : nullptr);
  }
  const float k = UnitsToPixels(item);
  // Lines do not get thinner than one pixel: a width of 0.01 units at 72 pixels per unit would be
  // 0.72, and is drawn as 1.
  const float width = std::max(item.line_width * k, 1.0f);
  switch (item.kind) {
    case DrawItem::Kind::kQuad:
      EmitQuad(item);
      break;
    case DrawItem::Kind::kText:
      EmitText(item);
      break;
    case DrawItem::Kind::kLayer:
      EmitLayer(item);
      break;
    case DrawItem::Kind::kPolygon:
    case DrawItem::Kind::kLine: {
      scratch_.clear();
      for (Vec2 p : item.points) scratch_.push_back(ToPixels(item, p));
      const int n = static_cast<int>(scratch_.size());
      if (item.kind == DrawItem::Kind::kPolygon && item.filled)
        FillPolygon(scratch_.data(), n, item.color);
      else
        Stroke(scratch_.data(), n, item.closed && item.kind == DrawItem::Kind::kPolygon, width, item.color);
      break;
    }
    case DrawItem::Kind::kCircle: {
      if (item.points.empty() || item.radius <= 0) break;
      const Vec2 centre = ToPixels(item, item.points[0]);
      const float r = item.radius * k;
      if (item.filled) {
        spans_.FillCircle(centre, r, Vertex({}, item.color));
        break;
      }
      const int segments = CircleSegments(r);
      // Walk the rim by a fixed rotation: one sine and cosine per circle, not per vertex.
      const float step = 2 * 3.14159265358979f / static_cast<float>(segments);
      const float cs = std::cos(step), sn = std::sin(step);
      scratch_.clear();
      Vec2 d{r, 0};
      for (int i = 0; i < segments; ++i) {
        scratch_.push_back(centre + d);
        d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
      }
      Stroke(scratch_.data(), segments, true, width, item.color);
      break;
    }
  }
}

// Tries the cheapest way first: a rectangle call, then pixel rows, then triangles when the span
// rasteriser declines. Points are in screen pixels, and fewer than three draw nothing.
void Renderer::FillPolygon(const Vec2* points, int count, Color color) {
  if (count < 3) return;
  if (count == 4) {
    const Vec2 a = points[0], b = points[1], c = points[2], d = points[3];
    // Accepts an axis-aligned rectangle that starts along either axis, in either winding. The
    // corners 0,0 then 4,0 then 4,3 then 0,3 pass the first test. `a` and `c` are opposite
    // corners, so their minimum and maximum give the whole rectangle.
    if ((a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x) ||
        (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y)) {
      Flush();
      const float x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y);
      backend_->DrawRect(-1, {x0, y0, std::max(a.x, c.x) - x0, std::max(a.y, c.y) - y0}, {0, 0, 1, 1}, false,
                         false, Vertex({}, color));
      return;
    }
  }
  if (spans_.FillPolygon(points, count, Vertex({}, color))) return;
  UseTexture(-1);
  // Read after UseTexture, which may have emptied the batch. The new indices have to count from
  // the vertices already waiting.
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back(Vertex(points[i], color));
  Triangulate(points, count, base, ring_, indices_);
}

// Gives each point two rim corners, then draws one quad per segment between neighbouring pairs, so
// adjoining segments share their corners and leave no gap at a join. An open line has no previous
// edge at its first point and no next edge at its last, and ends square there.
void Renderer::Stroke(const Vec2* points, int count, bool closed, float width, Color color) {
  if (count < 2) return;
  const float half = width / 2;
  rim_.clear();  // per point: its outer and inner corner
  for (int i = 0; i < count; ++i) {
    const bool has_prev = closed || i > 0;
    const bool has_next = closed || i + 1 < count;
    const Vec2 p = points[i];
    const Vec2 n_prev = has_prev ? EdgeNormal(points[(i + count - 1) % count], p) : Vec2{};
    const Vec2 n_next = has_next ? EdgeNormal(p, points[(i + 1) % count]) : Vec2{};
    Vec2 miter = Normalised(n_prev + n_next);
    float length = half;
    if (has_prev && has_next) {
      // Mitred joins, limited so a sharp corner does not spike far out.
      const float cos_half = miter.x * n_next.x + miter.y * n_next.y;
      // Dividing by the cosine keeps the width even through the bend. With a width of 2 along 0,0
      // to 10,0 to 10,10, the cosine is 0.707 and the length 1.414, which puts the corners at 9,1
      // and 11,-1. The floor of 0.33 limits the length to about three half widths.
      length = half / std::max(cos_half, 0.33f);
    }
    // Where a line doubles straight back, the two normals cancel and their sum has no direction.
    // One of them is used instead, so that the corners do not collapse onto the point.
    if (miter == Vec2{}) miter = n_prev == Vec2{} ? n_next : n_prev;
    rim_.push_back(p + miter * length);
    rim_.push_back(p - miter * length);
  }
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % count;
    // Point i owns rim entries 2i and 2i + 1. The first segment takes entries 0, 2, 3 and 1, which
    // runs round the quad without crossing. The wrap in `j` matters only for the last segment of a
    // closed shape.
    const Vec2 quad[4] = {rim_[2 * i], rim_[2 * j], rim_[2 * j + 1], rim_[2 * i + 1]};
    if (spans_.FillPolygon(quad, 4, Vertex({}, color))) continue;
    UseTexture(-1);
    const int at = static_cast<int>(vertices_.size());
    for (Vec2 q : quad) vertices_.push_back(Vertex(q, color));
    // Two triangles, 0-3-1 and 1-3-2, that share the diagonal from 1 to 3.
    indices_.insert(indices_.end(), {at, at + 3, at + 1, at + 1, at + 3, at + 2});
  }
}

// Works out where a quad lands on the screen and which texture it shows. Without a sprite the
// texture stays at -1, which EmitQuad takes as a plain fill; a sprite that cannot be resolved or
// given a texture returns false.
bool Renderer::PlaceQuad(const DrawItem& item, PlacedQuad& out) {
  int texture = -1;
  Vec2 sprite_size;
  const float k = UnitsToPixels(item);
  if (item.sprite) {
    SpriteTextureCache::Entry* entry = sprites_.Resolve(*item.sprite);
    if (!entry) return false;
    sprite_size = entry->size;
    const float shown_w = std::abs(item.size.x * item.pose.scale.x) * k;
    const float shown_h = std::abs(item.size.y * item.pose.scale.y) * k;
    const float across = shown_w / entry->size.x, down = shown_h / entry->size.y;
    // The scale asked for follows the size on screen. A 100 by 50 sprite shown at 200 by 50 pixels
    // is stretched by 2 and 1: filling the box asks for 2, so that the wider axis stays sharp,
    // while keeping the aspect asks for 1, the scale it will really have.
    texture =
        sprites_.TextureFor(*entry, item.preserve_aspect ? std::min(across, down) : std::max(across, down));
    if (texture < 0) return false;
  }
  Vec2 size = item.size;
  if (item.preserve_aspect && texture >= 0) {
    // Fits the sprite inside the box. A 100 by 50 sprite in a 4 by 4 box has a fit of 0.04 and
    // becomes 4 by 2. The signs are put back afterwards, because a negative size mirrors the
    // picture.
    const float fit = std::min(std::abs(size.x) / sprite_size.x, std::abs(size.y) / sprite_size.y);
    size = {std::copysign(sprite_size.x * fit, size.x), std::copysign(sprite_size.y * fit, size.y)};
  }
  const float x0 = -item.pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -item.pivot.y * size.y, y1 = y0 + size.y;
  // The image's top row belongs to the larger y in the world (y up) and the smaller on the screen.
  const bool world = item.space == DrawSpace::kWorld;
  out.texture = texture;
  out.v_low = world ? item.uv.y + item.uv.h : item.uv.y;
  out.v_high = world ? item.uv.y : item.uv.y + item.uv.h;
  out.u0 = item.uv.x, out.u1 = item.uv.x + item.uv.w;
  out.p0 = ToPixels(item, item.pose.Apply({x0, y0})), out.p1 = ToPixels(item, item.pose.Apply({x1, y0}));
  out.p2 = ToPixels(item, item.pose.Apply({x1, y1})), out.p3 = ToPixels(item, item.pose.Apply({x0, y1}));
  out.colour = Vertex({}, item.color);
  return true;
}

// Turns corners in whatever direction into a rectangle of positive size plus flips. With p0.x at
// 10, p1.x at 2 and u running from 0 to 1, the left edge is 2, the width 8, and u is 1 on the
// left, so flip_x is set. A mirrored quad whose u also runs backwards comes out unflipped.
LayerStamp Renderer::PlacedQuad::AsRect() const {
  const bool u_leftwards = p1.x < p0.x, v_upwards = p3.y < p0.y;
  const float u_left = u_leftwards ? u1 : u0, u_right = u_leftwards ? u0 : u1;
  const float v_top = v_upwards ? v_high : v_low, v_bottom = v_upwards ? v_low : v_high;
  return {texture,
          {std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::abs(p1.x - p0.x), std::abs(p3.y - p0.y)},
          {std::min(u_left, u_right), std::min(v_top, v_bottom), std::abs(u_right - u_left),
           std::abs(v_bottom - v_top)},
          u_left > u_right,
          v_top > v_bottom,
          colour};
}

void Renderer::EmitQuad(const DrawItem& item) {
  PlacedQuad q;
  if (!PlaceQuad(item, q)) return;
  if (q.Upright()) {
    LayerStamp r = q.AsRect();
    // The size too: posing an object again wobbles it in the last bits of a float.
    if (item.whole_pixels)
      r.rect = {std::round(r.rect.x), std::round(r.rect.y), std::round(r.rect.w), std::round(r.rect.h)};
    Flush();
    backend_->DrawRect(r.texture, r.rect, r.uv, r.flip_x, r.flip_y, r.colour);
    return;
  }
  if (q.texture < 0) {
    const Vec2 corners[4] = {q.p0, q.p1, q.p2, q.p3};
    FillPolygon(corners, 4, item.color);
    return;
  }
  // A turned picture: upright, its u edge (p0 to p1) along the top after turning by the edge's angle;
  // its v edge runs down from there, or up when the picture is mirrored.
  const Vec2 u_edge = q.p1 - q.p0, v_edge = q.p3 - q.p0;
  const float width = u_edge.Length(), height = v_edge.Length();
  if (!(width > 0 && height > 0)) return;
  const float radians = std::atan2(u_edge.y, u_edge.x);
  // Turns the v edge back by the picture's angle and looks at its y, which grows downwards on the
  // screen. For a u edge of 0,1 (a quarter turn) and a v edge of -1,0 the sum is 1, so v runs down
  // and the picture is not mirrored.
  const bool v_down = -std::sin(radians) * v_edge.x + std::cos(radians) * v_edge.y > 0;
  const float v_top = v_down ? q.v_low : q.v_high, v_bottom = v_down ? q.v_high : q.v_low;
  const Vec2 centre = (q.p0 + q.p2) / 2;
  Flush();
  backend_->DrawTurnedRect(
      q.texture, {centre.x - width / 2, centre.y - height / 2, width, height},
      {std::min(q.u0, q.u1), std::min(v_top, v_bottom), std::abs(q.u1 - q.u0), std::abs(v_bottom - v_top)},
      q.u0 > q.u1, v_top > v_bottom, radians * kRadToDeg, q.colour);
}

// The handle is a hint that may be out of date: the slot could be gone or belong to another cache
// by now. The owner check decides, and null means the cache holds no picture.
Renderer::LayerSlot* Renderer::SlotOf(const LayerCache& cache) {
  const int h = cache.handle;
  return h >= 0 && h < static_cast<int>(layers_.size()) && layers_[h].owner == &cache ? &layers_[h] : nullptr;
}

// The same test EmitLayer makes before it draws a held picture. The two have to agree, because a
// layer told that its picture is ready may come without items.
bool Renderer::LayerReady(const LayerCache& cache, const LayerKey& key) const {
  const int h = cache.handle;
  return h >= 0 && h < static_cast<int>(layers_.size()) && layers_[h].owner == &cache &&
         layers_[h].key == key;
}

// Takes the first slot that has neither an owner nor a texture; one with a texture but no owner is
// still waiting to be reused. Growing the vector can move the slots, so pointers to them taken
// earlier must not be used after this call.
Renderer::LayerSlot& Renderer::NewSlot(const LayerCache& cache) {
  size_t at = 0;
  while (at < layers_.size() && (layers_[at].owner || layers_[at].picture.texture.id >= 0)) ++at;
  if (at == layers_.size()) layers_.emplace_back();
  cache.handle = static_cast<int>(at);
  layers_[at].owner = &cache;
  return layers_[at];
}

void Renderer::FreeLayers() {
  for (const LayerSlot& slot : layers_)
    if (slot.picture.texture.id >= 0) backend_->FreeTexture(slot.picture.texture.id);
  layers_.clear();
}

// Leaves the result in `stamps_`, which EmitLayer then compares and composes from. Anything but an
// unclipped, upright sprite quad makes the whole layer unfit, and so does a layer with nothing to
// show.
bool Renderer::StampsOf(const std::vector<DrawItem>& items, const std::vector<uint32_t>& order) {
  stamps_.clear();
  for (uint32_t index : order) {
    const DrawItem& item = items[index];
    PlacedQuad q;
    if (item.kind != DrawItem::Kind::kQuad || !item.sprite || item.clipped) return false;
    if (!PlaceQuad(item, q)) continue;  // a missing sprite draws nothing either way
    if (!q.Upright()) return false;
    stamps_.push_back(q.AsRect());
  }
  return !stamps_.empty();
}

// Looks for the cheapest source in turn: the held picture when the key matches, an ownerless
// picture made of the same stamps, the cache's own picture when only the key changed, and last a
// new composition. When stamping or composing fails, the items are emitted one by one.
void Renderer::EmitLayer(const DrawItem& item) {
  const LayerCache& cache = *item.layer_cache;
  LayerSlot* slot = SlotOf(cache);
  if (!(slot && slot->key == item.layer_key)) {
    if (!item.layer_items) return;  // asked for a picture it was told is held: nothing to draw from
    if (static_cast<int>(layer_orders_.size()) <= layer_depth_) layer_orders_.emplace_back();
    // Each nesting depth has its own order, since a nested layer sorts while the outer list is
    // still being walked. That can also grow `layer_orders_` and move this vector; the loops below
    // go on because their iterators point into its buffer, which a move keeps. Do not use `order`
    // itself after an Emit.
    std::vector<uint32_t>& order = layer_orders_[layer_depth_];
    const std::vector<DrawItem>& items = item.layer_items->Items();
    Sort(items, order);
    if (!StampsOf(items, order)) {
      ++layer_depth_;
      for (uint32_t index : order) Emit(items[index]);
      --layer_depth_;
      return;
    }
    LayerSlot* kept = nullptr;
    for (LayerSlot& s : layers_)
      if (!s.owner && s.picture.texture.id >= 0 && SameStamps(s.stamps, stamps_)) kept = &s;
    if (kept) {
      // The cache changes over to the ownerless picture, so its previous one is freed and that
      // slot becomes free for NewSlot.
      if (slot) {
        backend_->FreeTexture(slot->picture.texture.id);
        slot->picture = {};
        slot->stamps.clear();
        slot->owner = nullptr;
      }
      kept->owner = &cache;
      cache.handle = static_cast<int>(kept - layers_.data());
      slot = kept;
    } else if (!slot || !SameStamps(slot->stamps, stamps_)) {
      LayerPicture picture;
      if (!backend_->ComposeLayer(stamps_.data(), static_cast<int>(stamps_.size()), picture)) {
        ++layer_depth_;
        for (uint32_t index : order) Emit(items[index]);
        --layer_depth_;
        return;
      }
      ++layers_composed_;
      if (slot)
        backend_->FreeTexture(slot->picture.texture.id);
      else
        slot = &NewSlot(cache);
      slot->picture = picture;
      slot->stamps = stamps_;
    }
    slot->key = item.layer_key;
  }
  // Keeps the picture through the next SceneUnloading.
  slot->drawn = true;
  const LayerPicture& p = slot->picture;
  Flush();
  backend_->DrawRect(p.texture.id,
                     {p.x, p.y, static_cast<float>(p.texture.width), static_cast<float>(p.texture.height)},
                     {0, 0, 1, 1}, false, false, RenderVertex{});
}

void Renderer::EmitText(const DrawItem& item) {
  if (item.text.empty()) return;
  const float k = UnitsToPixels(item);
  // A world-space text box is given by its bottom-left corner; on the screen by its top-left.
  const Vec2 top_left = item.space == DrawSpace::kWorld
                            ? view_.ToScreen({item.rect.x, item.rect.y + item.rect.h})
                            : Vec2{item.rect.x, item.rect.y};
  const float box_w = item.rect.w * k, box_h = item.rect.h * k;
  // No text is rasterised taller than kMaxTextPixels or wrapped wider than kMaxTextureSide: an absurd
  // font size or box would otherwise ask for gigabytes.
  const int pixel_size = ClampedInt(item.font_size * k, 1, kMaxTextPixels);
  // 0 stands for no wrapping, and is also used when the box is narrower than one pixel.
  const int wrap = item.wrap && box_w >= 1 ? ClampedInt(box_w, 1, static_cast<int>(kMaxTextureSide)) : 0;
  const TextTextureCache::Look look = texts_.Prepare(item, pixel_size, wrap);
  // Places an extent within a room along one axis. With a start of 10, a room of 100 and an extent
  // of 40 the three alignments give 10, 40 and 70. Text larger than its box gets a negative
  // remainder and sticks out.
  auto place = [](TextAlign align, float start, float room, float extent) {
    switch (align) {
      case TextAlign::kStart:
        return start;
      case TextAlign::kCenter:
        return start + (room - extent) / 2;
      case TextAlign::kEnd:
        return start + room - extent;
    }
    return start;
  };
  // Text put together from glyphs is drawn as one rectangle per glyph, with a single flush before
  // the first. Only the origin is rounded; the pen offsets are added to it as they are.
  if (look.from_glyphs) {
    const float x = std::round(place(item.align_h, top_left.x, box_w, look.width)) - look.left;
    const float y = std::round(place(item.align_v, top_left.y, box_h, look.height));
    Flush();
    for (const TextTextureCache::PlacedGlyph& g : texts_.Glyphs())
      backend_->DrawRect(
          g.glyph->texture.id,
          {x + g.pen + static_cast<float>(g.glyph->left), y, static_cast<float>(g.glyph->texture.width),
           static_cast<float>(g.glyph->texture.height)},
          {0, 0, 1, 1}, false, false, Vertex({}, look.tint));
    return;
  }
  if (look.texture < 0) return;
  const float w = look.width, h = look.height;
  // Whole pixels keep the glyphs crisp.
  const float x = std::round(place(item.align_h, top_left.x, box_w, w));
  const float y = std::round(place(item.align_v, top_left.y, box_h, h));
  Flush();
  backend_->DrawRect(look.texture, {x, y, w, h}, {0, 0, 1, 1}, false, false, Vertex({}, look.tint));
}

Vec2 Renderer::SpritePixelSize(const SpriteRef& sprite) {
  return sprites_.PixelSize(sprite);
}

}  // namespace engine
