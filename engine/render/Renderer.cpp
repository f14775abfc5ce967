#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Triangulate.h"

namespace engine {
namespace {

// Frames a text texture may go undrawn before it is released.
constexpr int64_t kTextIdleFrames = 120;
// SVG rasterisation scales are powers of two in this range, and no side grows past kMaxTextureSide.
constexpr float kMinSpriteScale = 1.0f / 8;
constexpr float kMaxSpriteScale = 16;
constexpr float kMaxTextureSide = 4096;
// An SVG shown at one size is rasterised at exactly that size, as a one-to-one blit is several times
// cheaper in software than a scaled one. A sprite keeps up to this many such sizes; one shown at ever
// new sizes (an animated scale) then shares power-of-two scales instead.
constexpr int kExactSizesPerSprite = 4;
// Untextured fills larger than this (pixels of bounding box) go to the back end as one rectangle per
// pixel row: the software renderer fills rows at memory speed, several times faster than it
// rasterises the same area as triangles.
constexpr float kSpanFillArea = 64 * 64;
constexpr float kExactTolerance = 0.002f;  // relative: the same size, give or take float rounding
constexpr int kMaxTextPixels = 512;
constexpr int64_t kColourSettleFrames = 60;

uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

RenderVertex Vertex(Vec2 p, Color c, float u = 0, float v = 0) {
  return {p.x, p.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), u, v};
}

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

int CircleSegments(float radius_px) {
  return ClampedInt(radius_px * 0.6f + 8, 12, 128);
}

}  // namespace

Renderer::Renderer(Runtime& runtime, std::unique_ptr<RenderBackend> backend, bool draw_every_frame)
    : runtime_(runtime), backend_(std::move(backend)), draw_every_frame_(draw_every_frame) {
  camera_type_ = runtime_.GetRegistry().Find(std::type_index(typeid(Camera)));
  body_type_ = runtime_.GetRegistry().Find(std::type_index(typeid(Rigidbody2D)));
  texture_generation_ = backend_->TextureGeneration();
}

Renderer::~Renderer() {
  DropTextures();
}

void Renderer::Render() {
  if (!draw_every_frame_) return;
  DrawFrame();
  backend_->Present();
}

void Renderer::SceneUnloading() {
  // The old scene's texts go with it; persistent ones are rasterised again on their next draw.
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].owner) {
      backend_->FreeTexture(texts_[i].texture.id);
      texts_[i] = {};
      free_texts_.push_back(static_cast<int>(i));
    }
  // Sprite textures the ending scene never drew go too, so a tour of every world does not keep every
  // world's backgrounds (3.7 MB each at 1280×720); what a reload of the same scene draws stays.
  for (auto& entry : sprites_) {
    auto unused = [this](const SpriteTextureSlot& t) { return t.last_scene != scenes_unloaded_; };
    for (const auto& t : entry.textures)
      if (unused(t)) {
        backend_->FreeTexture(t.texture.id);
        if (t.exact) --entry.exact_made;
      }
    entry.textures.erase(std::remove_if(entry.textures.begin(), entry.textures.end(), unused),
                         entry.textures.end());
  }
  ++scenes_unloaded_;
}

const DrawList& Renderer::Collect() {
  list_.Clear();
  list_.SetSpriteSource(this);
  camera_ = nullptr;
  for (const auto& root : runtime_.SceneRoots()) Walk(*root, {});
  for (const auto& root : runtime_.PersistentRoots()) Walk(*root, {});
  return list_;
}

void Renderer::Walk(const SceneObject& object, Vec2 offset) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  const size_t first = list_.Items().size();
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    const TypeInfo* type = &c->Type();
    if (type == body_type_) {
      const auto* body = static_cast<const Rigidbody2D*>(c);
      if (body->body_type == BodyType::kDynamic && body->Body()) {
        const Vec2 now = body->Position();
        const Vec2 step = now - body->InterpolatedPosition(0);
        // A body moved by hand since its last step (a spawn, a teleport) is drawn where it is.
        const float reach = body->Velocity().Length() * Time::kFixedStep * 2 + 0.05f;
        offset = step.SqrLength() <= reach * reach
                     ? body->InterpolatedPosition(Time::InterpolationAlpha()) - now
                     : Vec2{};
      }
    } else if (type == camera_type_ && !camera_) {
      camera_ = static_cast<const Camera*>(c);
    }
    c->OnDraw(list_);
  }
  Offset(first, offset);
  for (const auto& child : object.Children()) Walk(*child, offset);
}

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

void Renderer::Sort() {
  const auto& items = list_.Items();
  order_.resize(items.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  std::sort(order_.begin(), order_.end(), [&items](uint32_t a, uint32_t b) {
    const DrawItem& x = items[a];
    const DrawItem& y = items[b];
    if (x.space != y.space) return x.space == DrawSpace::kWorld;
    if (x.sorting_layer != y.sorting_layer) return x.sorting_layer < y.sorting_layer;
    if (x.sorting_order != y.sorting_order) return x.sorting_order < y.sorting_order;
    return x.sequence < y.sequence;
  });
}

void Renderer::DrawFrame() {
  Collect();
  static const Camera fallback;  // the view without a camera: a default camera at 0, 0
  const Camera& cam = camera_ ? *camera_ : fallback;
  view_.background = cam.background;
  view_.screen = backend_->BeginFrame(Screen::Width(), Screen::Height(), view_.background);
  view_.centre = camera_ ? camera_->Owner().Position().xy() : Vec2{};
  view_.pixels_per_unit = view_.screen.y / (2 * std::max(cam.orthographic_size, 1e-6f));
  if (backend_->TextureGeneration() != texture_generation_) {
    texture_generation_ = backend_->TextureGeneration();
    for (auto& entry : sprites_) entry.textures.clear();
    for (size_t i = 0; i < texts_.size(); ++i)
      if (texts_[i].owner) {
        texts_[i] = {};
        free_texts_.push_back(static_cast<int>(i));
      }
  }
  Sort();
  Draw();
  ++frames_drawn_;
  if (frames_drawn_ % 60 == 0) EvictTexts();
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
  batch_texture_ = -1;
  batch_clipped_ = false;
  backend_->SetClip(nullptr);
  const auto& items = list_.Items();
  for (uint32_t index : order_) Emit(items[index]);
  Flush();
}

void Renderer::Flush() {
  if (!indices_.empty())
    backend_->DrawTriangles(batch_texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                            indices_.data(), static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void Renderer::UseTexture(int texture) {
  if (texture == batch_texture_) return;
  Flush();
  batch_texture_ = texture;
}

void Renderer::Emit(const DrawItem& item) {
  if (item.clipped != batch_clipped_ || (item.clipped && !(item.clip == batch_clip_))) {
    Flush();
    batch_clipped_ = item.clipped;
    batch_clip_ = item.clip;
    backend_->SetClip(item.clipped ? &item.clip : nullptr);
  }
  const float k = UnitsToPixels(item);
  const float width = std::max(item.line_width * k, 1.0f);
  switch (item.kind) {
    case DrawItem::Kind::kQuad:
      EmitQuad(item);
      break;
    case DrawItem::Kind::kText:
      EmitText(item);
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
      if (item.filled && 4 * r * r >= kSpanFillArea) {
        FillCircleBySpans(centre, r, item.color);
      } else if (item.filled) {
        UseTexture(-1);
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(Vertex(centre, item.color));
        for (Vec2 p : scratch_) vertices_.push_back(Vertex(p, item.color));
        for (int i = 0; i < segments; ++i)
          indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
      } else {
        Stroke(scratch_.data(), segments, true, width, item.color);
      }
      break;
    }
  }
}

void Renderer::FillPolygon(const Vec2* points, int count, Color color) {
  if (count < 3) return;
  if (count == 4) {
    const Vec2 a = points[0], b = points[1], c = points[2], d = points[3];
    if ((a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x) ||
        (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y)) {
      Flush();
      const float x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y);
      backend_->DrawRect(-1, {x0, y0, std::max(a.x, c.x) - x0, std::max(a.y, c.y) - y0}, {0, 0, 1, 1}, false,
                         false, Vertex({}, color));
      return;
    }
  }
  if (FillPolygonBySpans(points, count, color)) return;
  UseTexture(-1);
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back(Vertex(points[i], color));
  Triangulate(points, count, base, ring_, indices_);
}

// Pixel rows are sampled at their centres, and a row's span covers the pixels whose centres lie
// inside, as the triangle rasteriser does; rows and spans off the target are not drawn.
void Renderer::FillSpan(int row, float x0, float x1, Color color) {
  const float left = std::max(std::ceil(x0 - 0.5f), 0.0f),
              right = std::min(std::ceil(x1 - 0.5f), view_.screen.x);
  if (right > left)
    backend_->DrawRect(-1, {left, static_cast<float>(row), right - left, 1}, {0, 0, 1, 1}, false, false,
                       Vertex({}, color));
}

bool Renderer::FillPolygonBySpans(const Vec2* points, int count, Color color) {
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  // Also false for NaN and for shapes beyond any int of rows.
  if (!((x1 - x0) * (y1 - y0) >= kSpanFillArea) || !(y0 > -1e7f && y1 < 1e7f)) return false;
  Flush();
  const int first = static_cast<int>(std::max(std::ceil(y0 - 0.5f), 0.0f));
  const int last = static_cast<int>(std::min(std::ceil(y1 - 0.5f), view_.screen.y));
  for (int row = first; row < last; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    crossings_.clear();
    for (int i = 0, j = count - 1; i < count; j = i++) {
      const Vec2 a = points[j], b = points[i];
      if ((a.y <= y) != (b.y <= y)) crossings_.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings_.begin(), crossings_.end());
    for (size_t k = 0; k + 1 < crossings_.size(); k += 2)
      FillSpan(row, crossings_[k], crossings_[k + 1], color);
  }
  return true;
}

void Renderer::FillCircleBySpans(Vec2 centre, float r, Color color) {
  Flush();
  const int first = static_cast<int>(std::max(std::ceil(centre.y - r - 0.5f), 0.0f));
  const int last = static_cast<int>(std::min(std::ceil(centre.y + r - 0.5f), view_.screen.y));
  for (int row = first; row < last; ++row) {
    const float dy = static_cast<float>(row) + 0.5f - centre.y;
    const float half = std::sqrt(std::max(r * r - dy * dy, 0.0f));
    FillSpan(row, centre.x - half, centre.x + half, color);
  }
}

void Renderer::Stroke(const Vec2* points, int count, bool closed, float width, Color color) {
  if (count < 2) return;
  UseTexture(-1);
  const float half = width / 2;
  const int base = static_cast<int>(vertices_.size());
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
      length = half / std::max(cos_half, 0.33f);
    }
    if (miter == Vec2{}) miter = n_prev == Vec2{} ? n_next : n_prev;
    vertices_.push_back(Vertex(p + miter * length, color));
    vertices_.push_back(Vertex(p - miter * length, color));
  }
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const int a = base + 2 * i, b = base + 2 * ((i + 1) % count);
    indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

void Renderer::EmitQuad(const DrawItem& item) {
  int texture = -1;
  Vec2 sprite_size;
  const float k = UnitsToPixels(item);
  if (item.sprite) {
    SpriteEntry* entry = Resolve(*item.sprite);
    if (!entry) return;
    sprite_size = entry->size;
    const float shown_w = std::abs(item.size.x * item.pose.scale.x) * k;
    const float shown_h = std::abs(item.size.y * item.pose.scale.y) * k;
    const float across = shown_w / entry->size.x, down = shown_h / entry->size.y;
    texture = SpriteTexture(*entry, item.preserve_aspect ? std::min(across, down) : std::max(across, down));
    if (texture < 0) return;
  }
  Vec2 size = item.size;
  if (item.preserve_aspect && texture >= 0) {
    const float fit = std::min(std::abs(size.x) / sprite_size.x, std::abs(size.y) / sprite_size.y);
    size = {std::copysign(sprite_size.x * fit, size.x), std::copysign(sprite_size.y * fit, size.y)};
  }
  UseTexture(texture);
  const float x0 = -item.pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -item.pivot.y * size.y, y1 = y0 + size.y;
  // The image's top row belongs to the larger y in the world (y up) and the smaller on the screen.
  const bool world = item.space == DrawSpace::kWorld;
  const float v_low = world ? item.uv.y + item.uv.h : item.uv.y;
  const float v_high = world ? item.uv.y : item.uv.y + item.uv.h;
  const float u0 = item.uv.x, u1 = item.uv.x + item.uv.w;
  const Vec2 p0 = ToPixels(item, item.pose.Apply({x0, y0})), p1 = ToPixels(item, item.pose.Apply({x1, y0}));
  const Vec2 p2 = ToPixels(item, item.pose.Apply({x1, y1})), p3 = ToPixels(item, item.pose.Apply({x0, y1}));
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back(Vertex(p0, item.color, u0, v_low));
  vertices_.push_back(Vertex(p1, item.color, u1, v_low));
  vertices_.push_back(Vertex(p2, item.color, u1, v_high));
  vertices_.push_back(Vertex(p3, item.color, u0, v_high));
  if (p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x) {
    vertices_.resize(base);
    const bool u_leftwards = p1.x < p0.x, v_upwards = p3.y < p0.y;
    const float u_left = u_leftwards ? u1 : u0, u_right = u_leftwards ? u0 : u1;
    const float v_top = v_upwards ? v_high : v_low, v_bottom = v_upwards ? v_low : v_high;
    Flush();
    backend_->DrawRect(
        texture, {std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::abs(p1.x - p0.x), std::abs(p3.y - p0.y)},
        {std::min(u_left, u_right), std::min(v_top, v_bottom), std::abs(u_right - u_left),
         std::abs(v_bottom - v_top)},
        u_left > u_right, v_top > v_bottom, Vertex({}, item.color));
    return;
  }
  const Vec2 u_edge = p1 - p0;
  if (texture >= 0 && std::abs(u_edge.x) <= 1e-3f * std::abs(u_edge.y)) {
    // A texture turned by a quarter: SDL's software renderer takes two triangles that form an upright
    // rectangle for a plain blit and loses the turn, so draw it as a fan around its centre instead.
    vertices_.push_back(Vertex((p0 + p2) / 2, item.color, (u0 + u1) / 2, (v_low + v_high) / 2));
    for (int i = 0; i < 4; ++i) indices_.insert(indices_.end(), {base + 4, base + i, base + (i + 1) % 4});
    return;
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Renderer::EmitText(const DrawItem& item) {
  const TextCache* cache = item.text_cache;
  if (item.text.empty() || !cache) return;
  const float k = UnitsToPixels(item);
  // A world-space text box is given by its bottom-left corner; on the screen by its top-left.
  const Vec2 top_left = item.space == DrawSpace::kWorld
                            ? view_.ToScreen({item.rect.x, item.rect.y + item.rect.h})
                            : Vec2{item.rect.x, item.rect.y};
  const float box_w = item.rect.w * k, box_h = item.rect.h * k;
  // No text is rasterised taller than kMaxTextPixels or wrapped wider than kMaxTextureSide: an absurd
  // font size or box would otherwise ask for gigabytes.
  const int pixel_size = ClampedInt(item.font_size * k, 1, kMaxTextPixels);
  const int wrap = item.wrap && box_w >= 1 ? ClampedInt(box_w, 1, static_cast<int>(kMaxTextureSide)) : 0;

  const int handle = cache->handle;
  const bool owned = handle >= 0 && handle < static_cast<int>(texts_.size()) && texts_[handle].owner == cache;
  // Texts are rasterised white and tinted when drawn, until their colour has stayed the same for
  // kColourSettleFrames: then in that colour, as untinted text is far cheaper to blit in software. A
  // colour that keeps changing (an animation) never settles and costs no rasterisation.
  const Color rgb{item.color.r, item.color.g, item.color.b, 1}, white{1, 1, 1, 1};
  bool settled = false;
  if (owned) {
    TextSlot& seen = texts_[handle];
    if (!(seen.seen == rgb)) seen.seen = rgb, seen.seen_since = frames_drawn_;
    settled = frames_drawn_ - seen.seen_since >= kColourSettleFrames;
  }
  const Color want = settled || (owned && texts_[handle].colour == rgb) ? rgb : white;
  if (!owned || !(texts_[handle].colour == want) || texts_[handle].text != item.text ||
      texts_[handle].pixel_size != pixel_size || texts_[handle].wrap_width != wrap ||
      texts_[handle].align != item.align_h) {
    int slot = handle;
    if (owned) {
      backend_->FreeTexture(texts_[slot].texture.id);
    } else if (!free_texts_.empty()) {
      slot = free_texts_.back();
      free_texts_.pop_back();
    } else {
      slot = static_cast<int>(texts_.size());
      texts_.emplace_back();
    }
    TextSlot& s = texts_[slot];
    if (!owned) {
      s = {};
      s.seen = rgb;
      s.seen_since = frames_drawn_;
    }
    s.owner = cache;
    s.text = item.text;
    s.pixel_size = pixel_size;
    s.wrap_width = wrap;
    s.align = item.align_h;
    s.colour = want;
    s.texture = backend_->RenderText(item.text, pixel_size, wrap, item.align_h, want);
    ++text_rasterisations_;
    cache->handle = slot;
    cache->text = item.text;
    cache->size = item.font_size;
  }
  TextSlot& s = texts_[cache->handle];
  s.last_used = frames_drawn_;
  cache->color = item.color;
  if (s.texture.id < 0) return;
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
  const float w = static_cast<float>(s.texture.width), h = static_cast<float>(s.texture.height);
  // Whole pixels keep the glyphs crisp.
  const float x = std::round(place(item.align_h, top_left.x, box_w, w));
  const float y = std::round(place(item.align_v, top_left.y, box_h, h));
  Flush();
  const Color tint = s.colour == rgb ? Color{1, 1, 1, item.color.a} : item.color;
  backend_->DrawRect(s.texture.id, {x, y, w, h}, {0, 0, 1, 1}, false, false, Vertex({}, tint));
}

Renderer::SpriteEntry* Renderer::Resolve(const SpriteRef& sprite) {
  const int handle = sprite.handle;
  if (handle < 0 || handle >= static_cast<int>(sprites_.size()) || sprites_[handle].path != sprite.path) {
    auto it = sprite_slots_.find(sprite.path);
    if (it == sprite_slots_.end()) {
      SpriteEntry entry;
      entry.path = sprite.path;
      entry.file = runtime_.GetResources().Locate(sprite.path, {".svg", ".png"});
      int w = 0, h = 0;
      if (entry.file.empty()) {
        Log::Warning("sprite '" + sprite.path + "' not found (no .svg or .png): not drawn");
      } else if (!backend_->ImageSize(entry.file, w, h) || w <= 0 || h <= 0) {
        Log::Warning("sprite '" + sprite.path + "' could not be read from '" + entry.file + "': not drawn");
        entry.file.clear();
      } else {
        entry.svg = entry.file.size() > 4 && entry.file.compare(entry.file.size() - 4, 4, ".svg") == 0;
        entry.size = {static_cast<float>(w), static_cast<float>(h)};
      }
      it = sprite_slots_.emplace(sprite.path, static_cast<int>(sprites_.size())).first;
      sprites_.push_back(std::move(entry));
    }
    sprite.handle = it->second;
  }
  SpriteEntry& entry = sprites_[sprite.handle];
  return entry.file.empty() ? nullptr : &entry;
}

int Renderer::SpriteTexture(SpriteEntry& entry, float needed_scale) {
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
    // The next power of two at or above the shown size, so small changes of size reuse a texture.
    const float limit = kMaxTextureSide / std::max(entry.size.x, entry.size.y);
    scale = std::exp2(std::ceil(std::log2(std::max(needed_scale, 1e-6f))));
    scale = std::clamp(std::min(scale, limit), kMinSpriteScale, kMaxSpriteScale);
  }
  if (!exact)
    for (auto& t : entry.textures)
      if (!t.exact && t.scale == scale) {
        t.last_scene = scenes_unloaded_;
        return t.texture.id;
      }
  SpriteTextureSlot made{scale, exact, backend_->LoadImage(entry.file, scale), scenes_unloaded_};
  if (made.texture.id < 0) {
    Log::Warning("sprite '" + entry.path + "' could not be rasterised: not drawn");
    entry.file.clear();
    return -1;
  }
  ++sprite_textures_made_;
  entry.textures.push_back(made);
  return made.texture.id;
}

Vec2 Renderer::SpritePixelSize(const SpriteRef& sprite) {
  SpriteEntry* entry = Resolve(sprite);
  return entry ? entry->size : Vec2{};
}

void Renderer::DropTextures() {
  for (auto& entry : sprites_) {
    for (const auto& t : entry.textures) backend_->FreeTexture(t.texture.id);
    entry.textures.clear();
    entry.exact_made = 0;
  }
  for (auto& slot : texts_)
    if (slot.owner) backend_->FreeTexture(slot.texture.id);
  texts_.clear();
  free_texts_.clear();
}

void Renderer::EvictTexts() {
  for (size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i].owner && frames_drawn_ - texts_[i].last_used > kTextIdleFrames) {
      backend_->FreeTexture(texts_[i].texture.id);
      texts_[i] = {};
      free_texts_.push_back(static_cast<int>(i));
    }
}

}  // namespace engine
